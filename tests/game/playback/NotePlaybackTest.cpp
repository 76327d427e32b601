#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/chart/EasingFunction.h"
#include "game/play/PlayConstants.h"
#include "game/playback/BondController.h"
#include "game/playback/NoteFlight.h"
#include "game/playback/ThemeController.h"
#include "tests/game/playback/NotesFixture.h"

using Main::MainCommander;
using Note::NoteController;
using playback_test::NotesFixture;
using Rules = QV::Gameplay::PlayConstants;

namespace {

constexpr float kDeg = QV::Gameplay::PlayConstants::DegreesToRadians;

// How far p lies off the line through a and b, as a share of |b - a|.
float OffLine(const qv::Vector3& p, const qv::Vector3& a, const qv::Vector3& b) {
  const qv::Vector3 d = b - a;
  const qv::Vector3 e = p - a;
  const qv::Vector3 c(d.y * e.z - d.z * e.y, d.z * e.x - d.x * e.z, d.x * e.y - d.y * e.x);
  return c.magnitude() / (d.magnitude() * d.magnitude());
}

void ExpectNearImpl(const qv::Vector3& a, const qv::Vector3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
#define ExpectNear(...)          \
  do {                           \
    SCOPED_TRACE("");            \
    ExpectNearImpl(__VA_ARGS__); \
  } while (0)

void ExpectSameImpl(const qv::Vector3& a, const qv::Vector3& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}
#define ExpectSame(...)          \
  do {                           \
    SCOPED_TRACE("");            \
    ExpectSameImpl(__VA_ARGS__); \
  } while (0)

// The note's frame the long way: arming, then the motion.
void TakeTheLongWay(NoteController& n) {
  n.Play_(*n.carrier);
  n.Playing();
}

class NotePlaybackTest : public NotesFixture {};

TEST_F(NotePlaybackTest, TracksAreBuiltOnTheFirstFrameWithAChartAndNotBefore) {
  MainCommander* c = MakeConductor(true);
  Frames(3);
  EXPECT_TRUE(MainCommander::tracks.empty());
  MainCommander::Map = LoadChart("three_tracks.json");
  Frames(1);
  ASSERT_EQ(MainCommander::tracks.size(), 3u);
  Track::NoteQueue* q0 = MainCommander::FindTrack(0)->noteQueue;
  ASSERT_NE(q0, nullptr);
  // The group with VisibleNoteLength 0 is not placed, counted or timed.
  EXPECT_EQ(q0->noteList.size(), 2u);
  EXPECT_EQ(q0->Testindex, 2);
  EXPECT_EQ(c->NoteSum, 6);
  EXPECT_EQ(Track::NoteQueue::TimeD,
            (std::map<float, int32_t>{{20.0f, 2}, {25.0f, 2}, {26.0f, 1}, {50.0f, 1}}));
  EXPECT_EQ(q0->noteList[0]->gameObject().name(), "0");
  EXPECT_EQ(q0->noteList[1]->gameObject().name(), "1");
  // The note reads the chart's own record.
  EXPECT_EQ(q0->noteList[1]->note.get(), &MainCommander::Map->TrackQv[0].NoteList[1].MasterNote);
  EXPECT_EQ(q0->noteList[0]->parentTrack.get(), nullptr) << "a note finds its track when it starts";
  Frames(1);
  EXPECT_EQ(q0->noteList[0]->parentTrack.get(), MainCommander::FindTrack(0));
  // The track's leading child went once the queue was filled.
  EXPECT_EQ(q0->transform().childCount(), 2);
  EXPECT_EQ(MainCommander::FindTrack(1)->gameObject().name(), "1_Track");
}

TEST_F(NotePlaybackTest, NotesSharingATimeShowTheirMultipleFormAcrossTracksAndKinds) {
  Play("three_tracks.json");
  struct Case {
    int key;
    std::size_t index;
    const char* shown;
  };
  for (const Case& k : std::vector<Case>{{0, 0, "TapMultiple"},
                                         {1, 0, "TapMultiple"},
                                         {1, 1, "TapMultiple"},
                                         {1, 2, "HoldMultiple"},
                                         {0, 1, "Hold"},
                                         {2, 0, "Flick"}}) {
    NoteController* n = NoteOf(k.key, k.index);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(ShownOn(n), Picture(k.shown)) << "track " << k.key << " note " << k.index;
  }
}

TEST(NoteGeometry, AngleOfAPositionValue) {
  struct Case {
    float value, degrees;
  };
  for (const Case& k : std::vector<Case>{
           {50, 22.5f}, {100, -45}, {250, 22.5f}, {-150, -67.5f}, {0, 0}, {-100, -45}}) {
    EXPECT_NEAR(NoteController::AngleRadians(k.value), k.degrees * kDeg, 1e-6f) << k.value;
  }
  EXPECT_NEAR(NoteController::AngleRadians(50), 0.3926991f, 1e-7f);
}

// A note turns by four times its bearing to the start point, the other way:
// none straight below it, a quarter turn at 22.5 degrees, mirrored sides
// turning opposite ways.
TEST(NoteGeometry, TurnAsItFlies) {
  NoteController::StartVec = qv::Vector3(0, 2, 60);
  NoteController* n = qv::GameObject::Create("n")->AddComponent<NoteController>();
  const float side = std::tan(22.5f * kDeg);
  struct Case {
    qv::Vector3 at;
    float z;
  };
  for (const Case& k : std::vector<Case>{
           {{0, -3, 0}, 0}, {{-side, 1, 0}, 270}, {{side, 1, 0}, 90}, {{-side * 4, -2, 30}, 270}}) {
    n->rotation_(k.at);
    const float z = n->transform().localRotation().eulerAngles().z;
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), k.z, 1e-2f) << k.at.x << ", " << k.at.y;
  }
}

// The turns are worked out without angles; they must be the turns the angles
// give: the note's from its bearing, the bar's from its way's Euler angles
// with a quarter turn more about x. Same turn means q or -q.
float TurnGap(const qv::Quaternion& a, const qv::Quaternion& b) {
  return 1.0f - std::fabs(qv::Quaternion::Dot(a, b));
}

