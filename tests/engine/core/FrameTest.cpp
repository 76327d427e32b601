/*
 * Steps the engine by hand and checks the order of work within a frame, the number of fixed steps,
 * the clock values and the frame hooks. Hooks, a behaviour, a routine and a tween append to one
 * shared list, so a single comparison covers the order across them. Engine::Step takes the frame's
 * length in seconds, which makes the timing repeatable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace qv;

namespace {
std::vector<std::string> g_order;

struct Stepper : Behaviour {
  int fixed = 0;
  void FixedUpdate() override {
    ++fixed;
    // Logged for the first fixed step alone, so the list stays comparable however many follow.
    if (fixed == 1) g_order.push_back("FixedUpdate");
    // Inside a fixed step deltaTime reads the fixed step of 0.02, even when the frame itself is
    // 1/60 long.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  }
  void Update() override { g_order.push_back("Update"); }
  void LateUpdate() override { g_order.push_back("LateUpdate"); }
  void OnDestroy() override { g_order.push_back("OnDestroy"); }
};
}  // namespace

TEST(Frame, StepsRunInOrder) {
  FrameHooks::Add(FramePhase::BeginFrame, [] { g_order.push_back("BeginFrame"); });
  FrameHooks::Add(FramePhase::Render, [] { g_order.push_back("Render"); });
  FrameHooks::Add(FramePhase::EndFrame, [] { g_order.push_back("EndFrame"); });
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  // The closure is a temporary that dies with this statement while the coroutine lives on, so it
  // captures nothing and uses the global list.
  s->StartRoutine([]() -> Routine {
    co_await WaitForNextFrame{};  // frame 1
    co_await WaitForNextFrame{};  // frame 2, the one we look at
    g_order.push_back("routine");
    co_await WaitForEndOfFrame{};
    g_order.push_back("end of frame");
  }());
  float tweened = 0.0f;
  Tween::To<float>(
      nullptr, [&] { return tweened; },
      [&](float v) {
        tweened = v;
        g_order.push_back("tween");
      },
      1.0f, 10.0f);
  Engine::Step(0.02);
  g_order.clear();
  // Requested before the frame under test: the object still runs the whole of it, and OnDestroy
  // comes after the end-of-frame routine.
  Object::Destroy(&s->gameObject());
  Engine::Step(0.02);
  EXPECT_EQ(g_order, (std::vector<std::string>{"BeginFrame", "FixedUpdate", "Update", "routine",
                                               "tween", "LateUpdate", "Render", "end of frame",
                                               "OnDestroy", "EndFrame"}));
}

TEST(Frame, FixedStepsFollowGameTime) {
  struct Case {
    double delta;
    int frames;
    int totalSteps;  // floor(frames * delta / 0.02)
    int seen;        // the behaviour starts in frame 1, after that frame's fixed steps
  };
  // With 0.1 s frames each holds five fixed steps: ten frames give 50, and the behaviour misses
  // the first five, leaving 45. At 1/60 the first frame is too short for a step, so nothing is
  // missed.
  const Case cases[] = {{1.0 / 60, 60, 50, 50},
                        {1.0 / 60, 3, 2, 2},
                        {0.1, 10, 50, 45},
                        {0.005, 8, 2, 2},
                        {0.02, 7, 7, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    Engine::Reset();
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    for (int i = 0; i < c.frames; ++i) Engine::Step(c.delta);
    EXPECT_NEAR(Time::fixedTime(), c.totalSteps * 0.02f, 1e-5f);
    EXPECT_EQ(s->fixed, c.seen);
  }
}

TEST(Frame, TimeValues) {
  Time::SetTimeScale(0.5f);
  // Thirty frames of 1/60 make 0.5 s of unscaled time, and half that in game time at scale 0.5.
  for (int i = 0; i < 30; ++i) Engine::Step(1.0 / 60);
  EXPECT_EQ(Time::frameCount(), 30);
  EXPECT_NEAR(Time::unscaledTime(), 0.5f, 1e-6f);
  EXPECT_NEAR(Time::time(), 0.25f, 1e-6f);
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 120, 1e-7f);
  EXPECT_NEAR(Time::smoothDeltaTime(), 1.0f / 120, 1e-6f);
  // A long hitch is capped so it does not flood the fixed steps.
  Engine::Step(5.0);
  EXPECT_NEAR(Time::unscaledDeltaTime(), Time::maximumDeltaTime(), 1e-6f);
}

TEST(FrameHooks, RemovedHooksStopAndHooksMayAddHooks) {
  int a = 0, b = 0;
  // Declared before the hook is added because the lambda captures it by reference and reads it
  // when it runs, after Add has returned the id.
  int idA = 0;
  idA = FrameHooks::Add(FramePhase::Render, [&] {
    ++a;
    FrameHooks::Remove(idA);
    FrameHooks::Add(FramePhase::Render, [&] { ++b; });
  });
  FrameHooks::Run(FramePhase::Render);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);  // added during the pass: runs from the next one
  FrameHooks::Run(FramePhase::Render);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}
