#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "game/chart/QvTqv.h"
#include "game/data/GlobalSettings.h"
#include "game/data/LevelData.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/OffsetManager.h"
#include "game/menus/OffsetMeasure.h"
#include "game/menus/SceneTable.h"
#include "game/menus/SettingsManager.h"
#include "game/play/MainElementController.h"
#include "game/play/PlayConstants.h"
#include "game/playback/MainCommander.h"
#include "game/playback/SourcePlayer.h"
#include "tests/game/menus/ScreenFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Offset::OffsetManager;
using QV::GameUI::Offset::OffsetMeasure;
using QV::Global::GlobalSettings;

constexpr double kPeriod = 0.6;  // 100 BPM

// Taps `late` seconds after the given clicks.
OffsetMeasure Measured(std::vector<double> lateness, double first = 0, double loop = 0) {
  OffsetMeasure m(kPeriod, first, loop);
  for (std::size_t k = 0; k < lateness.size(); ++k) m.AddTap(first + k * kPeriod + lateness[k]);
  return m;
}

TEST(OffsetMeasure, EachTapCountsAgainstItsNearestClick) {
  OffsetMeasure m(kPeriod, 0.25);
  const std::pair<double, float> cases[] = {
      {0.28, 30},          {0.22, -30}, {0.85 + 0.29, 290},
      {0.85 + 0.31, -290}, {0.0, -250},  // before the first click: against the first click
      {60.25, 0},                        // the hundredth click
  };
  for (auto [t, error] : cases) EXPECT_NEAR(m.AddTap(t), error, 1e-3f) << t;
}

TEST(OffsetMeasure, MedianLeavesOutTapsFarFromTheRest) {
  struct Case {
    std::vector<double> late;
    float median;
    std::size_t kept;
  } cases[] = {
      {{0.03, 0.03, 0.03}, 30, 3},
      {{0.01, 0.02, 0.04, 0.05}, 30, 4},              // even count: between the middle two
      {{0.03, 0.03, 0.03, 0.03, 0.25, -0.2}, 30, 4},  // a tap 220 ms late and one 230 ms early
      {{0.2, 0.21, 0.19, 0.2, 0.2, -0.1}, 200, 5},    // a slow headset: 200 ms is measurable
      {{-0.29, -0.28, -0.3, 0.02}, -290, 3},
  };
  for (const Case& c : cases) {
    OffsetMeasure m = Measured(c.late);
    EXPECT_NEAR(m.Median(), c.median, 1e-3f);
    EXPECT_EQ(m.KeptCount(), c.kept);
  }
  EXPECT_EQ(OffsetMeasure(kPeriod, 0).Median(), 0);
}

TEST(OffsetMeasure, SpreadIsTheStandardDeviationOfTheKeptTaps) {
  EXPECT_NEAR(Measured({0.02, 0.04, 0.02, 0.04}).Spread(), 10, 1e-3f);
  EXPECT_NEAR(Measured({0.02, 0.04, 0.02, 0.04, 0.4}).Spread(), 10, 1e-3f);
  EXPECT_EQ(Measured({0.03}).Spread(), 0);
}

TEST(OffsetMeasure, ALoopThatIsNotWholeBeatsStillFindsTheNextPassesFirstClick) {
  // 19 s of clicks every 0.6 s: the last click at 18.6, the next pass starts at 19.
  OffsetMeasure m(kPeriod, 0, 19.0);
  EXPECT_NEAR(m.AddTap(18.95), -50, 1e-3f);
  EXPECT_NEAR(m.AddTap(18.63), 30, 1e-3f);
  EXPECT_NEAR(m.AddTap(0.03), 30, 1e-3f);
}

TEST(OffsetMeasure, SixteenKeptTapsAreEnough) {
  EXPECT_FALSE(Measured(std::vector<double>(15, 0.03)).Enough());
  EXPECT_TRUE(Measured(std::vector<double>(16, 0.03)).Enough());
  std::vector<double> late(16, 0.03);
  late[3] = 0.28;  // left out, so one short
  EXPECT_FALSE(Measured(late).Enough());
}

