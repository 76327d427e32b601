/*
 * Plays short charts frame by frame with scripted fingers and checks which note a touch takes and
 * what deviation is recorded. Finger queues an event for the next frame, so it has to come before
 * the At call that should read it. A note seen ahead of its window is handed to TryJudgeLine when
 * the window opens. From there a touch hits it, or moves it to WillJudgeLine to be judged
 * automatically at its time, or it is missed when the window closes. Results are read from the
 * conductor's static deviation list and from what the play screen was told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TemplateRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/judgement/TouchController.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/TrackController.h"
#include "tests/game/judgement/JudgementFixture.h"

namespace judgement_test {
namespace {

using Phase = qv::TouchPhase;
using Type = Map::NoteType;
using Mode = Message::TouchController::TouchState;
using Rules = QV::Gameplay::PlayConstants;
// What a miss and an automatic judgement record.
constexpr int32_t kMiss = Rules::MissDeviation;
constexpr int32_t kAuto = Rules::AutoDeviation;

class TouchControllerTest : public JudgementFixture {};

// The 28-degree window is 14 degrees either side (13 for 27); at 0.45
// degrees per unit, value 31 is 13.95 degrees off and value 32 is 14.4.
struct WindowCase {
  // Full width of the window in degrees; half of it counts on either side of the touch.
  int judgeAngle;
  float value;
  bool taken;
};

class AngleWindow : public JudgementFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(AngleWindow, ATouchStraightBelowTakesOnlyNotesInsideHalfTheWindow) {
  const WindowCase c = GetParam();
  // Static, so it is set for each case before the scene starts.
  Message::TouchController::JudgeAngle = c.judgeAngle;
  AddNote(2.0f, c.value);
  Start(0);
  At(1.9f);
  Finger(Phase::Began, 0);
  At(2.0f);
  // Well past the window, so a note the touch did not take has become a miss and both outcomes
  // leave exactly one entry.
  At(3.0f);
  ASSERT_EQ(Judged().size(), 1u);
  EXPECT_EQ(Judged()[0], c.taken ? 0 : kMiss);
}

// The 27 cases pin the halving to whole degrees: value 29 is 13.05 degrees off, which an exact
// half of 13.5 would still take, but 13 does not. Value 28, at 12.6 degrees, fits either way.
INSTANTIATE_TEST_SUITE_P(Cases, AngleWindow,
                         ::testing::Values(WindowCase{28, 0, true}, WindowCase{28, 31, true},
                                           WindowCase{28, -31, true}, WindowCase{28, 32, false},
                                           WindowCase{27, 28, true}, WindowCase{27, 29, false}));

TEST_F(TouchControllerTest, ATouchTakesTheEarliestNoteInItsWindowOnePerFrame) {
  AddNote(2.05f, 0);   // in the window, latest
  AddNote(2.0f, 31);   // in the window, earliest of the two
  AddNote(1.95f, 32);  // earliest of all but outside
  Start(0);
  // The latest note is 0.13 s away, near enough for all three to have been handed over, while the
  // earliest is still ahead.
  At(1.92f);
  ASSERT_EQ(touch->TryJudgeLine.size(), 3u);
  EXPECT_EQ(touch->TryJudgeLine.front()->note->JudgeTime, 1.95f) << "kept in time order";
  Finger(Phase::Began, 0);
  At(1.99f);
  ASSERT_EQ(Judged().size(), 1u);
  // 10 ms early; deviations are whole milliseconds cut towards zero, and
  // 2 - 1.99 in single precision falls just short of 0.01.
  EXPECT_EQ(Judged()[0], 9) << "the value-31 note, hit early";
  // The first finger is lifted and a second one pressed, because a tap needs a fresh Began; a
  // finger left resting would not take the value-0 note.
  Finger(Phase::Ended, 0);
  At(2.0f);
  Finger(Phase::Began, 0, 5, 1);
  At(2.04f);
  ASSERT_EQ(Judged().size(), 2u);
  EXPECT_EQ(Judged()[1], 9) << "the value-0 note next";
  At(3.0f);
  ASSERT_EQ(Judged().size(), 3u);
  EXPECT_EQ(Judged()[2], kMiss) << "the note outside every window is missed";
}

// 4.0 - 3.975 gives 25 and 5.0 - 5.03 gives -30. Both are close enough to keep the combo going, so
// it reaches 2.
TEST_F(TouchControllerTest, DeviationIsNoteTimeMinusHitTimePositiveWhenEarly) {
  AddNote(4.0f, 0);
  AddNote(5.0f, 0);
  Start(0);
  At(3.9f);
  Finger(Phase::Began, 0);
  At(3.975f);
  Finger(Phase::Ended, 0);
  At(4.9f);
  Finger(Phase::Began, 0);
  At(5.03f);
  EXPECT_EQ(Judged(), (std::vector<int32_t>{25, -30}));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].combo, 2);
}

// What each kind of note does with a touch of each phase inside its window.
// kAuto is the automatic judgement of a queued note, kMiss a miss.
struct PhaseCase {
  std::string name;
  Type type;
  bool holdBody;
  Phase phase;
  int32_t recorded;
};

class PhaseRules : public JudgementFixture, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseRules, KindAndPhaseDecide) {
  const PhaseCase c = GetParam();
  AddNote(2.0f, 0, c.type, c.holdBody);
  Start(0);
  // The finger is already down before the window opens, so only the phase
  // of the frame inside the window counts.
  Finger(Phase::Began, 0);
  At(1.0f);
  At(1.9f);
  // Each branch makes the frame at 1.95 carry the wanted phase. Began needs a lift first, since
  // the finger is already down. Stationary has no branch: a held finger with no new event reports
  // it by itself.
  if (c.phase == Phase::Began) {
    Finger(Phase::Ended, 0);
    At(1.91f);
    Finger(Phase::Began, 0);
  } else if (c.phase == Phase::Moved) {
    // Two degrees is far inside the half window, so the note stays within reach and only the phase
    // differs.
    Finger(Phase::Moved, 2);
  } else if (c.phase == Phase::Ended) {
    Finger(Phase::Ended, 0);
  }
  At(1.95f);
  EXPECT_TRUE(Judged().empty()) << "nothing is judged before its time but a tap";
  // A queued note is judged in this frame; the jump to 3.0 then closes the window on one that was
  // not queued. Either way one entry is left.
  At(2.0f);
  At(3.0f);
  ASSERT_EQ(Judged().size(), 1u);
  EXPECT_EQ(Judged()[0], c.recorded);
}

// In these cases drags, slicks and hold bodies accept a finger that merely rests, slides or lifts,
// and a flick needs movement. Taps and hold heads ignore a finger that was already down.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseRules,
    ::testing::Values(PhaseCase{"FlickBegan", Type::Flick, false, Phase::Began, kMiss},
                      PhaseCase{"FlickStationary", Type::Flick, false, Phase::Stationary, kMiss},
                      PhaseCase{"FlickMoved", Type::Flick, false, Phase::Moved, kAuto},
                      PhaseCase{"DragStationary", Type::Drag, false, Phase::Stationary, kAuto},
                      PhaseCase{"DragEnded", Type::Drag, false, Phase::Ended, kAuto},
                      PhaseCase{"SlickMoved", Type::Slick, false, Phase::Moved, kAuto},
                      PhaseCase{"HoldBodyStationary", Type::Hold, true, Phase::Stationary, kAuto},
                      PhaseCase{"HoldHeadStationary", Type::Hold, false, Phase::Stationary, kMiss},
                      PhaseCase{"TapMoved", Type::Tap, false, Phase::Moved, kMiss},
                      PhaseCase{"SelectStationary", Type::Select, false, Phase::Stationary, kMiss}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) { return info.param.name; });

TEST_F(TouchControllerTest, SelectNotesAreNeverTakenByATouch) {
  AddNote(2.0f, 0, Type::Select);
  Start(0);
  At(1.9f);
  // A fresh press, the phase that would take a tap at this spot.
  Finger(Phase::Began, 0);
  At(2.0f);
  At(3.0f);
  EXPECT_EQ(Judged(), (std::vector<int32_t>{kMiss}));
}

TEST_F(TouchControllerTest, APassiveNoteAheadOfATapShieldsIt) {
  AddNote(1.00f, 0, Type::Drag);
  AddNote(1.05f, 0, Type::Tap);
  Start(0);
  At(0.9f);
  // The press lands 10 ms before the drag and 60 ms before the tap. The drag comes first in time
  // and is queued, and the press is spent without reaching the tap. From the next frame on the
  // finger only rests, which a tap does not accept.
  Finger(Phase::Began, 0);
  At(0.99f);
  At(1.0f);
  At(2.0f);
  // The drag was queued and judged at its time; the tap was never hit.
  EXPECT_EQ(Judged(), (std::vector<int32_t>{kAuto, kMiss}));
}

// The reverse of the shielding case: the tap is now the earlier note, although it was added
// second. One press at 0.97 both hits the tap and queues the drag behind it.
TEST_F(TouchControllerTest, ATapAheadOfAPassiveNoteIsHitAndThePassiveQueued) {
  AddNote(1.00f, 0, Type::Drag);
  AddNote(0.95f, 0, Type::Tap);
  Start(0);
  At(0.85f);
  At(0.9f);  // both handed over
  Finger(Phase::Began, 0);
  At(0.97f);
  ASSERT_EQ(Judged().size(), 1u);
  EXPECT_EQ(Judged()[0], -20) << "20 ms late";
  EXPECT_EQ(touch->WillJudgeLine.size(), 1u);
  At(1.0f);
  EXPECT_EQ(Judged().size(), 2u);
  EXPECT_EQ(Judged()[1], kAuto);
}

// Notes parked off the arc (values below -100 are not folded) can sit above
// the centre; a touch there is off the playfield once it is 3 units up.
TEST_F(TouchControllerTest, TouchesThreeUnitsAboveTheCentreAreIgnored) {
  const float value = -290;  // -130.5 degrees
  // Taken from the note's own angle rule, so each touch points exactly at the note and only its
  // height above the centre decides.
  const float degrees =
      Note::NoteController::AngleRadians(value) * 180.0f / std::numbers::pi_v<float>;
  AddNote(2.0f, value);
  AddNote(3.0f, value);
  Start(0);
  At(1.9f);
  Finger(Phase::Began, degrees, 5);  // 3.25 units above the centre
  At(1.95f);
  Finger(Phase::Ended, degrees, 5);
  // By 2.5 the first note's window has closed with a miss and the second's has not opened; 2.9
  // then hands the second over. The press at 2.95 is 50 ms early, cut to 49 in single precision.
  At(2.5f);
  At(2.9f);
  Finger(Phase::Began, degrees, 3.5f);  // 2.27 units above: on the playfield
  At(2.95f);
  EXPECT_EQ(Judged(), (std::vector<int32_t>{kMiss, 49}));
}

TEST_F(TouchControllerTest, AnUntouchedNoteIsHandedOverThenMissedWhenItsWindowCloses) {
  AddNote(2.0f, 0);
  Start(0);
  // The window's edge is bracketed, not hit exactly: it opens between 150 and 130 ms before the
  // note and closes between 130 and 150 ms after it.
  At(2.0f - 0.15f);
  EXPECT_TRUE(touch->TryJudgeLine.empty());
  At(2.0f - 0.13f);
  EXPECT_EQ(touch->TryJudgeLine.size(), 1u);
  At(2.0f + 0.13f);
  EXPECT_TRUE(Judged().empty());
  At(2.0f + 0.15f);
  EXPECT_EQ(Judged(), (std::vector<int32_t>{kMiss}));
  EXPECT_TRUE(touch->TryJudgeLine.empty());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].isWarning);
  EXPECT_EQ(told[0].combo, 0);
}

TEST_F(TouchControllerTest, ANoteFirstSeenInsideItsWindowIsNeverArmedNorMissed) {
  AddNote(2.0f, 0);
  // Other tests start the clock far ahead of their notes, and being seen there is what arms a
  // note. This one starts 100 ms before, already inside the window, so neither the press nor the
  // end of the window records anything and the game does not end.
  Start(2.0f - 0.10f);
  Finger(Phase::Began, 0);
  At(2.0f - 0.05f);
  At(5.0f);
  EXPECT_TRUE(Judged().empty());
  EXPECT_TRUE(touch->TryJudgeLine.empty());
  EXPECT_FALSE(conductor->IsGameEnd);
}

TEST_F(TouchControllerTest, ATapTouchedTooEarlyIsABadWithoutHitEvents) {
  AddNote(2.0f, 0);
  // The value serves as a probe: the global track value turns 7 only if the note's hit events have
  // run.
  SetsGlobalValue(7);
  Start(0);
  At(1.8f);
  At(1.865f);  // handed over
  Finger(Phase::Began, 0);
  At(1.87f);
  ASSERT_EQ(Judged().size(), 1u);
  // The real deviation is recorded, not the fixed miss figure, though the player is warned just as
  // for a miss.
  EXPECT_EQ(Judged()[0], 130) << "130 ms early: in the window, but only just";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].isWarning);
  EXPECT_EQ(conductor->Score, 0);
  EXPECT_EQ(GlobalValue(), 0.0f) << "no hit events for a bad";
  At(3.0f);
  EXPECT_EQ(Judged().size(), 1u) << "judged once: the miss check finds it taken";
}

TEST_F(TouchControllerTest, AGoodHitRunsTheNotesHitEvents) {
  AddNote(2.0f, 0);
  SetsGlobalValue(7);
  Start(0);
  At(1.8f);
  At(1.865f);
  Finger(Phase::Began, 0);
  // The same setup as the bad hit above, pressed 30 ms later. That brings the deviation under the
  // 120 limit, and the hit events run.
  At(1.9f);  // 100 ms early: a good
  ASSERT_EQ(Judged().size(), 1u);
  EXPECT_TRUE(told[0].isGoodWaring);
  EXPECT_EQ(GlobalValue(), 7.0f);
}

TEST_F(TouchControllerTest, TheEditorPreviewRunsHitEventsOnceAsTheTimePassesANote) {
  AddNote(2.0f, 0);
  SetsGlobalValue(7);
  StartEditor(1.0f);
  EXPECT_EQ(GlobalValue(), 0.0f);
  At(2.0f);
  EXPECT_EQ(GlobalValue(), 7.0f);
  // Putting the value back to 0 makes a second run of the events visible during the three frames
  // that follow.
  Main::MainCommander::Global->SetGlobalTrackValue(0);
  At(2.5f, 3);
  EXPECT_EQ(GlobalValue(), 0.0f) << "once while the time stays past the note";
  At(1.0f);  // the editor seeks back
  At(2.1f);
  EXPECT_EQ(GlobalValue(), 7.0f) << "armed again before the note, run again after it";
  EXPECT_TRUE(Judged().empty()) << "nothing is scored in the editor";
}

TEST_F(TouchControllerTest, TestModeJudgesEveryNoteAtItsTimeWithoutTouches) {
  AddNote(1.0f, 0, Type::Tap);
  AddNote(1.5f, 40, Type::Flick);
  AddNote(2.0f, -40, Type::Drag);
  Start(0, Mode::InTest);
  At(0.99f);
  EXPECT_TRUE(Judged().empty());
  At(1.0f);
  EXPECT_EQ(Judged(), (std::vector<int32_t>{kAuto}));
  At(1.6f);
  At(1.9f);
  At(2.1f);
  EXPECT_EQ(Judged(), (std::vector<int32_t>{kAuto, kAuto, kAuto}));
  // Extra frames let the last note leave and the conductor notice the end. Three shares of 333333
  // would add up to 999999, so 1000000 tells the finished play's score from the running sum.
  At(2.2f, 3);
  EXPECT_TRUE(conductor->IsGameEnd);
  EXPECT_EQ(conductor->Score, 1000000);
}

TEST_F(TouchControllerTest, WithoutAPlayScreenNothingIsCountedButNotesStillLeave) {
  AddNote(1.0f, 0);
  Start(0, Mode::InTest, /*listen=*/false);
  At(1.0f);
  At(1.1f, 3);
  EXPECT_TRUE(Judged().empty());
  EXPECT_EQ(conductor->Combo, 0);
  // The end of the game depends on the notes having left, not on the count of recorded deviations,
  // which stays empty here.
  EXPECT_TRUE(conductor->IsGameEnd);
}