TEST(NoteGeometry, TurnsWithoutAnglesAreTheTurnsOfTheAngles) {
  NoteController::StartVec = qv::Vector3(0.5f, 2, 60);
  NoteController* n = qv::GameObject::Create("n")->AddComponent<NoteController>();
  for (const qv::Vector3& at : std::vector<qv::Vector3>{{0, -3, 0},
                                                        {3, 2, 10},
                                                        {-4, 1.5f, 0},
                                                        {0.5f, 7, 5},
                                                        {0.5f, -9, 0},
                                                        {12, -0.001f, 1},
                                                        {-0.3f, 2.0001f, 0}}) {
    n->rotation_(at);
    const float theta =
        std::atan2(NoteController::StartVec.x - at.x, NoteController::StartVec.y - at.y) / kDeg;
    EXPECT_LT(TurnGap(n->transform().localRotation(), qv::Quaternion::Euler(0, 0, -4 * theta)),
              1e-6f)
        << at.x << ", " << at.y;
  }
  n->rotation_(NoteController::StartVec);  // at the start point: no turn
  EXPECT_LT(TurnGap(n->transform().localRotation(), qv::Quaternion::identity()), 1e-6f);

  for (const qv::Vector3& along : std::vector<qv::Vector3>{{1, 0, 0},
                                                           {0, 0, -1},
                                                           {3, -2, 40},
                                                           {-0.2f, 5, -60},
                                                           {0.01f, 3, 0.02f},
                                                           {0, -1, 0.001f},
                                                           {2, 2, 2}}) {
    qv::Vector3 e = qv::Quaternion::LookRotation(along).eulerAngles();
    e.x += 90.0f;
    EXPECT_LT(TurnGap(Note::BondController::BarRotation(along), qv::Quaternion::Euler(e)), 1e-5f)
        << along.x << ", " << along.y << ", " << along.z;
  }
}

TEST(NoteGeometry, LandingPointsOnTheCircle) {
  qv::GameObject* centre = qv::GameObject::Create("centre");
  NoteController::startTransform = &centre->transform();
  NoteController::radius = 5;
  NoteController* n = qv::GameObject::Create("n")->AddComponent<NoteController>();
  struct Case {
    float value;
    qv::Vector3 at;
  };
  for (const Case& k : std::vector<Case>{{0, {0, -5, 0}},
                                         {50, {1.9134f, -4.6194f, 0}},
                                         {-100, {-3.5355f, -3.5355f, 0}},
                                         {100, {-3.5355f, -3.5355f, 0}}}) {
    n->noteValue = k.value;
    ExpectNear(n->EndVec(), k.at);
  }
  centre->transform().SetPosition(qv::Vector3(1, 2, 3));
  n->noteValue = 0;
  ExpectNear(n->EndVec(), qv::Vector3(1, -3, 3));
}

TEST_F(NotePlaybackTest, FlightFromTheStartPointOntoTheCircle) {
  Play("three_tracks.json");
  NoteController* n = NoteOf(1, 0);  // Tap at 20 s, value 50
  ASSERT_NE(n, nullptr);
  Frames(1);  // started: its value is known
  const qv::Vector3 end = n->EndVec();
  const qv::Vector3 start = NoteController::StartVec;

  // Just over 12.12 s ahead it waits hidden; at 12.12 s it comes into view.
  SetChartTime(7.86f);
  Frames(1);
  EXPECT_FALSE(n->isVisible);
  ExpectNear(n->transform().localScale(), qv::Vector3(0, 0, 0), 1e-6f);
  EXPECT_TRUE(n->_canPlay) << "seen before its window, so armed";
  SetChartTime(20.0f - 12.12f);
  Frames(1);
  EXPECT_TRUE(n->isVisible);
  ExpectNear(n->transform().position(), start, 2e-3f);

  // Half-way through its 12.12 s flight it has come only a sixteenth of the
  // way (it gathers speed as it nears the circle), at half its full size.
  SetChartTime(13.9394f);
  Frames(1);
  ExpectNear(n->transform().position(), end + (start - end) * 0.9375f, 2e-3f);
  ExpectNear(n->transform().localScale(), NoteController::NoteScale * 0.5f, 1e-3f);

  // On its time it is on the circle at full size.
  SetChartTime(20.0f);
  Frames(1);
  ExpectNear(n->transform().position(), end, 1e-3f);
  ExpectNear(n->transform().localScale(), NoteController::NoteScale, 1e-4f);

  // Late but still armed: it drifts on past the circle, slowly, along its
  // line of flight, and keeps growing.
  SetChartTime(20.1f);
  Frames(1);
  const qv::Vector3 late = n->transform().position();
  EXPECT_GT((late - start).magnitude(), (end - start).magnitude());
  EXPECT_LT((late - end).magnitude(), 0.01f * (end - start).magnitude());
  EXPECT_LT(OffLine(late, start, end), 1e-4f);
  EXPECT_GT(n->transform().localScale().x, NoteController::NoteScale.x);
}