// The screen trusts the shipped click track to click where its tempo says;
// a track re-rendered with a late attack would shift every measurement.
TEST(ClickTrack, ShippedTrackClicksOnEveryBeatFromItsFirstSample) {
  auto clip = qv::Resources::Load<qv::AudioClip>("Music/System/ClickTrack");
  ASSERT_TRUE(clip);
  const int rate = clip->frequency(), channels = clip->channels();
  std::vector<float> pcm(static_cast<size_t>(clip->samples() * channels));
  ASSERT_TRUE(clip->GetData(pcm, 0));
  float peak = 0;
  for (float v : pcm) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.1f);
  const int beats = static_cast<int>(std::lround(clip->length() / kPeriod));
  EXPECT_NEAR(clip->length(), beats * kPeriod, 0.002);  // whole beats: a seamless loop
  for (int k = 0; k < beats; ++k) {
    // The first sample of the beat that is clearly part of a click.
    const auto from = static_cast<int64_t>((k * kPeriod - 0.05) * rate);
    int64_t onset = -1;
    for (int64_t f = std::max<int64_t>(0, from); f < clip->samples() && onset < 0; ++f)
      for (int c = 0; c < channels; ++c)
        if (std::fabs(pcm[static_cast<size_t>(f * channels + c)]) > 0.1f * peak) onset = f;
    ASSERT_GE(onset, 0) << k;
    EXPECT_NEAR(static_cast<double>(onset) / rate, k * kPeriod, 0.003) << "click " << k;
  }
}

// The screen itself at a thousand frames a second, so a scripted tap lands
// within a millisecond of when it was meant.
class OffsetScreen : public menus_test::ScreenFixture {
protected:
  explicit OffsetScreen(double delta = 1.0 / 1000.0) : ScreenFixture(delta) {}

  void OpenOffset() {
    Open(SceneTable::OffsetScene);
    m = OffsetManager::Instance();
    ASSERT_NE(m, nullptr);
    // Until the click track starts.
    for (int i = 0; i < 5000 && m->TrackTime() < 0; ++i) Frames(1);
    ASSERT_GE(m->TrackTime(), 0);
    startVirtual = loop.virtualTime() - m->TrackTime();
  }
  // Space pressed `late` seconds after click k is heard.
  void TapSpace(int k, double late) {
    const double t = startVirtual + k * m->measure().period() + late;
    input.Key(t - 0.0004, qv::KeyCode::Space, true);
    input.Key(t + 0.05, qv::KeyCode::Space, false);
  }
  // A click of the mouse (the pointer's finger) off every control, `late`
  // seconds after click k, at its own moment inside a frame.
  void TapPointer(int k, double late) {
    const double t = startVirtual + k * m->measure().period() + late;
    input.MouseButton(t, 0, true, 100, 300);
    input.MouseButton(t + 0.05, 0, false, 100, 300);
  }
  void RunUntilClick(int k) {
    const double until = startVirtual + k * m->measure().period();
    while (loop.virtualTime() < until) Frames(1);
  }

  OffsetManager* m = nullptr;
  double startVirtual = 0;
};

TEST_F(OffsetScreen, TapsThirtyMillisecondsLateMeasurePlusThirtyAndApplyStoresIt) {
  OpenOffset();
  for (int k = 1; k <= 20; ++k) TapSpace(k, 0.030);
  TapSpace(21, 0.26);   // a stray tap, left out
  TapSpace(22, -0.21);  // and another
  RunUntilClick(16);
  EXPECT_FALSE(m->applyButton->interactable());  // 15 taps so far
  m->Apply();
  EXPECT_EQ(GlobalSettings::CurrentSettings().MusicOffset(), 0.0f);

  RunUntilClick(24);
  ASSERT_EQ(m->measure().TapCount(), 22u);
  EXPECT_EQ(m->measure().KeptCount(), 20u);
  EXPECT_NEAR(m->measure().Median(), 30.0f, 1.0f);
  EXPECT_NEAR(m->measure().Spread(), 0.0f, 1.0f);
  EXPECT_EQ(m->medianText->text(), "+30 ms");
  EXPECT_EQ(m->lastTapText->text(), "Last tap -210 ms (left out)");
  EXPECT_TRUE(m->applyButton->interactable());

  Click(m->applyButton.get());
  EXPECT_NEAR(GlobalSettings::CurrentSettings().MusicOffset(), 30.0f, 1.0f);
  EXPECT_EQ(m->measure().TapCount(), 22u);  // the press on Apply was not a tap
  EXPECT_EQ(m->appliedText->text(), "Music offset set to +30 ms");

  // Back on the settings screen, the offset slider shows what was stored.
  Key(qv::KeyCode::Escape);
  ASSERT_TRUE(WaitForScene(SceneTable::SettingsScene, 5000));
  EXPECT_EQ(QV::GameUI::Settings::SettingsManager::Instance()->Offest->numberText->text(), "+30ms");
}

