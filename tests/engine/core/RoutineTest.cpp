/*
 * Pins down when a Routine resumes, what stops it and how far an exception spreads, by stepping
 * the engine in frames of 1/60 s. For the timing tests, Host starts its body in the Update of
 * frame 1 and keeps g_phase current, and the routine copies frame and phase into a Resumed for the
 * test to compare. Other tests call StartRoutine directly before any step and watch counters.
 * Starting runs a routine at once up to its first wait, so such a counter can move before the
 * first frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

using namespace qv;

namespace {
constexpr double kDt = 1.0 / 60.0;

// Which part of the frame we are in, so a resume can be placed exactly.
std::string g_phase;

struct Host : Behaviour {
  std::function<Routine(Host*)> body;
  RoutineHandle handle;
  // The phase is set before the body starts, and routines resume after Update, so a resume there
  // reads "after Update". The frame check makes the body start once, and a host without a body
  // starts nothing.
  void Update() override {
    g_phase = "after Update";
    if (body && Time::frameCount() == 1) handle = StartRoutine(body(this));
  }
  void LateUpdate() override { g_phase = "after LateUpdate"; }
};

struct Resumed {
  // A frame of -1 means the routine has not resumed yet; the stepping loop below relies on it.
  int frame = -1;
  std::string phase;
  bool operator==(const Resumed&) const = default;
};

// The callable is stored in the Host, which matters when it is itself a coroutine lambda with
// captures: the coroutine reads them through the closure, so the closure must outlive it.
Host* MakeHost(std::function<Routine(Host*)> body) {
  auto* h = GameObject::Create("host")->AddComponent<Host>();
  h->body = std::move(body);
  return h;
}

Routine TwoFrames() {
  co_await WaitForNextFrame{};
  co_await WaitForNextFrame{};
}

Routine ThreeFrames() {
  for (int i = 0; i < 3; ++i) co_await WaitForNextFrame{};
}
}  // namespace

TEST(Routine, EachAwaitableEndsOnTheRightFrameUnderTheVirtualClock) {
  struct Case {
    const char* name;
    float timeScale;
    std::function<Routine(Resumed*)> make;
    Resumed expected;
  };
  // All start inside the Update of frame 1 (time 1/60); frames last 1/60 s.
  const Case cases[] = {
      {"next frame",
       1.0f,
       [](Resumed* r) -> Routine {
         co_await WaitForNextFrame{};
         *r = {Time::frameCount(), g_phase};
       },
       {2, "after Update"}},
      {"end of frame: the same frame, after LateUpdate",
       1.0f,
       [](Resumed* r) -> Routine {
         co_await WaitForEndOfFrame{};
         *r = {Time::frameCount(), g_phase};
       },
       {1, "after LateUpdate"}},
      {"half a second of game time",
       1.0f,
       [](Resumed* r) -> Routine {
         // Started at 1/60 s, the wait ends at 31/60 s, which is frame 31.
         co_await WaitForSeconds(0.5f);
         *r = {Time::frameCount(), g_phase};
       },
       {31, "after Update"}},
      {"half a second of game time at half speed",
       0.5f,
       [](Resumed* r) -> Routine {
         // Each frame adds only 1/120 s of game time, so the wait runs from 1/120 to 61/120 s and
         // ends on frame 61.
         co_await WaitForSeconds(0.5f);
         *r = {Time::frameCount(), g_phase};
       },
       {61, "after Update"}},
      {"half a real second ignores the time scale",
       0.5f,
       [](Resumed* r) -> Routine {
         // Real time still moves 1/60 s a frame, so 30 frames pass whatever the scale.
         co_await WaitForSecondsRealtime(0.5f);
         *r = {Time::frameCount(), g_phase};
       },
       {31, "after Update"}},
      {"zero seconds still waits a frame",
       1.0f,
       [](Resumed* r) -> Routine {
         co_await WaitForSeconds(0.0f);
         *r = {Time::frameCount(), g_phase};
       },
       {2, "after Update"}},
      {"until a predicate holds",
       1.0f,
       [](Resumed* r) -> Routine {
         co_await WaitUntil([] { return Time::frameCount() >= 4; });
         *r = {Time::frameCount(), g_phase};
       },
       {4, "after Update"}},
      {"while a predicate holds",
       1.0f,
       [](Resumed* r) -> Routine {
         // The predicate still holds on frame 5 and first fails on frame 6.
         co_await WaitWhile([] { return Time::frameCount() < 6; });
         *r = {Time::frameCount(), g_phase};
       },
       {6, "after Update"}},
      {"a nested routine",
       1.0f,
       [](Resumed* r) -> Routine {
         // The inner waits end on frames 2 and 3, and the outer routine goes on in the same step
         // as the second, not a frame later.
         co_await TwoFrames();
         *r = {Time::frameCount(), g_phase};
       },
       {3, "after Update"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the frame count back to the start; without it Host would not see frame 1 again and
    // later bodies would never start.
    Engine::Reset();
    Time::SetTimeScale(c.timeScale);
    Resumed got;
    MakeHost([&](Host*) { return c.make(&got); });
    // 80 frames leave room for the longest case, which needs 61; a routine that never resumes
    // leaves -1 and fails the check.
    for (int f = 0; f < 80 && got.frame < 0; ++f) Engine::Step(kDt);
    EXPECT_EQ(got.frame, c.expected.frame);
    EXPECT_EQ(got.phase, c.expected.phase);
  }
}

TEST(Routine, WaitingOnAnotherStartedRoutineResumesInTheStepItEnds) {
  Resumed got;
  Host* host = MakeHost(nullptr);
  host->body = [&](Host* h) -> Routine {
    RoutineHandle other = h->StartRoutine(ThreeFrames());
    co_await other;
    got = {Time::frameCount(), g_phase};
  };
  for (int f = 0; f < 10; ++f) Engine::Step(kDt);
  // The other routine starts in frame 1 and its three waits end on frames 2, 3 and 4, so the
  // waiter resumes on 4 as well.
  EXPECT_EQ(got, (Resumed{4, "after Update"}));
}

TEST(Routine, ARoutineThatNeverWaitsIsOverWhenStartReturns) {
  int ran = 0;
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  // The lambda captures nothing and takes its pointer as a parameter, which is copied into the
  // coroutine. The closure is a temporary that is gone after this statement, so a capture read
  // after a wait would dangle.
  RoutineHandle handle = h->StartRoutine([](int* r) -> Routine {
    ++*r;
    co_return;
  }(&ran));
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(handle.running());
}

namespace {
// Adds one when started and one on every later resume, and never ends by itself, so only stopping
// it freezes the number.
Routine Count(int* n) {
  for (;;) {
    ++*n;
    co_await WaitForNextFrame{};
  }
}
}  // namespace

TEST(Routine, StoppedByHandleByDeactivationAndByDestruction) {
  struct Case {
    const char* name;
    std::function<void(Host*, RoutineHandle)> stop;
    bool stopsRoutines;
  };
  const Case cases[] = {
      {"handle", [](Host* h, RoutineHandle r) { h->StopRoutine(r); }, true},
      {"stop all", [](Host* h, RoutineHandle) { h->StopAllRoutines(); }, true},
      {"object deactivated", [](Host* h, RoutineHandle) { h->gameObject().SetActive(false); },
       true},
      {"parent deactivated",
       [](Host* h, RoutineHandle) { h->transform().parent()->gameObject().SetActive(false); },
       true},
      {"object destroyed", [](Host* h, RoutineHandle) { Object::Destroy(&h->gameObject()); }, true},
      {"behaviour only disabled: routines keep going",
       [](Host* h, RoutineHandle) { h->SetEnabled(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    GameObject* parent = GameObject::Create("parent");
    Host* h = GameObject::Create("h", &parent->transform())->AddComponent<Host>();
    int n = 0;
    RoutineHandle r = h->StartRoutine(Count(&n));
    Engine::Step(kDt);
    // One from the start and one from the first frame.
    ASSERT_EQ(n, 2);
    c.stop(h, r);
    Engine::Step(
        kDt);  // destruction lands at the end of this frame, after the routine ran once more
    // Read only after that extra frame, so the destroyed object's last run is not mistaken for a
    // routine that kept going.
    const int after = n;
    Engine::Step(kDt);
    Engine::Step(kDt);
    if (c.stopsRoutines) {
      EXPECT_EQ(n, after);
      EXPECT_FALSE(r.running());
    } else {
      // Disabling leaves the routine running: 3 after the previous step, then 5 after two more.
      EXPECT_EQ(n, after + 2);
    }
  }
}

TEST(Routine, CannotStartOnAnInactiveObject) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  h->gameObject().SetActive(false);
  int n = 0;
  // Count(&n) only creates the routine; its body first runs inside StartRoutine. On an inactive
  // object it never runs, so n stays 0 and the returned handle is not running.
  EXPECT_FALSE(h->StartRoutine(Count(&n)).running());
  EXPECT_EQ(n, 0);
}

TEST(Routine, ARoutineMayDeactivateItsOwnObject) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  int after = 0;
  h->StartRoutine([](Host* self, int* a) -> Routine {
    co_await WaitForNextFrame{};
    self->gameObject().SetActive(
        false);  // stops this very routine; it must end cleanly at its next wait
    ++*a;
    co_await WaitForNextFrame{};
    ++*a;
  }(h, &after));
  for (int i = 0; i < 4; ++i) Engine::Step(kDt);
  // The first increment runs although the object is already inactive, since stopping takes effect
  // at the next wait; the second is never reached.
  EXPECT_EQ(after, 1);
}

TEST(Routine, AnExceptionEndsOnlyThatRoutine) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  int n = 0;
  h->StartRoutine(Count(&n));
  RoutineHandle bad = h->StartRoutine([]() -> Routine {
    co_await WaitForNextFrame{};
    throw std::runtime_error("chart data broken");
  }());
  Engine::Step(kDt);
  Engine::Step(kDt);
  EXPECT_FALSE(bad.running());
  // The throw comes in the first step, yet the counter goes on: 1 at the start, then 2 and 3.
  EXPECT_EQ(n, 3);
}

TEST(Routine, StoppingWhileInsideANestedRoutineEndsBoth) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  int inner = 0, outerAfter = 0;
  RoutineHandle r = h->StartRoutine([](int* in, int* after) -> Routine {
    co_await Count(in);  // never ends on its own
    ++*after;
  }(&inner, &outerAfter));
  Engine::Step(kDt);
  Engine::Step(kDt);
  ASSERT_EQ(inner, 3);
  // The handle belongs to the outer routine, yet stopping it also ends the inner Count it is
  // waiting on.
  h->StopRoutine(r);
  for (int i = 0; i < 3; ++i) Engine::Step(kDt);
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(outerAfter, 0);
  EXPECT_FALSE(r.running());
}

TEST(Routine, AnExceptionInANestedRoutineEndsTheWholeRoutine) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  int after = 0;
  RoutineHandle r = h->StartRoutine([](int* a) -> Routine {
    // The inner routine throws on its first resume. The outer one does not catch it, so it ends
    // too and its increment is skipped, while Engine::Step returns normally.
    co_await []() -> Routine {
      co_await WaitForNextFrame{};
      throw std::runtime_error("bad");
    }();
    ++*a;
  }(&after));
  for (int i = 0; i < 3; ++i) Engine::Step(kDt);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(r.running());
}

// g++ 12 frees a closure written inside a co_await expression twice, so a
// predicate that owns memory is refused there and must be a named variable.
TEST(Routine, PredicatesThatOwnMemoryAreRefusedInPlaceAndWorkWhenNamed) {
  // This closure holds a string of its own, while the next one holds only a reference and so has
  // nothing to free.
  auto owning = [text = std::string(64, 'x')] { return text.empty(); };
  auto borrowing = [&owning] { return owning(); };
  static_assert(!std::is_constructible_v<WaitUntil, decltype(owning)>);
  static_assert(!std::is_constructible_v<WaitWhile, std::function<bool()>>);
  // A named predicate is passed as an lvalue, which is accepted even though it owns memory.
  static_assert(std::is_constructible_v<WaitUntil, decltype(owning)&>);
  static_assert(std::is_constructible_v<WaitWhile, decltype(borrowing)>);

  int resumed = 0;
  Host* host = MakeHost([&](Host*) -> Routine {
    // The inner lambda captures nothing and gets the counter as a pointer, so the coroutine does
    // not depend on a closure that dies when this return completes.
    return [](int* resumed) -> Routine {
      // The text is never empty, so the predicate stays false and the routine is sure to be
      // suspended when it is stopped.
      std::function<bool()> never = [text = std::string(64, 'y')] { return text.empty(); };
      co_await WaitUntil(never);
      ++*resumed;
    }(&resumed);
  });
  for (int i = 0; i < 3; ++i) Engine::Step(kDt);
  ASSERT_TRUE(host->handle.running());
  // Stopped while suspended: the named predicate is freed exactly once (the sanitizer build
  // checks).
  host->StopRoutine(host->handle);
  EXPECT_FALSE(host->handle.running());
  Engine::Step(kDt);
  EXPECT_EQ(resumed, 0);
}