TEST_F(NotePlaybackTest, APlainlyFlyingNoteTakesTheShortWayToTheSamePlaceAsTheLongWay) {
  Play("three_tracks.json");
  NoteController* n = NoteOf(1, 0);  // Tap at 20 s, shown 12.12 s ahead
  ASSERT_NE(n, nullptr);
  Frames(1);
  // Before it shows, an armed note's frame is the short way of waiting.
  SetChartTime(20.0f - 12.5f);
  Frames(1);
  ASSERT_FALSE(n->isVisible);
  EXPECT_TRUE(n->WaitingFrame());
  EXPECT_FALSE(n->FlyingFrame());
  SetChartTime(20.0f - 12.12f);
  Frames(1);
  ASSERT_TRUE(n->isVisible);
  EXPECT_FALSE(n->WaitingFrame());
  qv::Transform& t = n->transform();
  // From the frame's own clock, the long way (arming, then motion) must put
  // the note exactly where the frame's short way did.
  for (float at : {8.5f, 13.9394f, 16.25f, 18.8f, 19.5f}) {
    SCOPED_TRACE(at);
    SetChartTime(at);
    Frames(1);
    const qv::Vector3 p = t.localPosition(), s = t.localScale();
    const qv::Quaternion q = t.localRotation();
    t.SetLocalPosition(qv::Vector3(9, 9, 9));
    t.SetLocalScale(qv::Vector3(9, 9, 9));
    TakeTheLongWay(*n);
    ExpectSame(t.localPosition(), p);
    EXPECT_EQ(t.localScale().x, s.x);
    EXPECT_EQ(t.localRotation().z, q.z);
    EXPECT_EQ(t.localRotation().w, q.w);
    EXPECT_TRUE(n->FlyingFrame()) << "armed, shown and its window not yet open";
  }
  // The short way is not for a note whose window has opened, nor for one
  // that is not armed.
  SetChartTime(19.9f);
  Frames(1);
  EXPECT_FALSE(n->FlyingFrame());
  SetChartTime(16.0f);
  Frames(1);
  n->_canPlay = false;
  EXPECT_FALSE(n->FlyingFrame());
}

// The flight loop asks each track once for a run of its notes whether it
// leaves world space as it is: a moved track's notes, whose run comes right
// after a plain track's, are placed through it, as the long way places them.
TEST_F(NotePlaybackTest, FlyingNotesOfAMovedTrackAfterAPlainOneGoWhereTheLongWayPutsThem) {
  Play("three_tracks.json");
  Track::TrackController* moved = MainCommander::FindTrack(1);
  ASSERT_NE(moved, nullptr);
  moved->transform().SetPosition(qv::Vector3(5, 0, 0));
  SetChartTime(16.0f);
  Frames(2);  // in the loop, and moved by it
  int flying[2] = {0, 0};
  for (int key : {0, 1}) {
    for (std::size_t i = 0; NoteController* n = NoteOf(key, i); ++i) {
      if (!n->InFlightLoop()) continue;
      SCOPED_TRACE(testing::Message() << "track " << key << ", note " << i);
      ++flying[key];
      qv::Transform& t = n->transform();
      const qv::Vector3 p = t.position();
      t.SetPosition(qv::Vector3(9, 9, 9));
      TakeTheLongWay(*n);
      ExpectSame(t.position(), p);
    }
  }
  EXPECT_GE(flying[0], 1);
  EXPECT_GE(flying[1], 1);
}

TEST_F(NotePlaybackTest, ANoteLeavesTheFlightLoopWhenItStopsFlyingPlainlyAndMovesOnByItself) {
  Play("three_tracks.json");
  NoteController* n = NoteOf(1, 0);  // Tap at 20 s, shown 12.12 s ahead
  NoteController* other = NoteOf(0, 0);
  ASSERT_NE(n, nullptr);
  ASSERT_NE(other, nullptr);
  Frames(1);
  SetChartTime(10.0f);
  Frames(2);
  Note::NoteFlight* flight = Note::NoteFlight::Current();
  ASSERT_NE(flight, nullptr);
  ASSERT_TRUE(n->InFlightLoop());
  ASSERT_TRUE(other->InFlightLoop());
  // What the loop holds and which notes say they are in it agree.
  const auto inLoop = [] {
    std::size_t count = 0;
    for (const auto& track : MainCommander::tracks)
      for (const auto& note : track->noteQueue->noteList) count += note && note->InFlightLoop();
    return count;
  };
  EXPECT_EQ(flight->notes(), inLoop());

  // Another note's hit event switches its timing off: no plain flight any
  // more, but the frame it was due still moves it, and so do the next ones.
  n->carrier->state = Base::State::Ended;
  qv::Transform& t = n->transform();
  for (float at : {10.5f, 11.0f, 12.0f}) {
    SCOPED_TRACE(at);
    SetChartTime(at);
    const qv::Vector3 before = t.localPosition();
    Frames(1);
    EXPECT_FALSE(n->InFlightLoop());
    const qv::Vector3 p = t.localPosition();
    EXPECT_NE(p.y, before.y) << "left out of every frame";
    t.SetLocalPosition(qv::Vector3(9, 9, 9));
    n->Playing();
    EXPECT_EQ(t.localPosition().x, p.x);
    EXPECT_EQ(t.localPosition().y, p.y);
  }
  EXPECT_EQ(flight->notes(), inLoop());

  // Gone while in the loop: the loop lets go of it and goes on with the rest.
  ASSERT_TRUE(other->InFlightLoop());
  qv::Destroy(&other->gameObject());
  Frames(2);
  EXPECT_EQ(flight->notes(), inLoop());
}

// The flight loop takes down what a flying note's picture does; switched off
// or on, or gone, the picture is followed from that frame on.
TEST_F(NotePlaybackTest, AFlyingNotesPictureIsFollowedThroughSwitchingAndGoing) {
  Play("three_tracks.json");
  NoteController* n = NoteOf(1, 0);  // Tap at 20 s, shown 12.12 s ahead
  ASSERT_NE(n, nullptr);
  Frames(1);
  SetChartTime(10.0f);
  Frames(2);
  ASSERT_TRUE(n->InFlightLoop());
  UIController::SpriteController* picture = n->noteSpriteController;
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->isRandomVariations);
  // A colour the shimmer would move, and whether a frame moved it.
  auto shimmered = [&](float at) {
    picture->SetColor(0.5f, 0.5f, 0.5f, 0.25f);
    SetChartTime(at);
    Frames(1);
    const qv::Color c = picture->GetColor();
    return c.r != 0.5f || c.g != 0.5f || c.b != 0.5f || c.a != 0.25f;
  };
  EXPECT_TRUE(shimmered(10.1f));
  picture->SetEnabled(false);
  EXPECT_FALSE(shimmered(10.2f)) << "switched off";
  EXPECT_TRUE(n->InFlightLoop());
  picture->SetEnabled(true);
  EXPECT_TRUE(shimmered(10.3f)) << "switched on again";

  // What it draws on gone, and then the picture itself: the note flies on.
  qv::Destroy(n->GetComponent<qv::SpriteRenderer>());
  struct Step {
    qv::Component* gone;
    float at;
  };
  for (const Step& step : {Step{nullptr, 11.0f}, Step{picture, 11.5f}}) {
    if (step.gone) qv::Destroy(step.gone);
    const qv::Vector3 before = n->transform().localPosition();
    SetChartTime(step.at);
    Frames(2);
    EXPECT_TRUE(n->InFlightLoop());
    EXPECT_NE(n->transform().localPosition().y, before.y);
  }
}

