/*
 * Checks how MainCommander runs a play: its chart clock, takeover between conductors, track
 * building, end of play, scoring, sprites, hit sounds, music speed and song loading. Tests in the
 * fixture family make a conductor, step whole frames and then read its state. Much of that state
 * is static, so a test can plant values before the conductor starts and see which of them are
 * reset. Tracks come from a registered template whose queue only logs calls, which lets the order
 * of the game start be compared as text. Case tables drive the parts that depend on input.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/TemplateRegistry.h"
#include "game/chart/ChartClock.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/ThemeController.h"
#include "game/playback/TrackController.h"
#include "tests/game/playback/PlaybackFixture.h"

using Main::MainCommander;
using playback_test::PlaybackFixture;

namespace {

// GoogleTest accepts only letters, digits and underscores in a parameter name, so each other
// character becomes an underscore: "16:9 Light" turns into "16_9_Light". Two descriptions in one
// suite must still differ after that replacement.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.what;
  // The cast keeps the argument in range, because isalnum is undefined for negative values and
  // plain char may be signed.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// A queue that writes down what the conductor asks of it, into a log shared
// by every queue so the order across tracks shows too.
struct QueueLog {
  std::vector<std::string> calls;
  // Holds addresses and not copies, so a test can tell the chart's own groups from equal
  // duplicates.
  std::vector<const Map::IntegralNote_QV*> groups;
};

// The two overrides that return a note return null, so none of these calls hands back a note
// controller. The log must be set before any override runs, since they use it without a check.
class RecordingQueue : public Track::NoteQueue {
public:
  std::shared_ptr<QueueLog> log;
  // Reads the key at the time of the call from the track on the same object, so the key must
  // already be assigned when the queue is first used. A queue with no track beside it is tagged
  // "?".
  std::string Tag() const {
    auto* t = GetComponent<Track::TrackController>();
    return t ? std::to_string(t->trackKeyNum) : "?";
  }
  Note::NoteController* AddNote(Map::IntegralNote_QV& note) override {
    log->calls.push_back("AddNote " + Tag());
    log->groups.push_back(&note);
    return nullptr;
  }
  void FirstSetReadyToActivate() override { log->calls.push_back("Ready " + Tag()); }
  Note::NoteController* RealPlay_DynamicProcessManagement() override {
    log->calls.push_back("Pool " + Tag());
    return nullptr;
  }
  void TrySetMultiple() override { log->calls.push_back("Multiple " + Tag()); }
};

// Adds the logging track template and small chart builders to the shared playback scene.
class ConductorTest : public PlaybackFixture {
protected:
  void SetUp() override {
    PlaybackFixture::SetUp();
    // Made before the template is registered, because the lambda below copies the pointer as it is
    // at that moment.
    queueLog = std::make_shared<QueueLog>();
    // The lambda shares ownership of the log, so queues built later in any frame write to the same
    // one the test reads.
    qv::TemplateRegistry::Register(
        "Track_Prefab/baseTrack", [log = queueLog](qv::Transform* parent) {
          qv::GameObject* o = qv::GameObject::Create("baseTrack", parent);
          auto* track = o->AddComponent<Track::TrackController>();
          auto* queue = o->AddComponent<RecordingQueue>();
          queue->log = log;
          // The track has to be given its queue explicitly; being on the same object does not fill
          // this field here.
          track->noteQueue = queue;
          qv::GameObject::Create("Lead", &o->transform());
          return o;
        });
  }

  static Map::IntegralNote_QV Group(float time) {
    Map::IntegralNote_QV g;
    g.MasterNote.JudgeTime = time;
    return g;
  }
  // Makes one group per time, in the order given. An empty list yields a track without notes,
  // which the game start must still handle.
  static Map::TrackController_QV TrackRecord(int key, float value, std::vector<float> times) {
    Map::TrackController_QV t;
    t.TrackKeyNum = key;
    t.TrackValue = value;
    for (float time : times) t.NoteList.push_back(Group(time));
    return t;
  }

  std::shared_ptr<QueueLog> queueLog;
};

// The offsets are of different sizes so a swapped sign would show: 10 - 0.5 + (-0.05) = 9.45.
TEST_F(ConductorTest, ChartTimeIsMusicPositionLessChartOffsetPlusGlobalOffset) {
  MainCommander* c = MakeConductor(true);
  Frames(1);  // the music player makes its source when it starts
  SourcePlayer::SourcePlayer::SetClip(Song(12));
  SourcePlayer::SourcePlayer::source->SetTime(10);
  MainCommander::Map = Chart(0.5f);
  MainCommander::Global->GlobalOffset = -0.05f;

  EXPECT_FLOAT_EQ(MainCommander::AudioTime(), 10.0f);
  EXPECT_FLOAT_EQ(MainCommander::TimeWithOffset(), 9.45f);
  EXPECT_FLOAT_EQ(Map::ChartClock::TimeWithOffset(), 9.45f)
      << "the chart records read the same clock";
  EXPECT_FLOAT_EQ(MainCommander::AudioLength(), 12.0f);
  // The static functions work the time out when asked, while DoTimeClock holds a sample taken
  // during a frame, so it needs one more frame to catch up.
  Frames(1);
  EXPECT_FLOAT_EQ(c->DoTimeClock, 9.45f);
}

TEST_F(ConductorTest, ChartClockRunsWithThePlayingMusicAndTheFrameSampleFollows) {
  MainCommander* c = MakeConductor(true);
  Frames(1);
  MainCommander::Map = Chart(0.25f);
  SourcePlayer::SourcePlayer::SetClip(Song(10));
  SourcePlayer::SourcePlayer::source->Play();
  // Sixty frames are about one second of music. The tolerance of 0.05 s allows for roughly three
  // frames of slack at the start.
  Frames(60);
  const float heard = MainCommander::AudioTime();
  EXPECT_NEAR(heard, 1.0f, 0.05f);
  // Compared without extra slack because the sample must come from the same frame as the position
  // just read, less the chart's 0.25.
  EXPECT_FLOAT_EQ(c->DoTimeClock, heard - 0.25f);
  EXPECT_FLOAT_EQ(MainCommander::TimeWithOffset(), heard - 0.25f);
}

TEST_F(ConductorTest, ClockSampledBeforeAnyChartOrMusicReadsTheGlobalOffsetAlone) {
  // Play mode starts sampling on its first frame, before the chart text is read.
  MainCommander* c = MakeConductor(true);
  MainCommander::Global->GlobalOffset = -3.0f;
  // With no chart and no music both other terms count as 0, leaving 0 - 0 + (-3) = -3.
  Frames(3);
  EXPECT_FLOAT_EQ(c->DoTimeClock, -3.0f);
}

TEST_F(ConductorTest, EnablingPlacesCameraAndStartPointAndTakesOverFromTheOldConductor) {
  MainCommander* first = MakeConductor(false);
  EXPECT_EQ(MainCommander::Main.get(), first);
  // Background at z 2 plus the camera offset (0, 0, -14).
  EXPECT_EQ(MainCommander::TPpos, qv::Vector3(0, 0, -12));
  // Centre (0, -3, 0), behind it by five times its distance from the camera.
  EXPECT_EQ(Note::NoteController::StartVec, qv::Vector3(0, -18, 60));
  EXPECT_EQ(Note::NoteController::startTransform.get(), &startVec->transform());
  Frames(1);
  EXPECT_EQ(camera->transform().position(), qv::Vector3(0, 0, -12));

  // Set to true by hand so that the check below proves enabling a conductor resets it.
  MainCommander::PlayingMode = true;
  MainCommander* second = MakeConductor(false);
  EXPECT_EQ(MainCommander::Main.get(), second);
  EXPECT_FALSE(MainCommander::PlayingMode);
  // These references turn false once their object is destroyed, which a raw pointer could not
  // show. The frames that follow give the destruction time to happen.
  qv::Ref<MainCommander> firstRef(first), secondRef(second);
  Frames(2);
  EXPECT_FALSE(firstRef) << "the old conductor is destroyed";
  EXPECT_TRUE(secondRef) << "and its going does not take the new one with it";
  EXPECT_EQ(MainCommander::Main.get(), second);
}

TEST_F(ConductorTest, StartAddsTheClockSamplerAndInPlayModeTheGameStart) {
  // The radius, the TimeD entry and the deviations are leftovers planted before the start. An
  // editor start clears only the deviations among them; a play start also replaces the radius and
  // empties TimeD.
  Note::NoteController::radius = 12.275f;
  Track::NoteQueue::TimeD[1.5f] = 2;
  MainCommander::JudgedDeviation = {10, 20};
  MainCommander* editor = MakeConductor(false, 7);
  Frames(1);
  ASSERT_EQ(editor->Executor.size(), 1u);
  EXPECT_EQ(editor->Executor[0].executor,
            Base::CarrierExecutor(editor, &MainCommander::NoteUpdata));
  EXPECT_TRUE(MainCommander::JudgedDeviation.empty());
  EXPECT_FLOAT_EQ(Note::NoteController::radius, 12.275f) << "editing mode leaves the notes' radius";
  EXPECT_EQ(Track::NoteQueue::TimeD.size(), 1u);

  MainCommander* play = MakeConductor(true, 7);
  play->Score = 99;
  Frames(1);
  // The clock sampler is expected ahead of the game start. Both are still listed after a frame
  // because no chart is set, so the game start has not finished.
  ASSERT_EQ(play->Executor.size(), 2u);
  EXPECT_EQ(play->Executor[0].executor, Base::CarrierExecutor(play, &MainCommander::NoteUpdata));
  EXPECT_EQ(play->Executor[1].executor, Base::CarrierExecutor(play, &MainCommander::StartGame));
  EXPECT_EQ(play->Score, 0);
  EXPECT_FLOAT_EQ(Note::NoteController::radius, 7.0f);
  EXPECT_TRUE(Track::NoteQueue::TimeD.empty());
}

// Memory-pool mode off and on.
class ConductorGameStartTest : public ConductorTest, public ::testing::WithParamInterface<bool> {};

// Runs the same start with the pool off and on; the only expected difference is one extra "Pool"
// call per track.
TEST_P(ConductorGameStartTest, PlayStartedBeforeTheChartBuildsTracksOnTheFirstFrameWithAChart) {
  const bool pool = GetParam();
  MainCommander* c = MakeConductor(true);
  c->IsUseMemoryPoolMode = pool;
  // A queue that is no track of this chart's: only the game start registers
  // queues, the ones it builds.
  auto oldLog = std::make_shared<QueueLog>();
  qv::GameObject* old = qv::GameObject::Create("oldTrack");
  old->AddComponent<RecordingQueue>()->log = oldLog;
  Frames(1);
  EXPECT_TRUE(MainCommander::queues.empty());
  // Removed before the chart arrives. Its separate log stays empty to the end, which shows that
  // the start never called it.
  qv::Destroy(old);

  Frames(5);
  EXPECT_TRUE(MainCommander::tracks.empty());
  EXPECT_EQ(c->Executor.size(), 2u) << "the game start waits for a chart";
  EXPECT_TRUE(queueLog->calls.empty());

  auto map = Chart();
  // Keys are given as 2, 0, 1 so that document order and key order differ. The calls must follow
  // the first, the track list the second.
  map->TrackQv.push_back(TrackRecord(2, 30, {1, 2}));
  map->TrackQv.push_back(TrackRecord(0, -10, {3}));
  map->TrackQv.push_back(TrackRecord(1, 0, {}));
  MainCommander::Map = map;
  Frames(1);

  ASSERT_EQ(MainCommander::tracks.size(), 3u);
  std::vector<int> keys;
  for (const auto& t : MainCommander::tracks) keys.push_back(t->trackKeyNum);
  EXPECT_EQ(keys, (std::vector<int>{0, 1, 2})) << "sorted by key";
  Track::TrackController* t2 = MainCommander::FindTrack(2);
  ASSERT_NE(t2, nullptr);
  EXPECT_FLOAT_EQ(t2->trackValue, 30.0f);
  EXPECT_FLOAT_EQ(MainCommander::FindTrack(0)->trackValue, -10.0f);
  // An unknown key gives null, so callers have to check the result before using it.
  EXPECT_EQ(MainCommander::FindTrack(5), nullptr);
  EXPECT_EQ(t2->transform().parent(), &mainElement->transform());

  // Built in document order; the notes refer to the chart's own groups.
  std::vector<std::string> expected = {"AddNote 2", "AddNote 2", "Ready 2"};
  if (pool) expected.push_back("Pool 2");
  expected.insert(expected.end(), {"AddNote 0", "Ready 0"});
  if (pool) expected.push_back("Pool 0");
  expected.push_back("Ready 1");
  if (pool) expected.push_back("Pool 1");
  // This is a second pass: it starts only after every track has been built, again in document
  // order.
  expected.insert(expected.end(), {"Multiple 2", "Multiple 0", "Multiple 1"});
  EXPECT_EQ(queueLog->calls, expected);
  // Compares addresses, so copying a group on the way to the queue would fail here even if the
  // contents were equal.
  EXPECT_EQ(queueLog->groups, (std::vector<const Map::IntegralNote_QV*>{
                                  &map->TrackQv[0].NoteList[0], &map->TrackQv[0].NoteList[1],
                                  &map->TrackQv[1].NoteList[0]}));
  EXPECT_TRUE(oldLog->calls.empty()) << "a queue of no track contributes nothing";
  EXPECT_EQ(MainCommander::queues.size(), 3u) << "each queue registered once";

  // What is left is the clock sampler. The extra frames below confirm that the tracks are not
  // built a second time.
  ASSERT_EQ(c->Executor.size(), 1u) << "the game start ran once";
  Frames(3);
  EXPECT_EQ(MainCommander::tracks.size(), 3u);
  EXPECT_EQ(t2->gameObject().name(), "2_Track");
}

INSTANTIATE_TEST_SUITE_P(PoolMode, ConductorGameStartTest, ::testing::Bool());

TEST_F(ConductorTest, MissingTrackTemplateBuildsNothingAndDoesNotCrash) {
  // Drops the template that SetUp registered, so there is nothing to build a track from.
  qv::TemplateRegistry::Clear();
  MainCommander* c = MakeConductor(true);
  auto map = Chart();
  map->TrackQv.push_back(TrackRecord(0, 0, {1}));
  MainCommander::Map = map;
  Frames(2);
  EXPECT_TRUE(MainCommander::tracks.empty());
  // The game start leaves the list although it built nothing, so it does not try again on later
  // frames.
  EXPECT_EQ(c->Executor.size(), 1u);
}

// One sequence of TestEnd calls with the state it should leave. Mind the pairs: reports hold (run
// out, key), while heard holds (key, run out).
struct TestEndCase {
  const char* what;
  std::vector<std::pair<bool, int>> reports;
  std::vector<std::pair<int32_t, bool>> heard;  // key, run out
  bool ends;
};

class TestEndTable : public ConductorTest, public ::testing::WithParamInterface<TestEndCase> {};

TEST_P(TestEndTable, EntriesAndWhetherPlayEnds) {
  const TestEndCase& k = GetParam();
  MainCommander* c = MakeConductor(true);
  Frames(1);
  for (auto [isend, index] : k.reports) c->TestEnd(isend, index);
  // The expected entries are in ascending key order, one per key, with a later report replacing an
  // earlier one for the same key.
  EXPECT_EQ(c->QueueReports(), k.heard);
  // Two frames are allowed because the end routine waits one frame before it sets the flag.
  Frames(2);
  EXPECT_EQ(c->IsGameEnd, k.ends);
}

// The first two rows differ by a single report. With key 0 still pending play goes on, and once
// {true, 0} arrives all known keys have run out and it ends.
INSTANTIATE_TEST_SUITE_P(
    Conductor, TestEndTable,
    ::testing::Values(
        TestEndCase{"track 1 runs out first",
                    {{false, 0}, {false, 1}, {true, 1}},
                    {{0, false}, {1, true}},
                    false},
        TestEndCase{"then track 0",
                    {{false, 0}, {false, 1}, {true, 1}, {true, 0}},
                    {{0, true}, {1, true}},
                    true},
        // Keys not heard from do not hold the end back.
        TestEndCase{"track 2 before 0 and 1 reported", {{true, 2}}, {{2, true}}, true},
        TestEndCase{"a pending track 3 alone", {{false, 3}}, {{3, false}}, false},
        TestEndCase{"a negative key still pending",
                    {{false, -1}, {true, 0}},
                    {{-1, false}, {0, true}},
                    false},
        TestEndCase{"a negative key run out",
                    {{false, -1}, {true, 0}, {true, -1}},
                    {{-1, true}, {0, true}},
                    true},
        // A chart's key is only a name: the largest a chart can hold costs
        // what key 0 does, and the lowest is as good as any.
        TestEndCase{"keys at both ends of the range",
                    {{false, 2147483647}, {false, -2147483647 - 1}, {true, 2147483647}},
                    {{-2147483647 - 1, false}, {2147483647, true}},
                    false},
        TestEndCase{"the same key reported again",
                    {{false, 2000000000}, {false, 2000000000}, {true, 2000000000}},
                    {{2000000000, true}},
                    true}),
    CaseName<TestEndCase>);

// Calls TestEnd from inside a frame, as a queue does when its last note leaves.
class LastNote : public Base::UnderlyingObject {
public:
  void Report(Base::Carrier& carrier) {
    MainCommander::Main->TestEnd(true, 0);
    // Makes the report a one-off; otherwise it would be sent again on the next frame.
    carrier.state = Base::State::Destroy;
  }
};

TEST_F(ConductorTest, EndRoutineWaitsAFrameThenScoresTellsTheScreenAndFlagsTheEnd) {
  MainCommander* c = MakeConductor(true);
  std::vector<std::tuple<int, bool, bool, int, int>> told;
  c->UIoutput = [&](int32_t d, bool w, bool g, int32_t combo, int32_t score) {
    told.emplace_back(d, w, g, combo, score);
  };
  Frames(1);
  // Set after the first frame, because the conductor's start empties the deviations and zeroes the
  // score.
  MainCommander::JudgedDeviation = {10, 100, 10, 10};
  c->Combo = 4;
  c->Score = 123;

  MainCommander::Map = Chart();  // no tracks: the game start runs once and goes

  auto* last = qv::GameObject::Create("lastNote")->AddComponent<LastNote>();
  last->Add(last, &LastNote::Report);
  Frames(1);  // the last note leaves
  // The report arrived during this frame, yet nothing has changed: the live score of 123 stays and
  // the screen has not been told.
  EXPECT_FALSE(c->IsGameEnd);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(c->Score, 123);

  Frames(1);
  EXPECT_TRUE(c->IsGameEnd);
  EXPECT_EQ(c->Score, 770833) << "the final score replaces the live one";
  ASSERT_EQ(told.size(), 1u);
  // The screen gets the combo as it stood and the final score, not the live one, in a single call.
  EXPECT_EQ(told[0], std::make_tuple(0, false, false, 4, 770833));

  // The clock sampler saw the end and stopped.
  Frames(1);
  ASSERT_EQ(c->Executor.size(), 0u);
  // Moves the music to 2 s so that a sampler still running would change DoTimeClock.
  SourcePlayer::SourcePlayer::SetClip(Song(5));
  SourcePlayer::SourcePlayer::source->SetTime(2);
  const float frozen = c->DoTimeClock;
  Frames(2);
  EXPECT_EQ(c->DoTimeClock, frozen);
}

// UIoutput is left unset, so the end routine must cope with no listener. Three deviations of 10
// give the full 1000000.
TEST_F(ConductorTest, EndWithoutAScreenAttachedStillScoresAndEnds) {
  MainCommander* c = MakeConductor(true);
  Frames(1);
  MainCommander::JudgedDeviation = {10, 10, 10};
  c->TestEnd(true, 0);
  Frames(2);
  EXPECT_TRUE(c->IsGameEnd);
  EXPECT_EQ(c->Score, 1000000);
}

TEST_F(ConductorTest, FinalScoreAndRatingComeFromTheRecordedDeviations) {
  MainCommander* c = MakeConductor(true);
  auto map = Chart();
  map->MainQv.NeregolDreamLevel = 12;
  MainCommander::Map = map;
  Frames(1);
  MainCommander::JudgedDeviation = {10, 100, 10, 10};
  EXPECT_EQ(MainCommander::RealScoreUpdate(), 770833);
  // Works out to about 4.62: the score's share 0.770833, times 0.5, times the level 12. With a
  // full set of good hits, as just below, the whole level comes back.
  EXPECT_FLOAT_EQ(MainCommander::ND(), 770833 / 1000000.0f * 0.5f * 12);
  MainCommander::JudgedDeviation = {10, 10};
  EXPECT_FLOAT_EQ(c->NeregolDreamValue(), 12.0f);
  // A far worse deviation is put in, so an unchanged 12 can only come from the stored value.
  MainCommander::JudgedDeviation = {154};
  EXPECT_FLOAT_EQ(c->NeregolDreamValue(), 12.0f) << "cached once computed";
  // NDV is the stored value. Zero is returned as it stands, so it does not cause the rating to be
  // computed again.
  c->NDV = 0;
  EXPECT_FLOAT_EQ(c->NeregolDreamValue(), 0.0f);
}

// One pairing of theme and screen shape with the expected picture names and background scale. The
// theme is used only when withChart is true.
struct SpriteCase {
  const char* what;
  float aspect;
  bool withChart;
  Map::ThemeType theme;
  const char* backgroundSprite;
  const char* triangleSprite;
  qv::Vector3 size;
};

class SetSpriteTable : public ConductorTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(SetSpriteTable, BackgroundAndTriangleFollowThemeAndScreenShape) {
  const SpriteCase& k = GetParam();
  // Aspect and chart must both be in place before the conductor starts, since it picks its sprites
  // then.
  camera->SetAspect(k.aspect);
  if (k.withChart) MainCommander::Map = Chart(0, k.theme);
  MakeConductor(true);
  Frames(1);  // the conductor picks its sprites when it starts
  EXPECT_EQ(Shown(background), Picture(k.backgroundSprite));
  EXPECT_EQ(Shown(triangle), Picture(k.triangleSprite));
  const qv::Vector3 s = background->transform().localScale();
  EXPECT_FLOAT_EQ(s.x, k.size.x);
  EXPECT_FLOAT_EQ(s.y, k.size.y);
  EXPECT_FLOAT_EQ(s.z, k.size.z);
}

// The background depends on theme and shape, the triangle on theme alone: both Light rows show
// "Initial" and the others "DarkTriangle16". At 3:2 the wide width is 1.5 * 0.44 * 0.575 = 0.3795,
// while 4:3 uses a fixed 1.6. The last row asks for Light but has no chart, so Dark is shown.
INSTANTIATE_TEST_SUITE_P(
    Conductor, SetSpriteTable,
    ::testing::Values(SpriteCase{"16:9 Light", 16.0f / 9.0f, true, Map::ThemeType::Light,
                                 "Background16", "Initial",
                                 qv::Vector3(16.0f / 9.0f * 0.44f * 0.575f, 0.44f, 1)},
                      SpriteCase{"4:3 Dark", 4.0f / 3.0f, true, Map::ThemeType::Dark,
                                 "DarkBackground4", "DarkTriangle16", qv::Vector3(1.6f, 1, 1)},
                      SpriteCase{"3:2 SparkLight counts as wide", 1.5f, true,
                                 Map::ThemeType::SparkLight, "SparkLight16", "DarkTriangle16",
                                 qv::Vector3(1.5f * 0.44f * 0.575f, 0.44f, 1)},
                      SpriteCase{"4:3 Light", 4.0f / 3.0f, true, Map::ThemeType::Light,
                                 "Background4", "Initial", qv::Vector3(1.6f, 1, 1)},
                      SpriteCase{"no chart reads as Dark", 16.0f / 9.0f, false,
                                 Map::ThemeType::Light, "DarkBackground16", "DarkTriangle16",
                                 qv::Vector3(16.0f / 9.0f * 0.44f * 0.575f, 0.44f, 1)}),
    CaseName<SpriteCase>);

TEST_F(ConductorTest, SixteenByNineBackgroundWidthIsAboutPoint4498) {
  camera->SetAspect(16.0f / 9.0f);
  MakeConductor(true);
  Frames(1);
  EXPECT_NEAR(background->transform().localScale().x, 0.4498f, 0.00005f);
}

TEST_F(ConductorTest, HitSoundClipByNumberAndNoClipPastTheList) {
  MakeConductor(true);
  auto kick = qv::AudioClip::Create("kick", 100, 1, 1000);
  auto snare = qv::AudioClip::Create("snare", 100, 1, 1000);
  clips->audioClips = {kick, snare};
  auto* source = qv::GameObject::Create("note")->AddComponent<qv::AudioSource>();
  // One source is reused for all cases, so the order matters. Number 2 follows snare to show that
  // an out-of-range number clears the clip and does not leave the previous one, and snare then
  // returns after a null.
  const std::vector<std::pair<int, std::shared_ptr<qv::AudioClip>>> cases = {
      {0, kick}, {1, snare}, {2, nullptr}, {-1, nullptr}, {1, snare}, {7, nullptr}};
  for (const auto& [num, clip] : cases) {
    MainCommander::UpdateClip(source, num);
    EXPECT_EQ(source->clip(), clip) << "clip " << num;
  }
  MainCommander::UpdateClip(nullptr, 0);  // nothing to set, nothing happens

  MainCommander::PlayClip(source, 0);
  EXPECT_EQ(source->clip(), kick);
  EXPECT_TRUE(source->isPlaying());
  // The kick is still playing at this point, so a number past the list has to silence the source
  // as well.
  MainCommander::PlayClip(source, 5);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(ConductorTest, MusicSpeedIsTheChartsSpeedAndAnUnsetSpeedPlaysNormally) {
  MakeConductor(false);
  Frames(1);
  auto map = Chart();
  map->MainQv.Speed = 1.5f;
  MainCommander::Map = map;
  // Only 0 counts as unset and becomes 1; a negative speed such as -1 is passed on unchanged.
  const std::vector<std::pair<float, float>> cases = {{1.5f, 1.5f}, {0.5f, 0.5f}, {-1, -1}, {0, 1}};
  for (const auto& [speed, rate] : cases) {
    // Starts each case from a pitch that none of them expects, so a call that did nothing would be
    // caught.
    SourcePlayer::SourcePlayer::source->SetPitch(3);
    map->MainQv.Speed = speed;
    MainCommander::UpdateMusicSpeed();
    EXPECT_FLOAT_EQ(SourcePlayer::SourcePlayer::source->pitch(), rate) << "speed " << speed;
  }
}

TEST_F(ConductorTest, DisablingEmptiesTheSceneRegistriesAndStopsTheEditorPlaying) {
  MainCommander* c = MakeConductor(true);
  auto map = Chart();
  map->TrackQv.push_back(TrackRecord(0, 0, {1}));
  MainCommander::Map = map;
  clips->audioClips = {qv::AudioClip::Create("kick", 100, 1, 1000)};
  Frames(2);
  ASSERT_EQ(MainCommander::tracks.size(), 1u);
  // Planted directly, because the logging queues create no notes that could fill this map.
  MainCommander::notesByTime[1.0f] = {};
  MainCommander::IsPlay = true;
  qv::Ref<MainCommander> ref(c);

  // The registries are emptied as part of the deactivation itself, before any frame runs; the
  // conductor object goes within the next frame.
  c->gameObject().SetActive(false);
  EXPECT_TRUE(MainCommander::tracks.empty());
  EXPECT_TRUE(MainCommander::notesByTime.empty());
  EXPECT_TRUE(clips->audioClips.empty());
  EXPECT_FALSE(MainCommander::IsPlay);
  Frames(1);
  EXPECT_FALSE(ref) << "the registered conductor goes";
  EXPECT_TRUE(MainCommander::Map) << "the chart outlives the scene";
}

TEST_F(ConductorTest, GlobalTrackValueTellsItsListeners) {
  int told = 0;
  float seen = 0;
  MainCommander::Global->OnGlobalTrackValueChanged.Add([&] {
    ++told;
    // Reads the value from inside the callback, which is how the test tells storing first from
    // notifying first.
    seen = MainCommander::Global->GlobalTrackValue();
  });
  MainCommander::Global->SetGlobalTrackValue(3.5f);
  EXPECT_EQ(told, 1);
  EXPECT_FLOAT_EQ(seen, 3.5f) << "stored before the listeners hear of it";
}

TEST_F(ConductorTest, EditorInitializeAppliesThemesAndRedrawsPlayModeOnlySetsTheChart) {
  // Only the Dark judgement template is registered and only Dark and Light backgrounds are
  // written. The gaps are used at the end of the test.
  qv::TemplateRegistry::Register("Themed/JudgementPrefab/Dark", [](qv::Transform* p) {
    return qv::GameObject::Create("darkHit", p);
  });
  WritePicture("Themed/Background/Dark");
  WritePicture("Themed/Background/Light");
  auto* themeObject = qv::GameObject::Create("Theme");
  auto* renderer = themeObject->AddComponent<qv::SpriteRenderer>();
  auto* theme = themeObject->AddComponent<Main::ThemeController>();
  theme->backgroundRenderer = renderer;

  int redraws = 0;
  MainCommander::UpdateTransforms.Add([&] { ++redraws; });
  auto map = Chart(0, Map::ThemeType::Dark);
  map->MainQv.JudgementTheme = Map::ThemeType::Dark;

  MainCommander* play = MakeConductor(true);
  play->themeController = theme;
  // A theme controller is attached here too, so the empty sprite and zero redraws come from play
  // mode and not from a missing controller.
  play->Initialize(map);
  EXPECT_EQ(MainCommander::Map, map);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(renderer->sprite(), nullptr);

  MainCommander* editor = MakeConductor(false);
  editor->themeController = theme;
  editor->Initialize(map);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(renderer->sprite(), qv::Resources::Load<qv::Sprite>("Themed/Background/Dark"));
  ASSERT_TRUE(theme->currentJudgement);
  EXPECT_EQ(theme->currentJudgement.path, "Themed/JudgementPrefab/Dark");

  // A theme whose resources are missing shows nothing rather than failing.
  map->MainQv.BackgroundTheme = Map::ThemeType::SparkLight;
  map->MainQv.JudgementTheme = Map::ThemeType::Light;
  // The Dark sprite and judgement object from before must be dropped, not kept as a fallback.
  theme->UpdateTheme();
  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_FALSE(theme->currentJudgement);
}

// 16-bit mono PCM, the plainest file the loader reads.
void WriteWav(const std::string& path, int frames, int rate) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(frames) * 2;
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file, so it is 44 - 8 = 36 plus the data.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // Format chunk of 16 bytes: PCM, one channel, sample rate, bytes per second, 2 bytes per frame,
  // 16 bits per sample. The two rate fields and the frame size must agree with each other.
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // A sawtooth that climbs from 0 to 4950 and repeats every 100 frames.
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 100) * 50));
}

struct SongCase {
  const char* what;
  const char* file;  // written into the chart-set folder; nullptr for none
  bool loads;
};

class SongLoadTable : public ConductorTest, public ::testing::WithParamInterface<SongCase> {};

TEST_P(SongLoadTable, EditorLoadsTheChartsSongOntoTheMusicSource) {
  const SongCase& k = GetParam();
  MainCommander* editor = MakeConductor(false);
  Frames(1);
  // The field is a tag, not a file name: "wav" and "garbage" both write song.wav with different
  // contents, and "none" matches neither, so the folder stays without a song.
  if (k.file == std::string("wav")) WriteWav(root + "/song.wav", 8000, 8000);
  if (k.file == std::string("garbage")) std::ofstream(root + "/song.wav") << "not a sound at all";
  auto map = std::make_shared<Map::QvTqv>(Map::QvTqv::MakeNew(root, "song.wav"));
  map->MainQv.Speed = 1.25f;
  int loaded = 0;
  MainCommander::OnAudioLoaded.Add([&] { ++loaded; });

  editor->Initialize(map);
  // Loading takes real time, so each frame is followed by a short sleep. The loop stops at the
  // first report; cases that never load use up all 400 tries.
  for (int i = 0; i < 400 && !loaded; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Further frames after the report would expose a second one, which the count of exactly 1 rules
  // out.
  Frames(5);
  if (k.loads) {
    ASSERT_TRUE(SourcePlayer::SourcePlayer::Clip());
    EXPECT_FLOAT_EQ(SourcePlayer::SourcePlayer::Clip()->length(), 1.0f);
    EXPECT_EQ(loaded, 1);
    EXPECT_FLOAT_EQ(SourcePlayer::SourcePlayer::source->pitch(), 1.25f)
        << "the chart's speed once loaded";
  } else {
    EXPECT_FALSE(SourcePlayer::SourcePlayer::Clip());
    EXPECT_EQ(loaded, 0) << "nothing loaded is not reported as loaded";
    // The chart asks for 1.25, but the speed is applied only when a song has loaded, so the pitch
    // keeps its normal 1.
    EXPECT_FLOAT_EQ(SourcePlayer::SourcePlayer::source->pitch(), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Conductor, SongLoadTable,
                         ::testing::Values(SongCase{"a wav file", "wav", true},
                                           SongCase{"no file", "none", false},
                                           SongCase{"a file that is not audio", "garbage", false}),
                         CaseName<SongCase>);

TEST(ConductorAudioType, ByExactExtension) {
  const std::vector<std::pair<std::string, qv::AudioType>> cases = {
      {"/songs/a.mp3", qv::AudioType::MPEG},     {"/songs/a.ogg", qv::AudioType::OGGVORBIS},
      {"file:///s/a.wav", qv::AudioType::WAV},   {"/songs/a.Ogg", qv::AudioType::UNKNOWN},
      {"/songs/a.flac", qv::AudioType::UNKNOWN}, {"", qv::AudioType::UNKNOWN}};
  for (const auto& [path, type] : cases) EXPECT_EQ(MainCommander::GetAudioType(path), type) << path;
}

}  // namespace
