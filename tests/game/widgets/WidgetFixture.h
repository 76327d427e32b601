#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WorldRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

namespace widgets_test {

// An 800x600 screen with a canvas, an event system and an orthographic
// camera at z = -10 (60 pixels per world unit, the origin at the screen's
// centre) whose sprites take pointer events. Frames are stepped by hand with
// whatever input the test feeds.
class WidgetFixture : public ::testing::Test {
protected:
  void SetUp() override {
    canvas = qv::test::MakeCanvas(800, 600);
    qv::GameObject* eye = qv::GameObject::Create("MainCamera");
    eye->transform().SetPosition(qv::Vector3(0, 0, -10));
    camera = eye->AddComponent<qv::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    eye->AddComponent<qv::WorldRaycaster>();
    qv::test::MakeEventSystem();
  }
  void TearDown() override {
    qv::Input::Reset();
    qv::Engine::Reset();
  }

  // One frame of `dt` seconds with the input `feed` gives it.
  void Frame(double dt = 0.02, const std::function<void()>& feed = {}) {
    qv::Engine::AdvanceClock(dt);
    qv::Input::BeginFrame();
    qv::Input::FeedMousePosition(mouse.x, mouse.y);
    if (feed) feed();
    qv::Input::EndFrame();
    qv::Engine::RunFrame();
  }
  void Press(qv::Vector2 at, double dt = 0.02) {
    mouse = at;
    Frame(dt, [] { qv::Input::FeedMouseButton(0, true); });
  }
  void Release(qv::Vector2 at, double dt = 0.02) {
    mouse = at;
    Frame(dt, [] { qv::Input::FeedMouseButton(0, false); });
  }
  void MoveTo(qv::Vector2 at, double dt = 0.02) {
    mouse = at;
    Frame(dt);
  }
  // Screen pixels of a world point on the z = 0 plane.
  static qv::Vector2 Screen(float x, float y) { return qv::Vector2(400 + x * 60, 300 + y * 60); }

  // A sprite one world unit across at a point, scaled to `size`.
  static qv::GameObject* WorldSquare(const char* name, qv::Vector3 at, qv::Vector2 size = {1, 1}) {
    static const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    qv::GameObject* go = qv::GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale(qv::Vector3(size.x, size.y, 1));
    go->AddComponent<qv::SpriteRenderer>()->SetSprite(
        qv::Sprite::Create(qv::Texture::FromPixels(4, 4, white.data()), 4.0f));
    return go;
  }

  qv::GameObject* canvas = nullptr;
  qv::Camera* camera = nullptr;
  qv::Vector2 mouse{0, 0};
};

}  // namespace widgets_test
