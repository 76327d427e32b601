/*
 * Checks the tween shortcuts by starting them on real components, stepping the engine's clock by
 * hand and reading the components back. A shortcut returns a handle that takes the ease and the
 * completion callback and tells whether the tween is still active. Nothing moves until frames are
 * run, so a test sets its starting values first and then calls RunFor. Destroyed and missing
 * targets are covered too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/util/TweenHelper.h"

using QV::Utils::TweenHelper;

namespace {

// Runs frames of 0.1 s for `seconds` of game time.
void RunFor(double seconds) {
  // The small margin absorbs rounding: ten additions of 0.1 give slightly less than 1.0, so
  // without it RunFor(1.0) would run an eleventh frame.
  for (double t = 0; t < seconds - 1e-9; t += 0.1) qv::Engine::Step(0.1);
}

}  // namespace

TEST(TweenHelper, EachShortcutReachesItsTargetAlongTheCallersEase) {
  qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>("card");
  auto* image = go->AddComponent<qv::Image>();
  auto* group = go->AddComponent<qv::CanvasGroup>();
  auto* source = go->AddComponent<qv::AudioSource>();
  // The cast holds because the object was created with a RectTransform as its transform.
  auto* rect = static_cast<qv::RectTransform*>(&go->transform());
  image->SetColor(qv::Color(1.0f, 0.5f, 0.25f, 1.0f));
  image->SetFillAmount(1.0f);
  rect->SetSizeDelta(qv::Vector2(100, 100));
  source->SetVolume(1.0f);

  TweenHelper::DoFade(image, 0.0f, 1.0f).SetEase(qv::Ease::Linear);
  TweenHelper::DoFill(image, 0.25f, 1.0f).SetEase(qv::Ease::Linear);
  TweenHelper::DoSize(image, qv::Vector2(300, 50), 1.0f).SetEase(qv::Ease::Linear);
  TweenHelper::DoFade(group, 0.5f, 1.0f).SetEase(qv::Ease::Linear);
  int done = 0;
  TweenHelper::DoVolume(source, 0.2f, 1.0f).SetEase(qv::Ease::Linear).OnComplete([&] { ++done; });

  // Three times the tweens' length, so an overshoot or a second completion call would show in the
  // checks below.
  RunFor(3.0);
  EXPECT_EQ(image->color(), qv::Color(1.0f, 0.5f, 0.25f, 0.0f));  // the tint is kept
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 300.0f);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 50.0f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(source->volume(), 0.2f);
  EXPECT_EQ(done, 1);
}

TEST(TweenHelper, ValuesMoveBetweenStartAndTarget) {
  qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>("bar");
  auto* image = go->AddComponent<qv::Image>();
  image->SetFillAmount(0.0f);
  image->SetColor(qv::Color(0, 0, 0, 1));
  TweenHelper::DoFill(image, 1.0f, 1.0f).SetEase(qv::Ease::Linear);
  TweenHelper::DoColor(image, qv::Color(1, 1, 1, 1), 1.0f).SetEase(qv::Ease::Linear);
  // Five frames, half the duration. The checks ask for a value strictly between the ends rather
  // than an exact midpoint.
  RunFor(0.5);
  EXPECT_GT(image->fillAmount(), 0.0f);
  EXPECT_LT(image->fillAmount(), 1.0f);
  EXPECT_GT(image->color().r, 0.0f);
  EXPECT_LT(image->color().r, 1.0f);
}

TEST(TweenHelper, MaterialMainColour) {
  qv::Material material(nullptr);
  material.SetColor(TweenHelper::MainColorProperty, qv::Color(0, 0, 0, 1));
  // A material is no component, so it is passed by address and must outlive the frames run below.
  TweenHelper::DoColor(&material, qv::Color(0.5f, 1.0f, 0.0f, 1.0f), 0.5f);
  RunFor(1.0);
  EXPECT_EQ(material.GetColor(TweenHelper::MainColorProperty), qv::Color(0.5f, 1.0f, 0.0f, 1.0f));
}

TEST(TweenHelper, ATweenEndsWithItsTargetsObject) {
  qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>("gone");
  auto* image = go->AddComponent<qv::Image>();
  bool completed = false;
  qv::TweenHandle h = TweenHelper::DoFill(image, 0.0f, 1.0f).OnComplete([&] { completed = true; });
  // The tween is still unfinished here. Its end through the loss of its target must not count as
  // completion, so the callback stays silent.
  qv::Object::Destroy(go);
  RunFor(2.0);  // would write through a freed image if the tween survived
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(completed);
}

TEST(TweenHelper, MissingTargetsGiveInertHandles) {
  EXPECT_FALSE(TweenHelper::DoFill(nullptr, 1.0f, 1.0f).IsActive());
  // DoFade is overloaded on the target's type, so a bare nullptr would not say which one is meant.
  EXPECT_FALSE(TweenHelper::DoFade(static_cast<qv::CanvasGroup*>(nullptr), 1.0f, 1.0f).IsActive());
  // An image on a plain object has no rect to size.
  qv::GameObject* plain = qv::GameObject::Create("plain");
  auto* image = plain->AddComponent<qv::Image>();
  EXPECT_FALSE(TweenHelper::DoSize(image, qv::Vector2(1, 1), 1.0f).IsActive());
}
