/*
 * Tests what a Ref reports over its target's life. Object::Destroy only marks the target, which
 * stays reachable for the rest of the frame; the next Engine::Step runs that frame and removes it
 * at the end, after which the Ref reads as null. Each test therefore calls Destroy, then steps,
 * and looks on one or both sides of the step.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

using namespace qv;

namespace {
constexpr double kDt = 1.0 / 60.0;

// Checks the Ref during the rest of the frame in which Destroy was called.
struct LateChecker : Behaviour {
  Ref<GameObject> target;
  bool sawPresentInLateUpdate = false;
  void LateUpdate() override { sawPresentInLateUpdate = static_cast<bool>(target); }
};
}  // namespace

TEST(Ref, DestroyedTargetReadsPresentUntilTheEndOfTheFrameThenAbsent) {
  struct Case {
    const char* name;
    bool destroyParent;   // destroy the parent instead of the object itself
    bool refToComponent;  // hold the Recorder rather than the object
  };
  const Case cases[] = {
      {"object", false, false},
      {"component of a destroyed object", false, true},
      {"child of a destroyed parent", true, false},
      {"component of a child of a destroyed parent", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    GameObject* parent = GameObject::Create("parent");
    GameObject* obj = MakeRecorded("obj", &parent->transform());
    Ref<GameObject> goRef(obj);
    Ref<Recorder> compRef(obj->GetComponent<Recorder>());
    // The checker is a root of its own, so destroying either the object or its parent leaves it
    // alive to report.
    auto* checker = GameObject::Create("checker")->AddComponent<LateChecker>();
    checker->target = obj;
    // One full frame first, so that Destroy acts on objects that are already running.
    Engine::Step(kDt);

    Object::Destroy(c.destroyParent ? parent : obj);
    EXPECT_TRUE(c.refToComponent ? static_cast<bool>(compRef) : static_cast<bool>(goRef));
    Engine::Step(kDt);
    // LateUpdate ran inside the step that removed the target, so this shows removal comes after
    // LateUpdate.
    EXPECT_TRUE(checker->sawPresentInLateUpdate);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(goRef.get(), nullptr);
    EXPECT_TRUE(goRef == nullptr);
  }
}

TEST(Ref, ReusedSlotsDoNotReviveOldRefs) {
  Ref<GameObject> old(GameObject::Create("first"));
  Object::Destroy(old.get());
  Engine::Step(kDt);
  // The freed slot is handed to new objects; the old Ref must not see them.
  for (int i = 0; i < 8; ++i) GameObject::Create("new");
  EXPECT_FALSE(old);
}

TEST(Ref, ConvertsToBaseAndChecksDowncasts) {
  GameObject* go = MakeRecorded("r");
  Ref<Recorder> rec(go->GetComponent<Recorder>());
  Ref<Behaviour> asBase = rec;
  Ref<Component> transformRef(&go->transform());
  EXPECT_EQ(asBase.get(), rec.get());
  EXPECT_EQ(asBase.As<Recorder>().get(), rec.get());
  // The Ref points at a Transform, so the failed downcast gives an empty Ref rather than a wrongly
  // typed pointer.
  EXPECT_FALSE(transformRef.As<Recorder>());
  EXPECT_FALSE(Ref<GameObject>());
}

TEST(Ref, DestroyingTwiceOrAfterDeathIsHarmless) {
  GameObject* go = MakeRecorded("twice");
  Ref<GameObject> ref(go);
  // Destroyed before its first frame, the object still gets Start, Update and LateUpdate in the
  // step below.
  Object::Destroy(go);
  Object::Destroy(go);
  Engine::Step(kDt);
  // One OnDisable and one OnDestroy, however often Destroy was called.
  EXPECT_EQ(TakeLog(), (Log{"twice:Awake", "twice:OnEnable", "twice:Start", "twice:Update",
                            "twice:LateUpdate", "twice:OnDisable", "twice:OnDestroy"}));
  Object::Destroy(ref.get());  // null now
  Engine::Step(kDt);
  EXPECT_FALSE(ref);
}

TEST(Ref, DelayedDestroyWaitsForGameTime) {
  Ref<GameObject> ref(GameObject::Create("fx"));
  Object::Destroy(ref.get(), 0.5f);
  int frames = 0;
  // The limit of 100 frames keeps the loop from running forever if the object is never removed.
  while (ref && frames < 100) {
    Engine::Step(0.1);
    ++frames;
  }
  // Steps of 0.1 s reach the 0.5 s delay on the fifth, and the object goes at the end of that same
  // frame.
  EXPECT_EQ(frames, 5);
}

TEST(Ref, TransformCannotBeDestroyedAlone) {
  GameObject* go = GameObject::Create("keep");
  Ref<GameObject> ref(go);
  // The call is ignored: neither the Transform nor its object goes away.
  Object::Destroy(&go->transform());
  Engine::Step(kDt);
  EXPECT_TRUE(ref);
  EXPECT_NE(ref->GetComponent<Transform>(), nullptr);
}

TEST(Ref, ADestroyedComponentIsStillFoundUntilTheEndOfTheFrame) {
  GameObject* go = MakeRecorded("c");
  Object::Destroy(go->GetComponent<Recorder>());
  EXPECT_NE(go->GetComponent<Recorder>(), nullptr);
  Engine::Step(kDt);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go->componentCount(), 1u);  // the Transform stays
}