TEST_F(NotePlaybackTest, TwiceTheSpeedBringsANoteIntoViewAtHalfTheLead) {
  NoteController::Speed = 2;
  Play("three_tracks.json");
  NoteController* n = NoteOf(1, 0);
  SetChartTime(20.0f - 6.07f);
  Frames(1);
  EXPECT_FALSE(n->isVisible);
  SetChartTime(20.0f - 6.05f);
  Frames(1);
  EXPECT_TRUE(n->isVisible);
}

TEST_F(NotePlaybackTest, HoldChainsLinkEachBodyToTheNearestEarlierNoteAndInsertLateOnes) {
  Play("bonds.json");
  Track::NoteQueue* q = MainCommander::FindTrack(0)->noteQueue;
  ASSERT_EQ(q->noteList.size(), 6u);
  NoteController* a = q->noteList[0];   // 1 s
  NoteController* b = q->noteList[1];   // 2 s body
  NoteController* c = q->noteList[2];   // 3 s body
  NoteController* x = q->noteList[3];   // 1.5 s body, added last
  NoteController* d1 = q->noteList[4];  // Drag 2.5 s
  NoteController* d2 = q->noteList[5];  // Drag 4 s body

  // A -> X -> B -> C, each bond known from both ends.
  ASSERT_TRUE(a->bondAfter && x->bondAfter && b->bondAfter);
  EXPECT_FALSE(a->bondBefore);
  EXPECT_EQ(a->bondAfter->bondHead.get(), a);
  EXPECT_EQ(a->bondAfter->bondTail.get(), x);
  EXPECT_EQ(x->bondBefore.get(), a->bondAfter.get());
  EXPECT_EQ(x->bondAfter->bondHead.get(), x);
  EXPECT_EQ(x->bondAfter->bondTail.get(), b);
  EXPECT_EQ(b->bondBefore.get(), x->bondAfter.get());
  EXPECT_EQ(b->bondAfter->bondTail.get(), c);
  EXPECT_EQ(c->bondBefore.get(), b->bondAfter.get());
  EXPECT_FALSE(c->bondAfter);

  // Each Hold once, in time order once the late one was sorted in.
  std::vector<NoteController*> holds;
  for (const auto& r : q->HoldList) holds.push_back(r);
  EXPECT_EQ(holds, (std::vector<NoteController*>{a, x, b, c}));
  std::vector<NoteController*> drags;
  for (const auto& r : q->DragList) drags.push_back(r);
  EXPECT_EQ(drags, (std::vector<NoteController*>{d1, d2}));
  ASSERT_TRUE(d1->bondAfter);
  EXPECT_EQ(d1->bondAfter->bondTail.get(), d2);

  // A body with nothing earlier of its kind on its track stays single.
  Track::NoteQueue* lonely = MainCommander::FindTrack(1)->noteQueue;
  NoteController* h = lonely->noteList[0];
  EXPECT_FALSE(h->bondBefore);
  EXPECT_FALSE(h->bondAfter);
  EXPECT_EQ(lonely->HoldList.size(), 1u);
}

TEST_F(NotePlaybackTest, BreakingABondJoinsTheNeighboursOrLeavesAHead) {
  Play("bonds.json");
  Track::NoteQueue* q = MainCommander::FindTrack(0)->noteQueue;
  NoteController* a = q->noteList[0];
  NoteController* b = q->noteList[1];
  NoteController* c = q->noteList[2];
  NoteController* x = q->noteList[3];
  qv::Ref<Note::BondController> ax = a->bondAfter;
  qv::Ref<Note::BondController> xb = x->bondAfter;

  q->BreakBond(x, true);
  Frames(1);
  EXPECT_FALSE(xb) << "the bond after the taken note goes";
  ASSERT_TRUE(ax);
  EXPECT_EQ(ax->bondTail.get(), b) << "its neighbours are joined";
  EXPECT_EQ(b->bondBefore.get(), ax.get());
  EXPECT_EQ(std::count(q->HoldList.begin(), q->HoldList.end(), x), 0) << "it leaves its list";

  // Without a bond before it, the note after becomes a head.
  qv::Ref<Note::BondController> bc = b->bondAfter;
  q->BreakBond(a, true);
  Frames(1);
  EXPECT_FALSE(ax);
  EXPECT_FALSE(b->note->IsHoldBody);
  EXPECT_TRUE(bc);
  (void)c;
}

TEST_F(NotePlaybackTest, MultipleAndSingleFormsReachTheFollowingBond) {
  Play("bonds.json");
  NoteController* a = NoteOf(0, 0);
  Note::BondController* bond = a->bondAfter;
  ASSERT_TRUE(bond);
  EXPECT_EQ(ShownOn(a), Picture("Hold"));
  a->noteSpriteController->SetMultiple();
  EXPECT_EQ(ShownOn(a), Picture("HoldMultiple"));
  EXPECT_EQ(ShownOn(bond), Picture("HoldBodyMultiple"));
  a->noteSpriteController->SetSingle();
  EXPECT_EQ(ShownOn(a), Picture("Hold"));
  EXPECT_EQ(ShownOn(bond), Picture("HoldBody"));
}

