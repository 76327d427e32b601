/*
 * Runs scene changes through the transition overlay and checks what the player would see, hear and
 * be able to press at each stage. Two look-alike scenes, each with a full-screen button, are
 * registered, and the persistent objects that bring the overlay are added or left out per test.
 * DoScene then starts the change, frames are stepped by hand, and a raycast at the screen centre
 * tells whether the button or the overlay takes a press.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/PersistentObjects.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Global::TransitionManager;

namespace {

constexpr double kDt = 1.0 / 60.0;

// A scene with one full-screen raycast target, to see what a press would hit.
void BuildScene(const char* marker, bool persistent) {
  if (persistent) qv::content::PersistentObjects::Ensure();
  qv::GameObject* canvas = qv::GameObject::Create<qv::RectTransform>(marker);
  canvas->AddComponent<qv::Canvas>();
  qv::GameObject* button =
      qv::GameObject::Create<qv::RectTransform>("Button", &canvas->transform());
  auto& rt = static_cast<qv::RectTransform&>(button->transform());
  // Anchors at opposite corners with no size delta stretch the button over its whole parent, so
  // the centre of the screen is sure to lie on it.
  rt.SetAnchors(qv::Vector2(0, 0), qv::Vector2(1, 1));
  rt.SetSizeDelta(qv::Vector2(0, 0));
  button->AddComponent<qv::Image>();
}

void Register(bool persistent) {
  qv::Screen::SetResolution(1280, 720);
  qv::SceneManager::Register("Scenes/From", [persistent] { BuildScene("From", persistent); });
  qv::SceneManager::Register("Scenes/To", [persistent] { BuildScene("To", persistent); });
  qv::SceneManager::LoadScene("Scenes/From");
  qv::Engine::Step(kDt);
}

// Gives the name of the graphic a press at the middle of 1280 by 720 reaches, or an empty string
// when nothing is hit.
std::string Hit() {
  qv::Graphic* g = qv::EventSystem::RaycastAll(qv::Vector2(640, 360));
  return g ? g->gameObject().name() : "";
}

}  // namespace

TEST(Transition, WithoutAManagerTheSceneChangesAtOnceUnfaded) {
  Register(false);
  TransitionManager::DoScene("Scenes/To", SceneTable::Black);
  qv::Engine::Step(kDt);
  EXPECT_EQ(qv::SceneManager::GetActiveScene().name(), "Scenes/To");
  EXPECT_EQ(Hit(), "Button");
}

// The fade runs on real time: a stopped game clock (a paused play) must not stall it.
TEST(Transition, FadesInHoldsTheLoadFadesOutAndLeavesTheOverlayDownAndInert) {
  Register(true);
  ASSERT_NE(TransitionManager::Instance(), nullptr);
  TransitionManager* tm = TransitionManager::Instance();
  qv::AudioListener::SetPause(true);
  qv::Time::SetTimeScale(0);
  const double start = qv::Time::unscaledTimeAsDouble();
  // The 0.25 is the hold between two fades of 0.5 s each: the load is due at 0.5 + 0.25 = 0.75 s
  // and the overlay goes down at 0.75 + 0.5 = 1.25 s.
  TransitionManager::DoScene("Scenes/To", SceneTable::White, 0.25f, 0.5f, 0.5f);
  ASSERT_TRUE(tm->canvas->gameObject().activeSelf());

  // -1 means not seen yet, so each value keeps the first frame on which its condition held.
  double switched = -1, down = -1, midAlpha = -1;
  std::string hitWhileUp;
  for (int frame = 0; frame < 300 && down < 0; ++frame) {
    qv::Engine::Step(kDt);
    const double t = qv::Time::unscaledTimeAsDouble() - start;
    if (switched < 0 && qv::SceneManager::GetActiveScene().name() == "Scenes/To") switched = t;
    if (midAlpha < 0 && t >= 0.25) midAlpha = tm->transitionImage[0]->color().a;
    // Between the end of the fade in at 0.5 s and the load at 0.75 s, so the old scene's button is
    // still there under the overlay.
    if (t > 0.6 && t < 0.7) hitWhileUp = Hit();
    if (down < 0 && !tm->canvas->gameObject().activeSelf()) down = t;
  }
  // The time scale is global and would stay stopped for later tests in the process.
  qv::Time::SetTimeScale(1);
  EXPECT_NEAR(midAlpha, 0.5, 0.1);  // half way through a sine in-out
  EXPECT_NE(hitWhileUp, "Button");  // the curtain takes the press
  EXPECT_GE(switched, 0.75);
  // Work lands on whole frames, so the load may come up to four frames late, at about 0.82 s.
  EXPECT_LE(switched, 0.75 + 4 * kDt);
  EXPECT_GE(down, 1.25);
  EXPECT_LE(down, 1.25 + 6 * kDt);
  EXPECT_FALSE(tm->running());
  EXPECT_FALSE(qv::AudioListener::pause());
  for (const auto& image : tm->transitionImage) {
    EXPECT_EQ(image->color().r, 1.0f);
    EXPECT_EQ(image->color().a, 0.0f);
    EXPECT_FALSE(image->raycastTarget());
  }
  EXPECT_EQ(Hit(), "Button");
  EXPECT_EQ(TransitionManager::Instance(), tm);  // the same overlay, carried over
}

TEST(Transition, ANameNoSceneAnswersToLiftsTheCurtainWhereThePlayerWas) {
  Register(true);
  TransitionManager* tm = TransitionManager::Instance();
  TransitionManager::DoScene(TransitionManager::SceneToDo(), SceneTable::Black);
  // Two seconds of frames, which must cover the whole transition at its default timings.
  for (int frame = 0; frame < 120; ++frame) qv::Engine::Step(kDt);
  EXPECT_EQ(qv::SceneManager::GetActiveScene().name(), "Scenes/From");
  EXPECT_FALSE(tm->canvas->gameObject().activeSelf());
  EXPECT_EQ(Hit(), "Button");
}