TEST_F(OffsetScreen, EarlyTapsGiveANegativeOffset) {
  OpenOffset();
  for (int k = 0; k < 16; ++k) TapSpace(k + 1, -0.045);
  RunUntilClick(18);
  EXPECT_NEAR(m->measure().Median(), -45.0f, 1.0f);
  m->Apply();
  EXPECT_NEAR(GlobalSettings::CurrentSettings().MusicOffset(), -45.0f, 1.0f);
}

// At 60 frames a second a press of Space lands anywhere inside a frame; it
// counts from the moment the key went down, not from the frame that read it,
// or the offset would carry half a frame.
class OffsetScreenAt60 : public OffsetScreen {
protected:
  OffsetScreenAt60() : OffsetScreen(1.0 / 60.0) {}
};

TEST_F(OffsetScreenAt60, SpaceThirtyMillisecondsLateMeasuresPlusThirty) {
  OpenOffset();
  for (int k = 1; k <= 18; ++k) TapSpace(k, 0.030);
  RunUntilClick(20);
  ASSERT_EQ(m->measure().KeptCount(), 18u);
  EXPECT_NEAR(m->measure().Median(), 30.0f, 1.0f);
  EXPECT_NEAR(m->measure().Spread(), 0.0f, 1.0f);
}

TEST_F(OffsetScreen, FramesWithoutATapAllocateNothing) {
  OpenOffset();
  RunUntilClick(1);
  const long long before = qv::testing::HeapAllocations();
  RunUntilClick(3);
  EXPECT_EQ(qv::testing::HeapAllocations() - before, 0);
}

TEST_F(OffsetScreen, TheLightFlashesOnTheClicksAndIsDimBetweenThem) {
  OpenOffset();
  RunUntilClick(3);
  Frames(1);
  EXPECT_GT(m->beatLight->color().a, 0.9f);
  while (loop.virtualTime() < startVirtual + 3.5 * m->measure().period()) Frames(1);
  EXPECT_NEAR(m->beatLight->color().a, 0.15f, 1e-3f);
}

TEST_F(OffsetScreen, BackAndEscapeReturnToTheSettingsScreen) {
  OpenOffset();
  Key(qv::KeyCode::Escape);
  EXPECT_TRUE(WaitForScene(SceneTable::SettingsScene, 5000));
}

// Calibrating and then playing, in one run: taps 30 ms late on the offset
// screen, Apply, and then a play whose every tap is 30 ms late on the song
// must judge every note on time. The play reads the stored offset itself.
class OffsetIntoPlay : public OffsetScreen {
protected:
  explicit OffsetIntoPlay(double delta = 1.0 / 1000.0) : OffsetScreen(delta) {}

  static constexpr int kNotes = 12;
  static constexpr float kFirst = 1.0f, kStep = 0.5f, kTimeOffset = 0.25f;

  // A chart of taps straight below the centre, under a resource folder of its own.
  void WriteChart() {
    Map::QvTqv map = Map::QvTqv::MakeNew("", "song.ogg");
    map.MainQv.TimeOffset = kTimeOffset;
    map.TrackQv.emplace_back();
    for (int i = 0; i < kNotes; ++i) {
      Map::IntegralNote_QV group;
      group.MasterNote.JudgeTime = kFirst + i * kStep;
      group.MasterNote.Type = Map::NoteType::Tap;
      map.TrackQv[0].NoteList.push_back(group);
    }
    const std::string folder = dir / "Resources/Chart/Test/Offset Song";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Reality.json") << map.Save();
  }