TEST_F(NotePlaybackTest, BondBarsSpanTheirNotesAndGoWithThem) {
  qv::GameObject* h = qv::GameObject::Create("head");
  qv::GameObject* t = qv::GameObject::Create("tail");
  NoteController* head = h->AddComponent<NoteController>();
  NoteController* tail = t->AddComponent<NoteController>();
  qv::GameObject* bar = qv::GameObject::Create("bar");
  auto* bond = bar->AddComponent<Note::BondController>();
  bond->bondHead = head;
  bond->bondTail = tail;
  head->bondAfter = bond;
  tail->bondBefore = bond;
  tail->BondAlive = true;

  t->transform().SetPosition(qv::Vector3(0.9f, 0, 0));
  Frames(1);
  ExpectNear(bar->transform().localScale(), qv::Vector3(0, 0, 0), 0);

  const float d = 14.5f / 0.95f;
  const qv::Vector3 along = qv::Vector3(3, 4, 0).normalized() * d;
  h->transform().SetPosition(qv::Vector3(1, 1, 0));
  t->transform().SetPosition(qv::Vector3(1, 1, 0) + along);
  Frames(1);
  ExpectNear(bar->transform().localScale(), qv::Vector3(0.15f, 1, 1), 1e-4f);
  ExpectNear(bar->transform().position(), qv::Vector3(1, 1, 0) + along * 0.5f, 1e-4f);
  // The bar's length runs from one note to the other.
  EXPECT_NEAR(std::fabs(qv::Vector3::Dot(bar->transform().up(), along.normalized())), 1.0f, 1e-4f);

  tail->BondAlive = false;
  Frames(1);
  ExpectNear(bar->transform().localScale(), qv::Vector3(0, 0, 0), 0);

  // Held before the head goes: a pointer to the bar is not to be touched once
  // the bar may have been destroyed with it.
  const qv::Ref<Note::BondController> held(bond);
  qv::Destroy(h);
  Frames(2);
  EXPECT_FALSE(held);
}

TEST_F(NotePlaybackTest, HiddenBarsAndPicturesSleepAndWakeWhenTheirNotesFly) {
  Play("bonds.json");
  NoteController* a = NoteOf(0, 0);  // 1 s, head of the chain
  NoteController* x = NoteOf(0, 3);  // 1.5 s, the body after it
  Note::BondController* bar = a->bondAfter;
  ASSERT_TRUE(bar);
  SetChartTime(-30.0f);
  Frames(3);
  EXPECT_FALSE(bar->enabled()) << "nothing to draw while the chain waits";
  EXPECT_FALSE(x->noteSpriteController->enabled());
  ExpectNear(bar->transform().localScale(), qv::Vector3(0, 0, 0), 0);

  // Both in the air, A nearly on the circle. After a jump this long the
  // sleeping notes come back on the next frame and wake their bar for the one after.
  SetChartTime(0.9f);
  Frames(3);
  ASSERT_TRUE(x->isVisible);
  EXPECT_TRUE(bar->enabled());
  EXPECT_TRUE(x->noteSpriteController->enabled());
  EXPECT_FLOAT_EQ(x->noteSpriteController->GetColor().a, 1.0f)
      << "the shimmer keeps a flying note opaque";
  EXPECT_GT(bar->transform().localScale().y, 0.0f);
  EXPECT_FLOAT_EQ(bar->transform().localScale().x, 0.15f);
}

// A bar between two notes of the flight loop rides with them: the loop runs
// its frame right after its tail's, to the same pose as its own frame, until
// either note leaves the loop; that frame it is still posed.
TEST_F(NotePlaybackTest, ABarBetweenTwoFlyingNotesRidesInTheLoopUntilEitherLeaves) {
  Play("bonds.json");
  // The bar from the chart's note `head` to `tail`, both flying at `at`.
  const auto ridingBar = [this](NoteController* head, NoteController* tail, float at) {
    Note::BondController* bar = head->bondAfter;
    EXPECT_TRUE(bar && static_cast<NoteController*>(bar->bondTail) == tail);
    SetChartTime(at);
    Frames(4);
    EXPECT_TRUE(head->InFlightLoop());
    EXPECT_TRUE(tail->InFlightLoop());
    EXPECT_TRUE(bar && bar->Riding());
    return bar;
  };
  NoteController* a = NoteOf(0, 0);  // 1 s, head of the chain
  NoteController* x = NoteOf(0, 3);  // 1.5 s, the body after it
  Note::BondController* bar = ridingBar(a, x, 0.3f);
  ASSERT_TRUE(bar);
  qv::Transform& t = bar->transform();
  const auto bits = [](const qv::Transform& tr) {
    const qv::Vector3 p = tr.localPosition(), s = tr.localScale();
    const qv::Quaternion q = tr.localRotation();
    return std::array<float, 10>{p.x, p.y, p.z, s.x, s.y, s.z, q.x, q.y, q.z, q.w};
  };
  for (float at : {0.35f, 0.4f, 0.45f}) {
    SCOPED_TRACE(at);
    SetChartTime(at);
    const auto before = bits(t);
    Frames(1);
    const auto posed = bits(t);
    EXPECT_NE(posed, before) << "left out of the frame";
    bar->UpdateObject();  // its own frame's work, once more now
    EXPECT_EQ(bits(t), posed);
  }

  // The head stops flying plainly: the bar is posed that frame, then by
  // frames of its own.
  a->carrier->state = Base::State::Ended;
  for (float at : {0.5f, 0.55f}) {
    SCOPED_TRACE(at);
    SetChartTime(at);
    const auto before = bits(t);
    Frames(1);
    EXPECT_NE(bits(t), before);
    EXPECT_FALSE(bar->Riding());
  }

  // A tail that goes while its bar rides takes the ride with it; the bar
  // goes the next frame, as it did by frames of its own.
  NoteController* b = NoteOf(0, 1);  // 2 s
  NoteController* c = NoteOf(0, 2);  // 3 s, the body after it
  Note::BondController* later = ridingBar(b, c, 1.6f);
  ASSERT_TRUE(later);
  const qv::Ref<Note::BondController> gone(later);
  qv::Destroy(&c->gameObject());
  Frames(3);
  EXPECT_FALSE(gone) << "without its tail the bar goes";
  EXPECT_TRUE(b->InFlightLoop());
}

