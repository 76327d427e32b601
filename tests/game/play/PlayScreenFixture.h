/*
 * Sets up a chart play that tests can step frame by frame without a window or sound device. SetUp
 * prepares temporary preferences and the headless loop; a test may then change settings, calls
 * Start to build the stage and play screen over one parsed chart, and advances with Frames or
 * FramesUntil. The stage and screen are kept as members so tests can reach their parts, while
 * music and chart time are read from the game's statics.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/scenes/PersistentObjects.h"
#include "content/scenes/PlayScreen.h"
#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "game/chart/QvTqv.h"
#include "game/data/GlobalSettings.h"
#include "game/play/MainElementController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/SourcePlayer.h"
#include "tests/support/TempDir.h"

namespace play_test {

// The gameplay scene's stage and play screen over a chart of tests/data/play,
// played as a file play (nothing handed over) on the headless clock, with a
// silent song of the given length.
class PlayScreenFixture : public ::testing::Test {
protected:
  static constexpr double kDt = 1.0 / 60.0;

  void SetUp() override {
    qv::PlayerPrefs::SetPath(dir_ / "prefs.json");
    qv::AudioSettings::UseNullDevice(true);
    qv::Screen::SetResolution(1280, 720);
    loop_ = std::make_unique<qv::HeadlessRunLoop>(kDt);
  }
  void TearDown() override {
    qv::Engine::Reset();
    // Automatic play is a static flag that outlives the engine reset, so a test that turned it on
    // would otherwise affect the next one.
    QV::Gameplay::Play::MainElementController::AutoPlay = false;
  }

  // Changes the stored settings before the play starts.
  static void Settings(const std::function<void(QV::Global::GlobalSettings&)>& change) {
    QV::Global::GlobalSettings s = QV::Global::GlobalSettings::CurrentSettings();
    change(s);
    (void)QV::Global::GlobalSettings::SetCurrentSettings(s);
  }

  static std::shared_ptr<Map::QvTqv> Chart(const std::string& name) {
    const std::string path = std::string(QV_TESTS_DATA_DIR) + "/play/" + name;
    std::optional<std::string> text = qv::File::ReadAllText(path);
    EXPECT_TRUE(text) << path;
    // A missing file is parsed as empty text, so both checks report the path. They are EXPECTs
    // because a fatal assertion cannot be used in a function that returns a value.
    Map::ChartParseResult r = Map::QvTqv::ParseForPlay(text ? *text : "");
    EXPECT_TRUE(r) << path;
    return std::shared_ptr<Map::QvTqv>(std::move(r.map));
  }

  qv::content::PlayScreen Start(const std::string& chart, float songSeconds) {
    qv::content::PersistentObjects::Ensure();
    std::shared_ptr<Map::QvTqv> map = Chart(chart);
    qv::content::PlaybackStageOptions options;
    options.chart = map;
    options.touch = true;
    stage_ = qv::content::BuildPlaybackStage(options);
    screen_ = qv::content::BuildPlayScreen(stage_, false);
    const int rate = 8000;
    // Set before the first frame runs, so the controller finds its chart and song when it starts.
    // The map is the one the stage was built from, and the length is in samples: 20 s at 8000 a
    // second makes 160000.
    screen_.controller->direct = QV::Gameplay::Play::DirectPlay{
        map, qv::AudioClip::Create("silence", static_cast<int64_t>(songSeconds * rate), 1, rate),
        "Fixture", "Nobody"};
    return screen_;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop_->RunFrame();
  }
  // Frames until the condition holds (at most `limit`); false if it never did.
  bool FramesUntil(const std::function<bool()>& done, int limit = 60 * 60) {
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. The default limit of 3600 frames is one minute of play.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      loop_->RunFrame();
    }
    return done();
  }

  static qv::AudioSource* Music() { return SourcePlayer::SourcePlayer::source; }
  static float ChartTime() { return Main::MainCommander::TimeWithOffset(); }

  qv::testing::TempDir dir_;
  std::unique_ptr<qv::HeadlessRunLoop> loop_;
  qv::content::PlaybackStage stage_;
  qv::content::PlayScreen screen_;
};

}  // namespace play_test