TEST_F(TouchControllerTest, QueuingTwiceQueuesOnceAndClearEmptiesBothLists) {
  AddNote(2.0f, 0, Type::Drag);
  AddNote(2.0f, 0, Type::Tap);
  Start(0);
  At(1.9f);
  ASSERT_EQ(touch->TryJudgeLine.size(), 2u);
  // Both notes have the same time, so the test looks the drag up instead of assuming which of the
  // two comes first.
  Note::NoteController* drag = touch->TryJudgeLine[0]->note->Type == Type::Drag
                                   ? touch->TryJudgeLine[0].get()
                                   : touch->TryJudgeLine[1].get();
  // Queuing moves the note from TryJudgeLine to WillJudgeLine; the second call finds it queued
  // already and must not add it again.
  touch->DontHit(drag);
  touch->DontHit(drag);
  EXPECT_EQ(touch->WillJudgeLine.size(), 1u);
  EXPECT_EQ(touch->TryJudgeLine.size(), 1u);
  touch->Clear();
  EXPECT_TRUE(touch->WillJudgeLine.empty());
  EXPECT_TRUE(touch->TryJudgeLine.empty());
  // Cleared notes cannot be hit any more, but their windows still close.
  At(2.2f);
  EXPECT_EQ(Judged(), (std::vector<int32_t>{kMiss, kMiss}));
}