TEST_F(NotePlaybackTest,
       WaitingNotesSleepUntilASecondBeforeTheyCouldShowAndCatchUpOnTheGlobalValue) {
  Play("five_taps.json");  // taps at 20..24 s, shown 12.12 s ahead
  NoteController* first = NoteOf(0, 0);
  SetChartTime(0);
  Frames(2);
  EXPECT_FALSE(first->enabled()) << "armed and hidden, it waits out of the frame";
  EXPECT_FALSE(first->NoteQueue()->enabled()) << "nor does its queue stay in to watch it";
  EXPECT_TRUE(first->_canPlay);
  MainCommander::Global->SetGlobalTrackValue(30);
  // 20 - 12.12 = 7.88 s it shows; it is back a second before that.
  for (float t = 0.1f; t < 6.8f; t += 1.0f / 60) {
    SetChartTime(t);
    Frames(1);
    ASSERT_FALSE(first->enabled()) << t;
  }
  for (float t = 6.8f; t < 7.0f; t += 1.0f / 60) {
    SetChartTime(t);
    Frames(1);
  }
  EXPECT_TRUE(first->enabled());
  EXPECT_FLOAT_EQ(first->noteValue, 30.0f) << "the value it missed while asleep";
  SetChartTime(7.9f);
  Frames(1);
  EXPECT_TRUE(first->isVisible);
  ExpectNear(first->transform().position(), NoteController::StartVec, 0.05f);
}

TEST_F(NotePlaybackTest, MemoryPoolSwitchesNotesOnOneAfterAnother) {
  Play("five_taps.json", true);
  Track::NoteQueue* q = MainCommander::FindTrack(0)->noteQueue;
  std::vector<NoteController*> n;
  for (const auto& r : q->noteList) n.push_back(r);
  ASSERT_EQ(n.size(), 5u);
  auto active = [&] {
    std::vector<bool> on;
    for (NoteController* x : n) on.push_back(x->gameObject().activeSelf());
    return on;
  };
  SetChartTime(1);
  Frames(2);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, false, false, false}))
      << "waiting notes switch off";
  EXPECT_FALSE(n[0]->InstantiateSeting);

  SetChartTime(20.0f - 12.0f);  // note 0 flies
  Frames(1);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(n[0]->InstantiateSeting);
  EXPECT_FALSE(n[0]->InstantiateNextSeting);

  SetChartTime(21.0f - 12.0f);  // note 1 flies and brings note 2
  Frames(1);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false, false}));
  Frames(3);
  EXPECT_TRUE(n[2]->gameObject().activeSelf()) << "switched on ahead, it waits switched on";
}

TEST_F(NotePlaybackTest, AHitTapHidesAtOnceAndSwitchesOffAHundredFixedStepsLater) {
  MainCommander* c = Play("five_taps.json", true);
  NoteController* n = NoteOf(0, 0);
  SetChartTime(19.0f);
  Frames(2);
  // Inside its window, where nothing arms it again.
  SetChartTime(19.9f);
  Frames(1);
  ASSERT_TRUE(n->isVisible);
  ASSERT_TRUE(n->_canPlay);
  ASSERT_EQ(n->LateTime, -1) << "at rest";

  // What a judgement does to the note: disarm, hit events, leave the queue.
  n->_canPlay = false;
  n->Judged(*n->carrier);
  n->NoteQueue()->RealPlay_DynamicProcessManagement_End(n);
  EXPECT_EQ(n->LateTime, 99);
  EXPECT_EQ(c->QueueReports(), (std::vector<std::pair<int32_t, bool>>{{0, false}}));
  Frames(1);
  EXPECT_FALSE(n->isVisible);
  ExpectNear(n->transform().localScale(), qv::Vector3(0, 0, 0), 0);

  int frames = 0;
  while (n->LateTime > 0 && frames < 1000) {
    EXPECT_TRUE(n->gameObject().activeSelf()) << "LateTime " << n->LateTime;
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames * (1.0 / 60.0), 100 * 0.02, 0.05) << "a hundred fixed steps";
  if (n->gameObject().activeSelf()) Frames(1);
  EXPECT_FALSE(n->gameObject().activeSelf());
}

// The play counts its hit notes down together, one step a fixed step each,
// as each note's own fixed step would: a switched-off note's countdown waits,
// a note that goes stops counting, and when the play's flight goes the rest
// count on by themselves.
TEST_F(NotePlaybackTest, HitNotesCountDownTogetherAsTheirOwnFixedStepsWould) {
  Play("five_taps.json");
  NoteController* a = NoteOf(0, 0);
  NoteController* b = NoteOf(0, 1);
  NoteController* gone = NoteOf(0, 2);
  SetChartTime(19.0f);
  Frames(2);
  for (NoteController* n : {a, b, gone}) {
    n->_canPlay = false;
    n->Judged(*n->carrier);
    ASSERT_EQ(n->LateTime, 99);
  }
  // Fixed steps of 0.02 s under frames of 1/60 s: count them by the clock.
  const auto stepsIn = [this](int frames) {
    const double before = qv::Time::fixedTime();
    Frames(frames);
    return static_cast<int>(std::lround((qv::Time::fixedTime() - before) / 0.02));
  };
  int steps = stepsIn(30);
  ASSERT_GT(steps, 0);
  EXPECT_EQ(a->LateTime, 99 - steps);
  EXPECT_EQ(b->LateTime, 99 - steps);

  b->SetEnabled(false);
  qv::Destroy(&gone->gameObject());
  const int32_t waiting = b->LateTime;
  const int more = stepsIn(30);
  EXPECT_EQ(a->LateTime, 99 - steps - more);
  EXPECT_EQ(b->LateTime, waiting) << "switched off, its fixed steps do not run";
  steps += more;
  b->SetEnabled(true);
  const int after = stepsIn(6);
  EXPECT_EQ(b->LateTime, waiting - after);

  // The flight goes with the play's end; the countdown does not.
  qv::Destroy(Note::NoteFlight::Current());
  Frames(1);
  const int32_t left = a->LateTime;
  const int last = stepsIn(6);
  EXPECT_EQ(a->LateTime, left - last);
  for (int i = 0; i < 300 && a->LateTime >= 0; ++i) Frames(1);
  EXPECT_EQ(a->LateTime, -1) << "run down on its own";
}

