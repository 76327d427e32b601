#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

    cameraObject = qv::GameObject::Create("MainCamera");
    camera = cameraObject->AddComponent<qv::Camera>();
    camera->SetAspect(16.0f / 9.0f);
    background = MakePictured("Background");
    background->transform().SetPosition(qv::Vector3(0, 0, 2));
    triangle = MakePictured("Triangle");
    startVec = qv::GameObject::Create("StartVec");
    startVec->transform().SetPosition(qv::Vector3(0, -3, 0));
    mainElement = qv::GameObject::Create("MainElement");
    clips = qv::GameObject::Create("Clips")->AddComponent<Main::AudioClipController>();
    player = qv::GameObject::Create("Music")->AddComponent<SourcePlayer::SourcePlayer>();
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

  qv::GameObject* MakePictured(const char* name) {
    qv::GameObject* o = qv::GameObject::Create(name);
    o->AddComponent<qv::SpriteRenderer>()->SetSprite(Picture("Initial"));
    o->AddComponent<UIController::SpriteController>();
    return o;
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
    qv::GameObject* o = qv::GameObject::Create("Conductor");
    o->SetActive(false);
    auto* c = o->AddComponent<Main::MainCommander>();
    c->IsRealPlayer = realPlayer;
    c->radius = radius;
    c->background = background;
    c->startVec = startVec;
    c->mainElementObj = mainElement;
    c->audioClipController = clips;
    o->SetActive(true);
    return c;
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
