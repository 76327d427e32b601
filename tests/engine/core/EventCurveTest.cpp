/*
 * Checks the engine's multicast events and its keyframed animation curves. The event tests add,
 * remove and invoke callbacks, with emphasis on what counts as the same callback, on changes to
 * the list while Invoke is walking it, and on listeners whose object has been destroyed. The curve
 * tests compare evaluated values with hand-worked Hermite results and check that keys stay ordered
 * by time with no two at the same moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

using namespace qv;

namespace {
struct Listener {
  std::string got;
  void OnText(const std::string& s) { got += s; }
  void Other(const std::string& s) { got += "other:" + s; }
};

struct SelfRemover {
  Event<int>* event = nullptr;
  int calls = 0;
  void Hit(int) {
    ++calls;
    // Removes the callback that is running at this moment, so Invoke has to survive its own list
    // changing.
    event->Remove(this, &SelfRemover::Hit);
  }
};

struct Judge : Behaviour {
  // Static, so the count can still be read after the component has been freed.
  static inline int total = 0;
  void OnHit(int n) { total += n; }
};
}  // namespace

TEST(Event, MemberCallbacksCompareByObjectAndMethod) {
  Event<const std::string&> e;
  Listener a, b;
  e.Add(&a, &Listener::OnText);
  e.Add(&b, &Listener::OnText);
  e.Add(&a, &Listener::Other);
  EXPECT_FALSE(e.Remove(&b, &Listener::Other));  // same object, other method: not a match
  EXPECT_TRUE(e.Remove(&a, &Listener::OnText));  // a fresh (a, OnText) finds the stored one
  e.Invoke("x");
  EXPECT_EQ(a.got, "other:x");
  EXPECT_EQ(b.got, "x");
  EXPECT_EQ(e.count(), 2u);
}

TEST(Event, StringsReachEveryListenerIntact) {
  // The argument is passed by value: moving it into the first callback would leave the second with
  // an emptied string.
  Event<std::string> e;
  std::string first, second;
  e += [&](std::string s) { first = s; };
  e += [&](std::string s) { second = s; };
  e.Invoke("a long enough string to live on the heap");
  EXPECT_EQ(first, second);
  EXPECT_EQ(second, "a long enough string to live on the heap");
}

TEST(Event, ListenersChangedDuringInvoke) {
  Event<int> e;
  SelfRemover r;
  r.event = &e;
  e.Add(&r, &SelfRemover::Hit);
  int added = 0;
  // Each Invoke adds one more inner listener. The second Invoke runs the one added by the first
  // and adds another that has not run yet, so added ends at 1.
  e += [&](int) { e += [&](int) { ++added; }; };
  e.Invoke(1);
  EXPECT_EQ(added, 0);  // added during the call: waits for the next
  e.Invoke(1);
  EXPECT_EQ(r.calls, 1);  // removed itself
  EXPECT_EQ(added, 1);
}

TEST(Event, LambdaCallbacksEqualOnlyTheirCopies) {
  Event<int> e;
  int n = 0;
  Callback<int> cb([&](int v) { n += v; });
  e += cb;
  // Written the same, but every lambda expression has its own type and identity, so this one
  // matches nothing stored.
  EXPECT_FALSE(e.Remove(Callback<int>([&](int v) { n += v; })));
  e.Invoke(2);
  EXPECT_TRUE(e.Remove(cb));
  e.Invoke(2);
  EXPECT_EQ(n, 2);
}

TEST(Event, ADestroyedBehaviourIsNotCalled) {
  Event<int> e;
  auto* judge = GameObject::Create("judge")->AddComponent<Judge>();
  e.Add(judge, &Judge::OnHit);
  e.Invoke(1);
  EXPECT_EQ(Judge::total, 1);
  Object::Destroy(&judge->gameObject());
  e.Invoke(1);  // still alive for the rest of the frame
  EXPECT_EQ(Judge::total, 2);
  Engine::Step(1.0 / 60);
  e.Invoke(1);  // freed now: calling through would reach freed memory
  EXPECT_EQ(Judge::total, 2);
}

TEST(AnimationCurve, HermiteBetweenKeysClampedOutside) {
  // Linear tangents reproduce a straight line; zero tangents give smoothstep.
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  const AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // The third Keyframe argument is the incoming tangent and the fourth the outgoing one: this
  // segment uses 2 from the first key and -1 from the second.
  const AnimationCurve custom(
      {Keyframe(0.0f, 1.0f, 0.0f, 2.0f), Keyframe(1.0f, 3.0f, -1.0f, 0.0f)});
  struct Case {
    const AnimationCurve* curve;
    float t, expected;
  };
  // The smooth curve follows 3s^2 - 2s^3; at 0.25 that is 0.1875 - 0.03125 = 0.15625. Times
  // outside the keys take the nearest end value.
  const Case cases[] = {
      {&line, -1.0f, 0.0f},
      {&line, 0.5f, 1.0f},
      {&line, 1.5f, 3.0f},
      {&line, 9.0f, 4.0f},
      {&smooth, 0.25f, 0.15625f},
      {&smooth, 0.5f, 0.5f},
      {&smooth, 0.75f, 0.84375f},
      // h00*1 + h10*2 + h01*3 + h11*(-1) at s = 0.5: 0.5 + 0.25 + 1.5 + 0.125
      {&custom, 0.5f, 2.375f},
      {&custom, 1.0f, 3.0f},
      {&custom, 5.0f, 3.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-6f) << "t=" << c.t;
  EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValueAndKeysStaySorted) {
  const float inf = std::numeric_limits<float>::infinity();
  // The infinite outgoing tangent turns the segment into a step: 1 is held right up to the second
  // key, which then takes over.
  AnimationCurve step({Keyframe(0.0f, 1.0f, 0.0f, inf), Keyframe(1.0f, 5.0f)});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  AnimationCurve c;
  c.AddKey(2.0f, 20.0f);
  c.AddKey(0.0f, 0.0f);
  // Returns the index where the key was placed: time 1 goes between 0 and 2, although it was added
  // last.
  EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
  EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);  // a second key at the same time is refused
  EXPECT_EQ(c[1].value, 10.0f);
  c.MoveKey(0, Keyframe(2.0f, 7.0f));  // onto another key: the old one stays
  EXPECT_EQ(c.length(), 3);
  EXPECT_EQ(c[0].time, 0.0f);
}