TEST_F(NotePlaybackTest, ANoteDoneWithInPlayLeavesTheFrameOnlyOnceNothingCanMoveItAgain) {
  Play("five_taps.json");
  NoteController* done = NoteOf(0, 0);
  NoteController* waiting = NoteOf(0, 4);
  SetChartTime(19.9f - 5.0f);
  Frames(2);
  SetChartTime(19.9f);
  Frames(1);
  auto moving = [](const NoteController* n) { return n->Moving(); };
  // What the judgement does at the hand-over and the hit.
  done->carrier->state = Base::State::Destroy;
  done->_canPlay = false;
  done->Judged(*done->carrier);
  Frames(5);
  EXPECT_TRUE(moving(done)) << "LateTime still runs";
  for (int i = 0; i < 200 && done->LateTime >= 0; ++i) Frames(1);
  Frames(1);
  EXPECT_FALSE(moving(done));
  EXPECT_FALSE(done->enabled()) << "out of the frame altogether";
  EXPECT_FALSE(done->isVisible);
  EXPECT_TRUE(moving(waiting)) << "an armed note keeps its motion";
}

TEST_F(NotePlaybackTest, AChainHeadStaysInTheFrameUntilItsChainIsOver) {
  Play("bonds.json");
  NoteController* a = NoteOf(0, 0);  // 1 s, head of A -> X -> B -> C
  NoteController* x = NoteOf(0, 3);  // 1.5 s
  SetChartTime(0.0f);
  Frames(3);
  auto retire = [](NoteController* n) {  // what the judgement does to a missed note
    n->carrier->state = Base::State::Destroy;
    n->_canPlay = false;
  };
  retire(a);
  SetChartTime(1.2f);
  Frames(3);
  EXPECT_TRUE(a->enabled()) << "its tail is still to come: it slides towards it";
  EXPECT_TRUE(a->isVisible);
  retire(x);
  SetChartTime(1.6f);
  Frames(3);
  EXPECT_TRUE(a->enabled()) << "the tail has only just gone";
  SetChartTime(2.6f);
  Frames(3);
  EXPECT_FALSE(a->enabled()) << "nothing left to show after it";
}

TEST_F(NotePlaybackTest, AHitChainHeadRestsThroughItsCountdownOnlyOnceItsTailIsLongPast) {
  Play("bonds.json");
  NoteController* a = NoteOf(0, 0);  // 1 s, head of A -> X -> B -> C
  NoteController* x = NoteOf(0, 3);  // 1.5 s
  const auto resting = [](const NoteController* n) { return n->RestingForCountdown(); };
  SetChartTime(0.9f);
  Frames(2);
  // What the judgement does to a hit: disarm, and a hundred fixed steps of countdown.
  a->carrier->state = Base::State::Destroy;
  a->_canPlay = false;
  a->Judged(*a->carrier);
  ASSERT_GT(a->LateTime, 0);
  SetChartTime(1.2f);
  Frames(2);
  EXPECT_FALSE(resting(a)) << "its tail is still to come: it slides towards it";
  EXPECT_TRUE(a->isVisible);
  x->carrier->state = Base::State::Destroy;  // the tail missed
  x->_canPlay = false;
  SetChartTime(1.9f);
  Frames(2);
  EXPECT_FALSE(resting(a)) << "a resumed pause could still wind back before the tail";
  SetChartTime(1.5f + Rules::RewindWhileResting + 0.1f);
  Frames(2);
  EXPECT_TRUE(resting(a)) << "nothing left to slide after: its frames would change nothing";
  EXPECT_FALSE(a->isVisible);
  SetChartTime(2.6f);
  for (int i = 0; i < 200 && a->LateTime >= 0; ++i) Frames(1);
  Frames(1);
  EXPECT_FALSE(a->enabled()) << "counted down, it leaves the frame altogether";
}

TEST_F(NotePlaybackTest, AChainHeadBeforeTheSongWhoseTailIsGoneHidesWithoutATail) {
  Play("bonds.json");
  NoteController* a = NoteOf(0, 0);  // head of A -> X -> B -> C
  NoteController* x = NoteOf(0, 3);
  SetChartTime(0.0f);
  Frames(2);
  a->carrier->state = Base::State::Destroy;  // missed
  a->_canPlay = false;
  a->note->JudgeTime = -0.5f;  // in the count-in, before the song
  qv::Destroy(&x->gameObject());
  Frames(1);
  ASSERT_TRUE(a->bondAfter);
  ASSERT_EQ(static_cast<NoteController*>(a->bondAfter->bondTail), nullptr);
  // Once the clock is a second past the chart's start the head asks whether
  // its tail is long past: there is none to ask.
  SetChartTime(1.5f);
  Frames(3);
  EXPECT_FALSE(a->isVisible);
}