TEST_F(TouchControllerTest, ScrollModesTurnTheFirstTouchIntoAnOffset) {
  Start(0, Mode::InSelect);
  // Stamped half a frame ahead, so the event falls within the next frame. Raw screen points are
  // used because scrolling does not involve the playfield.
  input.Touch(loop.virtualTime() + loop.delta() * 0.5, 0, Phase::Began, 100, 100);
  At(0);
  input.Touch(loop.virtualTime() + loop.delta() * 0.5, 0, Phase::Moved, 130, 80);
  At(0);
  // The offset is a tenth of the finger's movement: (30, -20) gives (3, -2).
  EXPECT_FLOAT_EQ(touch->UpdatePos.x, 3.0f);
  EXPECT_FLOAT_EQ(touch->UpdatePos.y, -2.0f);

  auto* screen = static_cast<qv::RectTransform*>(
      &qv::GameObject::Create<qv::RectTransform>("Screen")->transform());
  // With a width of 1000 the halves meet at 500, so 160 lies on the left and 700 on the right.
  screen->SetSizeDelta(qv::Vector2(1000, 500));
  touch->Screen_ = screen;
  touch->TS = Mode::InChoose;
  input.Touch(loop.virtualTime() + loop.delta() * 0.5, 0, Phase::Moved, 160, 80);
  At(0);
  EXPECT_EQ(touch->UpdatePos.x, 0.0f) << "the left half does not scroll";
  input.Touch(loop.virtualTime() + loop.delta() * 0.5, 0, Phase::Moved, 700, 80);
  At(0);
  // (700 - 160) / 10 = 54: the last position is followed even while the finger is on the half that
  // does not scroll.
  EXPECT_FLOAT_EQ(touch->UpdatePos.x, 54.0f);
  At(0);
  EXPECT_EQ(touch->UpdatePos.x, 0.0f) << "a resting finger does not scroll";
}

