#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Vector2.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/TransitionManager.h"
#include "tests/support/TempDir.h"

namespace menus_test {

// One menu screen run headless the way a player meets it: the real scene,
// the stored preferences in a fresh folder, a mouse (the pointer where there
// is no touch screen) and keys scripted frame by frame.
class ScreenFixture : public ::testing::Test {
protected:
  explicit ScreenFixture(double delta = 1.0 / 60.0) : loop(delta) {}

  void SetUp() override {
    qv::AudioSettings::UseNullDevice();
    qv::PlayerPrefs::SetPath(dir / "prefs.json");
    qv::Screen::SetResolution(1280, 720);
    loop.SetScriptedInput(&input);
    // Where the screens' back controls lead in these tests.
    qv::SceneManager::Register("Scenes/TestBackScene", [] { qv::GameObject::Create("Back Here"); });
  }
  // A finger still down when a case stops would carry into the next case run
  // in the same process.
  void TearDown() override {
    qv::Engine::Reset();
    qv::Input::Reset();
  }

  void Open(const std::string& scene) {
    ASSERT_TRUE(qv::SceneManager::LoadScene(scene)) << scene;
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame();
  }
  static std::string ActiveScene() { return qv::SceneManager::GetActiveScene().name(); }
  // Runs frames until the scene is active (a fade takes over a second); false if it never is.
  // The fade has lifted too when it returns true.
  bool WaitForScene(const std::string& scene, int maxFrames = 240) {
    auto fading = [] {
      auto* t = QV::GameUI::Global::TransitionManager::Instance();
      return t && t->running();
    };
    for (int i = 0; i < maxFrames && (ActiveScene() != scene || fading()); ++i) Frames(1);
    return ActiveScene() == scene && !fading();
  }

  // A time inside the next frame, so the event is seen by it.
  double Next() const { return loop.virtualTime() + loop.delta() * 0.5; }

  static qv::Vector2 CentreOf(const qv::Component* c) {
    auto& rt = static_cast<qv::RectTransform&>(c->transform());
    const qv::Rect r = rt.GetScreenRect();
    return qv::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  }

  void Click(qv::Vector2 p) {
    input.MouseButton(Next(), 0, true, p.x, p.y);
    Frames(1);
    input.MouseButton(Next(), 0, false, p.x, p.y);
    Frames(1);
  }
  void Click(const qv::Component* c) { Click(CentreOf(c)); }

  // Press, move by `by` in `steps` frames, release.
  void Drag(qv::Vector2 from, qv::Vector2 by, int steps = 5) {
    input.MouseButton(Next(), 0, true, from.x, from.y);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      input.MousePosition(Next(), from.x + by.x * t, from.y + by.y * t);
      Frames(1);
    }
    input.MouseButton(Next(), 0, false, from.x + by.x, from.y + by.y);
    Frames(1);
  }

  void Key(qv::KeyCode key) {
    input.Key(Next(), key, true);
    Frames(1);
    input.Key(Next(), key, false);
    Frames(1);
  }

  qv::testing::TempDir dir;
  qv::HeadlessRunLoop loop;
  qv::ScriptedInput input;
};

}  // namespace menus_test