  // Plays the chart, every tap `late` seconds after its note sounds in the
  // song; returns the judged deviations.
  std::vector<int32_t> Play(double late) {
    WriteChart();
    qv::Resources::SetRoot(dir / "Resources");
    auto level = std::make_shared<QV::Data::LevelData>();
    level->chapterID = "Test";
    level->songName = "Offset Song";
    level->TargetDiff = QV::Data::NeregolLevel::Reality;
    level->MusicClipPath = "silence";
    QV::Data::LevelData::SongClipLoader = [](const std::string&) {
      return qv::AudioClip::Create("silence", 8000 * 12, 1, 8000);
    };
    QV::Gameplay::Managers::ChartSelectManager::StartGame(level, std::nullopt);
    qv::SceneManager::Register("Scenes/TestPlay", [] {
      qv::content::PlaybackStageOptions options;
      options.touch = true;
      qv::content::BuildPlaybackStage(options);
      qv::GameObject::Create("Play")->AddComponent<QV::Gameplay::Play::MainElementController>();
    });
    Open("Scenes/TestPlay");
    auto* play =
        qv::GameObject::Find("Play")->GetComponent<QV::Gameplay::Play::MainElementController>();
    for (int i = 0; i < 10000 && !play->songStarted(); ++i) Frames(1);
    Frames(1);
    // Where the song stands at this frame tells when each note is heard.
    const double songAt = SourcePlayer::SourcePlayer::source->time();
    const double now = loop.virtualTime();
    Main::MainCommander* conductor = Main::MainCommander::Main;
    const qv::Vector3 spot = QV::Gameplay::PlayConstants::PointOnCircle(
        conductor->startVec->transform().position(), conductor->radius,
        QV::Gameplay::PlayConstants::NoteAngleRadians(0));
    const qv::Vector3 screen = qv::Camera::main()->WorldToScreenPoint(spot);
    for (int i = 0; i < kNotes; ++i) {
      const double heard = kFirst + i * kStep + kTimeOffset;
      const double t = now + (heard + late - songAt);
      input.Touch(t - 0.0004, 0, qv::TouchPhase::Began, screen.x, screen.y);
      input.Touch(t + 0.05, 0, qv::TouchPhase::Ended, screen.x, screen.y);
    }
    while (Main::MainCommander::JudgedDeviation.size() < static_cast<size_t>(kNotes) &&
           loop.virtualTime() < now + 12)
      Frames(1);
    return Main::MainCommander::JudgedDeviation;
  }
};

TEST_F(OffsetIntoPlay, TapsThirtyMillisecondsLateAreOnTimeOnceTheOffsetIsApplied) {
  OpenOffset();
  for (int k = 1; k <= 18; ++k) TapSpace(k, 0.030);
  RunUntilClick(20);
  Click(m->applyButton.get());
  ASSERT_NEAR(GlobalSettings::CurrentSettings().MusicOffset(), 30.0f, 1.0f);

  const std::vector<int32_t> judged = Play(0.030);
  ASSERT_EQ(judged.size(), static_cast<size_t>(kNotes));
  for (int32_t d : judged) EXPECT_LE(std::abs(d), 1) << d;
}

TEST_F(OffsetIntoPlay, WithoutTheOffsetTheSameTapsAreJudgedThirtyLate) {
  const std::vector<int32_t> judged = Play(0.030);
  ASSERT_EQ(judged.size(), static_cast<size_t>(kNotes));
  for (int32_t d : judged) EXPECT_NEAR(d, -30, 1);
}

// At 60 frames a second a tap lands anywhere inside a frame. The screen and
// the play both time a touch at the moment it landed, so neither measures the
// frame it was read in.
class OffsetIntoPlayAt60 : public OffsetIntoPlay {
protected:
  OffsetIntoPlayAt60() : OffsetIntoPlay(1.0 / 60.0) {}
};

TEST_F(OffsetIntoPlayAt60, TouchesThirtyLateMeasureThirtyAndThePlayJudgesThemOnTime) {
  OpenOffset();
  for (int k = 1; k <= 18; ++k) TapPointer(k, 0.030);
  RunUntilClick(20);
  EXPECT_NEAR(m->measure().Median(), 30.0f, 1.0f);
  m->Apply();
  ASSERT_NEAR(GlobalSettings::CurrentSettings().MusicOffset(), 30.0f, 1.0f);

  const std::vector<int32_t> judged = Play(0.030);
  ASSERT_EQ(judged.size(), static_cast<size_t>(kNotes));
  for (int32_t d : judged) EXPECT_LE(std::abs(d), 1) << d;
}

}  // namespace
