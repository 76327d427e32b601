#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/menus/CatalogueLevel.h"
#include "game/menus/SceneTable.h"
#include "game/playback/SpriteController.h"
#include "tests/game/play/PlayScreenFixture.h"

using play_test::PlayScreenFixture;

namespace {

struct Window {
  int width;
  int height;
};

class PlayBackdropTest : public PlayScreenFixture, public ::testing::WithParamInterface<Window> {
protected:
  // The play of a dark chart in a window of the case's size, its stage built.
  Window StartInWindow() {
    const Window w = GetParam();
    qv::Screen::SetResolution(w.width, w.height);
    Start("three_taps.json", 20);
    Frames(2);
    return w;
  }
};

// The picture's corners as screen pixels.
struct ScreenBox {
  float left, right, bottom, top;
};

ScreenBox OnScreen(const qv::Camera& camera, const qv::SpriteRenderer& renderer) {
  const qv::Sprite& sprite = *renderer.sprite();
  const qv::Vector2 size = sprite.size(), pivot = sprite.pivot();
  ScreenBox box{1e9f, -1e9f, 1e9f, -1e9f};
  for (float u : {0.0f, 1.0f}) {
    for (float v : {0.0f, 1.0f}) {
      const qv::Vector3 local((u - pivot.x) * size.x, (v - pivot.y) * size.y, 0);
      const qv::Vector3 p = camera.WorldToScreenPoint(renderer.transform().TransformPoint(local));
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.bottom = std::min(box.bottom, p.y);
      box.top = std::max(box.top, p.y);
    }
  }
  return box;
}

}  // namespace

// The play's background picture fills the window, whatever its shape, without
// being blown up or pulled out of shape: the pad picture of narrow screens is
// sized by other rules than the wide one, and the view of a narrow screen is
// widened so the whole arc shows.
TEST_P(PlayBackdropTest, TheBackgroundFillsTheWindowAtItsOwnShape) {
  const Window w = StartInWindow();

  ASSERT_NE(stage_.background, nullptr);
  const auto* renderer = stage_.background->GetComponent<qv::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->sprite(), nullptr);
  const ScreenBox box = OnScreen(*stage_.camera, *renderer);

  // Every pixel of the window is picture.
  EXPECT_LE(box.left, 0.0f);
  EXPECT_GE(box.right, static_cast<float>(w.width));
  EXPECT_LE(box.bottom, 0.0f);
  EXPECT_GE(box.top, static_cast<float>(w.height));

  // Most of the picture is on screen: it is not shown magnified.
  const float shownWide = static_cast<float>(w.width) / (box.right - box.left);
  const float shownHigh = static_cast<float>(w.height) / (box.top - box.bottom);
  EXPECT_GT(shownWide, 0.8f);
  EXPECT_GT(shownHigh, 0.8f);

  // And it keeps its own shape on screen.
  const qv::Vector2 size = renderer->sprite()->size();
  const float drawn = (box.right - box.left) / (box.top - box.bottom);
  EXPECT_NEAR(drawn / (size.x / size.y), 1.0f, 0.1f);
}

// The triangle's top edge is a line across its picture: it stays above the
// window, and the triangle keeps its shape and its lowest corner on screen
// below the circle's centre.
TEST_P(PlayBackdropTest, TheTrianglesTopEdgeStaysAboveTheWindow) {
  const Window w = StartInWindow();

  ASSERT_NE(stage_.triangle, nullptr);
  const auto* renderer = stage_.triangle->GetComponent<qv::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->sprite(), nullptr) << "a dark chart shows the triangle";
  const ScreenBox box = OnScreen(*stage_.camera, *renderer);
  EXPECT_GE(box.top, static_cast<float>(w.height));
  EXPECT_GT(box.bottom, 0.0f);
  EXPECT_LT(box.bottom,
            stage_.camera->WorldToScreenPoint(stage_.startVec->transform().position()).y);
  const qv::Vector3 scale = renderer->transform().lossyScale();
  EXPECT_FLOAT_EQ(scale.x, scale.y);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayBackdropTest,
                         ::testing::Values(Window{1280, 720}, Window{1024, 768}, Window{1280, 800},
                                           Window{1280, 1024}));

namespace {

struct Themed {
  const char* level;
  const char* background;
  const char* triangle;  // none: the scene's own, empty
};

class PlayThemeTest : public ::testing::TestWithParam<Themed> {
protected:
  void TearDown() override {
    qv::Engine::Reset();
    QV::Gameplay::Play::MainElementController::AutoPlay = false;
  }
  qv::testing::TempDir dir_;
};

std::shared_ptr<qv::Sprite> Shown(qv::GameObject* o) {
  const auto* renderer = o ? o->GetComponent<qv::SpriteRenderer>() : nullptr;
  return renderer ? renderer->sprite() : nullptr;
}

}  // namespace

// A level handed over from the menus is read by the play controller after the
// conductor has started; its chart's background theme must still decide the
// pictures behind the circle.
TEST_P(PlayThemeTest, AHandedOverChartShowsItsOwnBackgroundTheme) {
  const Themed t = GetParam();
  qv::PlayerPrefs::SetPath(dir_ / "prefs.json");
  qv::AudioSettings::UseNullDevice(true);
  ASSERT_TRUE(qv::Application::Init({"--data-dir", dir_ / "data"}).ok);
  qv::Screen::SetResolution(1280, 720);
  qv::HeadlessRunLoop loop(1.0 / 60.0);
  std::string error;
  ASSERT_TRUE(QV::Gameplay::Managers::CatalogueLevel::HandOver(t.level, &error)) << error;
  ASSERT_TRUE(qv::SceneManager::LoadScene(QV::GameUI::Global::SceneTable::GameplayScene));
  for (int i = 0; i < 3; ++i) loop.RunFrame();

  const std::string folder = UIController::SpriteController::ImageFolder;
  EXPECT_EQ(Shown(qv::GameObject::Find("Background")),
            qv::Resources::Load<qv::Sprite>(folder + t.background));
  EXPECT_EQ(Shown(qv::GameObject::Find("Triangle")),
            t.triangle ? qv::Resources::Load<qv::Sprite>(folder + t.triangle) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Themes, PlayThemeTest,
    ::testing::Values(Themed{"Chapter1/Paper Lantern/Reality", "Background16", nullptr},
                      Themed{"Chapter1/Paper Lantern/Twist", "DarkBackground16", "DarkTriangle16"},
                      Themed{"Chapter1/Inkfall/Neregol", "SparkLight16", "DarkTriangle16"}));
