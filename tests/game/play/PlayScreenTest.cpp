/*
 * Plays whole charts on an assembled play screen, a sixtieth of a second per frame, and checks
 * what the player sees and hears: count-in, flashes, score, pause and ripple. A test stores its
 * settings or chapter first, then calls Start, then steps frames. Expected times are worked out
 * from frame counts, so 60 frames stand for one second. Judgements, the music source and the touch
 * state are shared static state, which the tests read directly beside the returned screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/judgement/TouchController.h"
#include "game/menus/ChartSelectManager.h"
#include "game/play/NDVBroad.h"
#include "game/play/StopSPC.h"
#include "game/play/WaterPost.h"
#include "game/playback/SpriteController.h"
#include "tests/game/play/PlayScreenFixture.h"

using play_test::PlayScreenFixture;
using QV::Gameplay::Play::MainElementController;
using QV::Gameplay::Play::StopSPC;
using TouchState = Message::TouchController::TouchState;

namespace {

class PlayScreenTest : public PlayScreenFixture {};

qv::Color Background(const qv::content::PlayScreen& s) { return s.controller->SCBG->GetColor(); }

}  // namespace

TEST_F(PlayScreenTest, TheSettingsReachTheCircleAndTheMusicOffsetShiftsTheCountIn) {
  Settings([](auto& s) {
    s.SetMusicOffset(50);
    s.SetMask(0.1f);
  });
  qv::content::PlayScreen s = Start("early_and_late.json", 20);
  Frames(1);
  EXPECT_EQ(stage_.startVec->transform().localScale(), qv::Vector3(2, 2, 1));
  Frames(60);  // one second into the count-in (it began with the first frame)
  // The offset of 50 is taken off the chart clock as 0.05 s. The count-in opens at -3.05, so one
  // second later the clock reads -2.05, and the song starts at -0.05 instead of 0.
  EXPECT_NEAR(ChartTime(), -2.05f, 1e-3);
  EXPECT_FALSE(s.controller->songStarted());
  ASSERT_TRUE(FramesUntil([&] { return s.controller->songStarted(); }));
  EXPECT_NEAR(ChartTime(), -0.05f, 0.02f);
  // The note at -1 s came and went during the count-in, as a miss: the clock ran.
  EXPECT_EQ(Main::MainCommander::JudgedDeviation, std::vector<int32_t>{154});
}

TEST_F(PlayScreenTest, AMissFlashesRedAndAGoodHitBlueForTwentyFrames) {
  Settings([](auto& s) { s.SetLighting(1); });
  qv::content::PlayScreen s = Start("early_and_late.json", 20);
  Frames(1);
  EXPECT_EQ(Background(s), qv::Color(1, 1, 1, 1));
  // The early note's window closes untouched during the count-in.
  ASSERT_TRUE(FramesUntil([&] { return !Main::MainCommander::JudgedDeviation.empty(); }));
  EXPECT_EQ(s.controller->Tc, 0.0f);  // told this frame, fading from the next
  Frames(1);
  const qv::Color red = Background(s);
  EXPECT_NEAR(red.r, 1, 1e-4);
  // A flash drops the other two channels to 0.7 and gives the missing 0.3 back in twenty steps of
  // 0.05, so the first value seen is 0.715.
  EXPECT_NEAR(red.g, 0.7f + 0.3f * 0.05f, 1e-4);  // the first step back is already taken
  EXPECT_NEAR(red.b, red.g, 1e-6);
  Frames(19);
  EXPECT_NEAR(Background(s).g, 1, 1e-4) << "twenty frames in all";

  // A good judgement (80 to 120 ms) through the conductor turns it blue.
  Main::MainCommander::Main->GetJudgeTimeOrMiss(100);
  EXPECT_EQ(s.controller->Tc2, 0.0f);
  Frames(1);
  const qv::Color blue = Background(s);
  EXPECT_NEAR(blue.b, 1, 1e-4);
  EXPECT_NEAR(blue.r, 0.7f + 0.3f * 0.05f, 1e-4);
  EXPECT_NEAR(blue.g, blue.r, 1e-6);
  Frames(19);
  EXPECT_NEAR(Background(s).r, 1, 1e-4);
}

TEST_F(PlayScreenTest, ThreeCleanNotesShowTheLiveScoreThenTheFinalOneAndTheRating) {
  MainElementController::AutoPlay = true;
  qv::content::PlayScreen s = Start("three_taps.json", 6);
  ASSERT_TRUE(FramesUntil([] { return Main::MainCommander::JudgedDeviation.size() == 3; }));
  // A third of a million is cut to 333,333 a note, so the live sum stops one short of the maximum;
  // the final score checked below is the exact million.
  EXPECT_EQ(s.controller->Score->text(), "999999");
  EXPECT_EQ(s.controller->Combo->text(), "3");
  ASSERT_TRUE(FramesUntil([&] { return s.ratingBoard->NDVnum->text() != ""; }));
  EXPECT_EQ(s.controller->Score->text(), "1000000");
  EXPECT_EQ(s.ratingBoard->NDVnum->text(), "9");  // the chart's level, for a full score
  EXPECT_FALSE(s.controller->finished);
  // The record follows three seconds after the board.
  const float boardAt = qv::Time::time();
  ASSERT_TRUE(FramesUntil([&] { return s.controller->finished.has_value(); }));
  EXPECT_NEAR(qv::Time::time() - boardAt, MainElementController::ResultDelay, 0.05f);
  EXPECT_EQ(s.controller->finished->Score, 1000000);
  // Automatic hits count as Ruin, the second-best window, yet they still earn the full score.
  EXPECT_EQ(s.controller->finished->Ruin, 3);
}

TEST_F(PlayScreenTest, APauseAtTenSecondsRewindsSilentlyAndPlaysOnAtNormalSpeed) {
  qv::content::PlayScreen s = Start("early_and_late.json", 20);
  ASSERT_TRUE(FramesUntil([] { return Music() && Music()->time() >= 10.0f; }));
  s.pause->StopClick();
  // The wait ends on the first frame at or past ten seconds, so the exact position is kept as the
  // base for the later comparisons.
  const float pausedAt = Music()->time();
  EXPECT_NEAR(pausedAt, 10.0f, 0.02f);
  EXPECT_TRUE(s.pause->StopBroad->gameObject().activeSelf());
  EXPECT_EQ(Message::TouchController::MainTouch->TS, TouchState::Default);
  Frames(30);
  EXPECT_EQ(Music()->time(), pausedAt) << "paused means still";

  s.pause->PlayClick();
  EXPECT_FALSE(s.pause->StopBroad->gameObject().activeSelf());
  // Resuming does not play on at once: the music first runs backwards, muted, until it is 0.3 s
  // before the pause, here about 9.7 s. Only then are pitch, volume and touch input back.
  Frames(2);
  EXPECT_LT(Music()->pitch(), 0.0f);
  EXPECT_EQ(Music()->volume(), 0.0f);
  ASSERT_TRUE(FramesUntil([&] { return !s.pause->IsPaused(); }, 4 * 60));
  EXPECT_NEAR(Music()->time(), pausedAt - 0.3f, 0.03f);
  EXPECT_EQ(Music()->pitch(), 1.0f);
  EXPECT_EQ(Music()->volume(), s.pause->volume);
  EXPECT_EQ(Message::TouchController::MainTouch->TS, TouchState::InChart);
  const float resumedAt = Music()->time();
  Frames(60);
  EXPECT_NEAR(Music()->time(), resumedAt + 1.0f, 0.03f);
}

TEST_F(PlayScreenTest, TheTutorialChapterCannotBePausedNotEvenByTheSystem) {
  QV::Data::ChapterData tutorial;
  // The identifier is the four-letter text NULL, not an absent value; it is what bars both the
  // button and the system pause below.
  tutorial.identifier = "NULL";
  QV::Gameplay::Managers::ChartSelectManager::ChapterData = tutorial;
  qv::content::PlayScreen s = Start("early_and_late.json", 20);
  ASSERT_TRUE(FramesUntil([] { return Music() && Music()->time() >= 1.0f; }));
  s.pause->StopClick();
  qv::Engine::SetApplicationPaused(true);
  Frames(5);
  EXPECT_FALSE(s.pause->IsPaused());
  EXPECT_FALSE(s.pause->StopBroad->gameObject().activeSelf());
  EXPECT_TRUE(Music()->isPlaying());
  // Any other chapter pauses when the app goes to the background.
  QV::Gameplay::Managers::ChartSelectManager::ChapterData.reset();
  // The app still counts as paused from above, so it must come back first for the second call to
  // be a real change.
  qv::Engine::SetApplicationPaused(false);
  qv::Engine::SetApplicationPaused(true);
  EXPECT_TRUE(s.pause->IsPaused());
  EXPECT_FALSE(Music()->isPlaying());
}

TEST_F(PlayScreenTest, TheRippleStartsAtATapAndSpreadsAtAThirdOfTheScreenASecond) {
  qv::content::PlayScreen s = Start("early_and_late.json", 20);
  Frames(30);
  qv::Material* m = s.ripple->_Material();
  ASSERT_NE(m, nullptr);
  // Before any tap the wave counts from time zero and spreads 0.3 per second, from a default start
  // point at (0.5, 1).
  EXPECT_NEAR(m->GetFloat("_curWaveDis"), qv::Time::time() * 0.3f, 1e-4);
  EXPECT_EQ(m->GetVector("_startPos"), qv::Vector4(0.5f, 1, 0, 0));
  EXPECT_EQ(m->GetFloat("_distanceFactor"), 60.0f);
  EXPECT_EQ(m->GetFloat("_timeFactor"), -30.0f);
  EXPECT_EQ(m->GetFloat("_totalFactor"), 1.0f);
  EXPECT_NEAR(m->GetFloat("_waveWidth"), 0.3f, 1e-6);

  // A tap at the centre, one frame down.
  loop_->SetScriptedInput(nullptr);
  // The touch is fed by hand between BeginFrame and EndFrame, before the engine runs the frame
  // that reads it. Pixel (640, 360) turns into (0.5, 0.5), half of each side of the screen.
  qv::Engine::AdvanceClock(kDt);
  qv::Input::BeginFrame();
  qv::Input::FeedTouch(0, qv::TouchPhase::Began, 640, 360);
  qv::Input::EndFrame();
  qv::Engine::RunFrame();
  const float tappedAt = qv::Time::time();
  qv::Engine::AdvanceClock(kDt);
  qv::Input::BeginFrame();
  qv::Input::FeedTouch(0, qv::TouchPhase::Ended, 640, 360);
  qv::Input::EndFrame();
  qv::Engine::RunFrame();
  while (qv::Time::time() < tappedAt + 1.0f - 1e-4f) Frames(1);
  EXPECT_EQ(m->GetVector("_startPos"), qv::Vector4(0.5f, 0.5f, 0, 0));
  EXPECT_NEAR(m->GetFloat("_curWaveDis"), 0.3f, 1e-3);
}

// The count-in runs on its own clock, not the song's: a pause during it must
// hold it, or the song would start behind the pause board.
TEST_F(PlayScreenTest, APauseDuringTheCountInHoldsIt) {
  qv::content::PlayScreen s = Start("early_and_late.json", 20);
  // One frame to begin and sixty more leave about two of the three seconds of count-in.
  Frames(61);
  const float at = ChartTime();
  s.pause->StopClick();
  // Five seconds is longer than the whole count-in, so a clock that kept running would have
  // started the song here.
  Frames(5 * 60);
  EXPECT_FALSE(s.controller->songStarted());
  EXPECT_EQ(ChartTime(), at);
  s.pause->PlayClick();
  Frames(1);
  EXPECT_FALSE(s.pause->IsPaused()) << "nothing to rewind before the song";
  EXPECT_FALSE(Music()->isPlaying());
  ASSERT_TRUE(FramesUntil([&] { return s.controller->songStarted(); }, 3 * 60));
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_EQ(Message::TouchController::MainTouch->TS, TouchState::InChart);
}