TEST_F(TouchControllerTest, DebugMarkersShowEveryTouchColouredByPhase) {
  Start(0);
  std::vector<qv::GameObject*> markers;
  touch->IsDebug = true;
  touch->TestPrefab =
      qv::Template{"Test/Marker", [&markers](qv::Transform* parent) {
                     qv::GameObject* o = qv::GameObject::Create("Marker", parent);
                     // Markers start out blue, so the red and green expected below can only have
                     // been set by the controller.
                     o->AddComponent<qv::SpriteRenderer>()->SetColor(qv::Color(0, 0, 1, 1));
                     markers.push_back(o);
                     return o;
                   }};
  Finger(Phase::Began, 10);
  At(0.1f);
  ASSERT_EQ(markers.size(), 1u);
  // The finger was sent as a screen point; the marker has to come back at the same spot on the
  // playfield, within rounding.
  const qv::Vector3 expected =
      Rules::PointOnCircle(startVec->transform().position(), 5, Rules::TouchRadians(10));
  EXPECT_NEAR(markers[0]->transform().position().x, expected.x, 1e-3);
  EXPECT_NEAR(markers[0]->transform().position().y, expected.y, 1e-3);
  At(0.2f);  // stationary
  Finger(Phase::Moved, 12);
  At(0.3f);
  Finger(Phase::Ended, 12);
  At(0.4f);
  At(0.5f);  // the finger is gone: no marker
  // One marker for each frame that saw the touch: pressed, resting, moved and lifted. The lifting
  // frame still counts, the one after it does not.
  ASSERT_EQ(markers.size(), 4u);
  const std::vector<qv::Color> colours = {qv::Color(1, 0, 0, 1), qv::Color(1, 0, 0, 1),
                                          qv::Color(0, 1, 0, 1), qv::Color(0, 0, 1, 1)};
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const qv::Color c = markers[i]->GetComponent<qv::SpriteRenderer>()->color();
    EXPECT_EQ(c.r, colours[i].r) << i;
    EXPECT_EQ(c.g, colours[i].g) << i;
    EXPECT_EQ(c.b, colours[i].b) << i;
  }
}

}  // namespace
}  // namespace judgement_test
