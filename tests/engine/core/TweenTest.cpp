/*
 * Drives tweens through Engine::Step with fixed time steps and checks when they start, move,
 * complete and stop. A tween reads its start value through a getter and writes through a setter,
 * here lambdas over local variables, so those locals must outlive the steps that advance it. The
 * cases also cover the order within a frame, where behaviours update before tweens advance, and
 * the ways a tween ends: by reaching its target, by Kill or with its owner.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace qv;

namespace {
constexpr double kDt = 1.0 / 60.0;
}

TEST(Tween, HitsTheTargetExactlyAtTheDurationAlongItsEase) {
  const Ease eases[] = {Ease::Linear,  Ease::InQuad,    Ease::OutCubic,  Ease::InOutSine,
                        Ease::OutBack, Ease::OutBounce, Ease::InOutExpo, Ease::OutElastic};
  for (Ease ease : eases) {
    SCOPED_TRACE(static_cast<int>(ease));
    // Each ease starts from a fresh engine, so no tween or elapsed time carries over from the one
    // before.
    Engine::Reset();
    float value = 2.0f;
    int completed = 0;
    Tween::To<float>(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f)
        .SetEase(ease)
        .OnComplete([&] { ++completed; });
    // Frames 1 to 29 stay short of the end, since 29 / 60 is about 0.483 s of 0.5 s; frame 30 is
    // checked separately below.
    for (int k = 1; k < 30; ++k) {
      Engine::Step(kDt);
      // The start is 2 and the distance 10 - 2 = 8, so halfway through, at k = 15, Linear gives 6.
      const float expected = 2.0f + 8.0f * EaseValue(ease, static_cast<float>(k * kDt / 0.5));
      ASSERT_NEAR(value, expected, 1e-5f) << "after " << k << " frames";
    }
    EXPECT_EQ(completed, 0);
    Engine::Step(kDt);  // 30 frames = 0.5 s
    // Compared exactly, unlike the frames before: the last write must be the target itself, not a
    // rounded result of the ease.
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    Engine::Step(kDt);
    EXPECT_EQ(completed, 1);
  }
}

TEST(Tween, DelayPostponesTheStartAndReadsTheValueWhenItBegins) {
  Vector3 v(0, 0, 0);
  Tween::To<Vector3>(
      nullptr, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(1, 2, 3), 0.2f)
      .SetEase(Ease::Linear)
      .SetDelay(0.1f);
  Engine::Step(0.05);
  EXPECT_EQ(v, Vector3(0, 0, 0));
  v = Vector3(1, 0, 0);  // moved by someone else before the tween starts
  Engine::Step(0.05);    // delay reached: starts from (1, 0, 0)
  Engine::Step(0.1);     // half way
  // Half of the way from (1, 0, 0) to (1, 2, 3) is (1, 1, 1.5). Had the start been read at
  // creation, x would be 0.5.
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 1.5f, 1e-6f);
  Engine::Step(0.1);
  EXPECT_EQ(v, Vector3(1, 2, 3));
}

TEST(Tween, MadeDuringAFrameFirstMovesInTheNextOne) {
  struct Maker : Behaviour {
    float* value = nullptr;
    void Update() override {
      // Update runs every frame, so the frame count keeps this to a single tween, made in the
      // second Step.
      if (Time::frameCount() != 2) return;
      Tween::To<float>(
          nullptr, [v = value] { return *v; }, [v = value](float x) { *v = x; }, 1.0f, 0.1f)
          .SetEase(Ease::Linear);
    }
  };
  float value = 0.0f;
  GameObject::Create("maker")->AddComponent<Maker>()->value = &value;
  Engine::Step(0.05);
  Engine::Step(0.05);  // made in this frame's Update, after which tweens advance: not yet
  EXPECT_EQ(value, 0.0f);
  Engine::Step(0.05);
  // One step of 0.05 s out of 0.1 s is half the way.
  EXPECT_NEAR(value, 0.5f, 1e-6f);
  Engine::Step(0.05);
  EXPECT_EQ(value, 1.0f);
}

TEST(Tween, DroppedWhenItsOwnerIsDestroyed) {
  GameObject* owner = GameObject::Create("owner");
  float value = 0.0f;
  int completed = 0;
  TweenHandle h = Tween::To<float>(
                      owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                      .OnComplete([&] { ++completed; });
  Engine::Step(0.1);
  Engine::Step(0.1);
  const float before = value;
  EXPECT_GT(before, 0.0f);
  Object::Destroy(owner);
  // Destroy takes effect after this step, so the value may still change here and is sampled again
  // afterwards.
  Engine::Step(0.1);  // still alive this frame
  const float atDeath = value;
  // Two more seconds exceed the 1 s duration, so a tween that had survived would show up as a
  // changed value or a completion.
  for (int i = 0; i < 20; ++i) Engine::Step(0.1);
  EXPECT_EQ(value, atDeath);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(h.IsActive());
}

TEST(Tween, KillStopsOrCompletes) {
  struct Case {
    bool complete;
    float expectedValue;
    int expectedCompletions;
  };
  // Killing without completing freezes the value wherever it was, so that case is compared with
  // mid and its -1 goes unused. Killing with completion jumps to 5 and calls OnComplete once.
  for (const Case c : {Case{false, -1.0f, 0}, Case{true, 5.0f, 1}}) {
    SCOPED_TRACE(c.complete);
    Engine::Reset();
    float value = 0.0f;
    int completed = 0;
    TweenHandle h = Tween::To<float>(
                        nullptr, [&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0f)
                        .OnComplete([&] { ++completed; });
    Engine::Step(0.1);
    Engine::Step(0.1);
    const float mid = value;
    h.Kill(c.complete);
    EXPECT_FALSE(h.IsActive());
    for (int i = 0; i < 20; ++i) Engine::Step(0.1);
    EXPECT_EQ(value, c.complete ? c.expectedValue : mid);
    EXPECT_EQ(completed, c.expectedCompletions);
  }
}

TEST(Tween, ACompletionMayStartTheNextTween) {
  float value = 0.0f;
  auto set = [&](float v) { value = v; };
  auto get = [&] { return value; };
  Tween::To<float>(nullptr, get, set, 1.0f, 0.1f).OnComplete([&] {
    Tween::To<float>(nullptr, get, set, 3.0f, 0.1f).SetEase(Ease::Linear);
  });
  // Two steps of 0.05 s finish the first tween and the other two the second, which is created from
  // inside the first one's callback.
  for (int i = 0; i < 4; ++i) Engine::Step(0.05);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(Tween::activeCount(), 0);
}