TEST_F(NotePlaybackTest, HitEventsPlayTheSoundAndShowTheEffectOnlyWhenAsked) {
  clips->audioClips.push_back(Song(1, 48000));
  auto* themes = qv::GameObject::Create("Themes")->AddComponent<Main::ThemeController>();
  MainCommander* c = MakeConductor(true);
  c->themeController = themes;
  themes->currentJudgement = themes->JudgementThemes[Map::ThemeType::Dark];
  ASSERT_TRUE(themes->currentJudgement);
  MainCommander::Map = LoadChart("three_tracks.json");
  MainCommander::Map->TrackQv[2].NoteList[0].MasterNote.InteractiveEvents =
      Map::InteractiveEvent::None;
  Frames(2);

  auto effects = [] {
    int count = 0;
    for (qv::GameObject* o : {qv::GameObject::Find("HitEffect_Dark")}) count += o ? 1 : 0;
    return count;
  };
  NoteController* hit = NoteOf(0, 0);    // events 14: score, sound, effect
  NoteController* quiet = NoteOf(2, 0);  // events 0
  quiet->Judged(*quiet->carrier);
  EXPECT_FALSE(quiet->audioSource->isPlaying());
  EXPECT_EQ(effects(), 0);

  NoteController::HitSoundVolume = 0.5f;
  hit->Judged(*hit->carrier);
  EXPECT_TRUE(hit->audioSource->isPlaying());
  EXPECT_FLOAT_EQ(hit->audioSource->volume(), 0.5f);
  qv::GameObject* fx = qv::GameObject::Find("HitEffect_Dark");
  ASSERT_NE(fx, nullptr);
  ExpectNear(fx->transform().position(), hit->EndVec());
  EXPECT_EQ(qv::GameObject::FindGameObjectsWithTag("Untagged").size() > 0, true);
}

TEST_F(NotePlaybackTest, GlobalValueChangeMovesEveryEnabledNoteAtOnce) {
  MainCommander* c = MakeConductor(true);
  (void)c;
  // The full reader keeps event values; the play reader drops them.
  MainCommander::Map = LoadChart("editor_chart.json", false);
  SetChartTime(-10.4f);
  Frames(2);
  NoteController* trigger = NoteOf(0, 1);  // Tap at 1 s: GlobalValueChange 30
  NoteController* flying = NoteOf(2, 1);   // Slick at 1.5 s on the track at 40
  NoteController* off = NoteOf(0, 2);      // Drag at 2 s, value -20
  ASSERT_TRUE(trigger && flying && off);
  ASSERT_TRUE(flying->isVisible);
  off->gameObject().SetActive(false);
  const float before = flying->noteValue;
  const float angleBefore = flying->NoteValueRadians();
  const qv::Vector3 oldEnd = flying->EndVec();

  trigger->Judged(*trigger->carrier);
  EXPECT_FLOAT_EQ(MainCommander::Global->GlobalTrackValue(), 30.0f);
  EXPECT_FLOAT_EQ(flying->noteValue, before + 30.0f);
  EXPECT_FLOAT_EQ(trigger->noteValue, 30.0f);
  EXPECT_NEAR(flying->NoteValueRadians() - angleBefore, 13.5f * kDeg, 1e-5f);
  EXPECT_FLOAT_EQ(off->noteValue, -20.0f) << "a switched-off note is not listening";

  // The flying note heads for its new landing point: half a second before
  // its time it is on the line from the start point to the new point, not
  // the old one.
  SetChartTime(1.0f);
  Frames(1);
  const qv::Vector3 p = flying->transform().position();
  const qv::Vector3 end = Rules::PointOnCircle(startVec->transform().position(),
                                               NoteController::radius, angleBefore + 13.5f * kDeg);
  ExpectNear(flying->EndVec(), end, 1e-4f);
  EXPECT_LT(OffLine(p, NoteController::StartVec, end), 1e-4f);
  EXPECT_GT(OffLine(p, NoteController::StartVec, oldEnd), 1e-3f);
}

TEST_F(NotePlaybackTest, DeactivateAndActivatePauseAndResumeALaterNotesTiming) {
  MakeConductor(true);
  MainCommander::Map = LoadChart("editor_chart.json", false);
  Frames(2);
  NoteController* select = NoteOf(2, 0);  // Deactivate the note 1 place further on
  NoteController* slick = NoteOf(2, 1);
  select->Judged(*select->carrier);
  EXPECT_EQ(slick->carrier->state, Base::State::Ended);
  slick->note->EventValue[Map::InteractiveEvent::Activate] = -1;
  slick->note->InteractiveEvents = Map::InteractiveEvent::Activate;
  select->carrier->state = Base::State::Ended;
  slick->Judged(*slick->carrier);
  EXPECT_EQ(select->carrier->state, Base::State::Active);
  // A target past either end of the list changes nothing.
  slick->note->EventValue[Map::InteractiveEvent::Activate] = 5;
  select->carrier->state = Base::State::Ended;
  slick->Judged(*slick->carrier);
  EXPECT_EQ(select->carrier->state, Base::State::Ended);
}

TEST_F(NotePlaybackTest, JudgingTheLastNoteOfAQueueReportsItsTrackAsRunOut) {
  MainCommander* c = Play("three_tracks.json");
  Frames(1);
  NoteController* only = NoteOf(2, 0);
  ASSERT_NE(only->NoteQueue(), nullptr);
  only->NoteQueue()->RealPlay_DynamicProcessManagement_End(only);
  EXPECT_TRUE(MainCommander::FindTrack(2)->noteQueue->noteList.empty());
  // The other two tracks, with notes still to come, hold the end back.
  EXPECT_EQ(c->QueueReports(),
            (std::vector<std::pair<int32_t, bool>>{{0, false}, {1, false}, {2, true}}));
  Frames(2);
  EXPECT_FALSE(c->IsGameEnd);
}

TEST_F(NotePlaybackTest, SavedTrackRecordsKeepTheirNotesButNotTheirFollowers) {
  MakeConductor(false);
  auto map = LoadChart("editor_chart.json", false);
  MainCommander::Map = map;
  Track::TrackController* track = MainCommander::Main->InitializeTrack(map->TrackQv[0]);
  ASSERT_NE(track, nullptr);
  Map::TrackController_QV saved = track->MakeTrackQV();
  EXPECT_EQ(saved.TrackKeyNum, 0);
  ASSERT_EQ(saved.NoteList.size(), 3u);
  std::vector<float> times;
  for (const auto& g : saved.NoteList) {
    times.push_back(g.MasterNote.JudgeTime);
    EXPECT_TRUE(g.UnrealNotes.empty());
  }
  EXPECT_EQ(times, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(saved.NoteList[0].MasterNote, map->TrackQv[0].NoteList[1].MasterNote);
}

}  // namespace
