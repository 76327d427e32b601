#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chart/QvTqv.h"
#include "game/playback/AudioClipController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/SpriteController.h"

namespace playback_test {

// The few objects of a chart scene the conductor talks to: camera, background
// and triangle with their sprite controllers, circle centre, track parent,
// hit sounds and the music player, over a Resources folder of tiny pictures.
class PlaybackFixture : public ::testing::Test {
protected:
  void SetUp() override {
    qv::AudioSettings::UseNullDevice();
    char tmpl[] = "/tmp/qv-playback-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    for (const char* name : {"Background16", "Background4", "DarkBackground16", "DarkBackground4",
                             "SparkLight16", "SparkLight4", "DarkTriangle16", "Initial"})
      WritePicture("PlayImage/" + std::string(name));
    qv::Resources::SetRoot(root);

    // The game's stage, its conductor added by each test once the values it
    // wants are in; the circle's centre low on the screen, the background
    // showing a plain picture.
    stageOptions.conductor = false;
    stageOptions.centre = qv::Vector3(0, -3, 0);
    stage = qv::content::BuildPlaybackStage(stageOptions);
    camera = stage.camera;
    cameraObject = &camera->gameObject();
    camera->SetAspect(16.0f / 9.0f);
    background = stage.background;
    background->GetComponent<qv::SpriteRenderer>()->SetSprite(Picture("Initial"));
    triangle = stage.triangle;
    triangle->GetComponent<qv::SpriteRenderer>()->SetSprite(Picture("Initial"));
    startVec = stage.startVec;
    mainElement = stage.mainElementObj;
    clips = stage.clips;
    player = stage.music;
  }

  void TearDown() override {
    qv::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  void WritePicture(const std::string& rel) {
    const std::string path = root + "/" + rel + ".png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(qv::Screenshot::WritePng(path, 1, 1, {255, 255, 255, 255})) << path;
  }

  static std::shared_ptr<qv::Sprite> Picture(const std::string& name) {
    return qv::Resources::Load<qv::Sprite>("PlayImage/" + name);
  }
  static std::shared_ptr<qv::Sprite> Shown(qv::GameObject* o) {
    return o->GetComponent<qv::SpriteRenderer>()->sprite();
  }

  // Built inactive and switched on once its scene values are in, the way a
  // scene gives its components their values before they wake.
  Main::MainCommander* MakeConductor(bool realPlayer, float radius = 5) {
    qv::content::PlaybackStageOptions options = stageOptions;
    options.realPlayer = realPlayer;
    options.radius = radius;
    return qv::content::AddConductor(stage, options);
  }

  static std::shared_ptr<qv::AudioClip> Song(float seconds, int frequency = 1000) {
    return qv::AudioClip::Create("song", static_cast<int64_t>(seconds * frequency), 1, frequency);
  }

  static std::shared_ptr<Map::QvTqv> Chart(float timeOffset = 0,
                                           Map::ThemeType theme = Map::ThemeType::Light) {
    auto map = std::make_shared<Map::QvTqv>(Map::QvTqv::MakeNew("", "song.ogg"));
    map->MainQv.TimeOffset = timeOffset;
    map->MainQv.BackgroundTheme = theme;
    return map;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame();
  }

  qv::HeadlessRunLoop loop{1.0 / 60.0};
  std::string root;
  qv::content::PlaybackStageOptions stageOptions;
  qv::content::PlaybackStage stage;
  qv::GameObject* cameraObject = nullptr;
  qv::Camera* camera = nullptr;
  qv::GameObject* background = nullptr;
  qv::GameObject* triangle = nullptr;
  qv::GameObject* startVec = nullptr;
  qv::GameObject* mainElement = nullptr;
  Main::AudioClipController* clips = nullptr;
  SourcePlayer::SourcePlayer* player = nullptr;
};

}  // namespace playback_test
