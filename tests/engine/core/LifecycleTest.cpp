/*
 * Pins down when behaviours receive their callbacks as objects are created, switched on and off,
 * re-parented in a hierarchy or destroyed. Recorders append "name:callback" to a shared log; a
 * test acts, steps the engine and compares what TakeLog returns, which also empties the log for
 * the next stage. Small helper behaviours make changes from inside the Update pass, where the
 * order rules are strictest. Later tests cover object lookup and a callback that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string_view>

#include "Recorder.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

using namespace qv;

namespace {
constexpr double kDt = 1.0 / 60.0;

struct LifecycleCase {
  const char* name;
  std::function<void()> act;  // run between two frames, after a warm-up frame
  Log expected;               // callbacks logged by `act` and the frame that follows
};

// Frame callbacks are noise for these cases; keep only the transitions.
Log Transitions(const Log& l) {
  Log out;
  // Start is kept, so a behaviour that was started a second time would show up.
  for (const auto& s : l)
    if (s.find(":Update") == std::string::npos && s.find(":LateUpdate") == std::string::npos)
      out.push_back(s);
  return out;
}
}  // namespace

TEST(Lifecycle, CreationRunsAwakeAndOnEnableAtOnceThenStartBeforeTheFirstUpdate) {
  MakeRecorded("a");
  EXPECT_EQ(TakeLog(), (Log{"a:Awake", "a:OnEnable"}));
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"a:Start", "a:Update", "a:LateUpdate"}));
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, TransitionsTable) {
  const LifecycleCase cases[] = {
      {"deactivate parent: children go quiet first",
       [] { GameObject::Find("p")->SetActive(false); },
       {"c:OnDisable", "p:OnDisable"}},
      {"destroy parent: children first, OnDisable then OnDestroy, at the end of the frame",
       [] { Object::Destroy(GameObject::Find("p")); },
       {"c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"}},
      {"destroy a component only",
       [] { Object::Destroy(GameObject::Find("c")->GetComponent<Recorder>()); },
       {"c:OnDisable", "c:OnDestroy"}},
      {"disable a behaviour: OnDisable only; enabling again gives OnEnable",
       [] {
         auto* r = GameObject::Find("c")->GetComponent<Recorder>();
         r->SetEnabled(false);
         r->SetEnabled(true);
       },
       {"c:OnDisable", "c:OnEnable"}},
      {"deactivate a child under an active parent",
       [] { GameObject::Find("c")->SetActive(false); },
       {"c:OnDisable"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Each row needs a fresh scene, since the actions find their objects by the names "p" and "c".
    Engine::Reset();
    GameObject* p = MakeRecorded("p");
    MakeRecorded("c", &p->transform());
    // Gets Awake, OnEnable and Start out of the way; TakeLog then drops them so that just the
    // action's effects remain.
    Engine::Step(kDt);
    TakeLog();
    tc.act();
    // Destruction waits for the end of a frame, so the destroy rows log nothing until this step.
    Engine::Step(kDt);
    EXPECT_EQ(Transitions(TakeLog()), tc.expected);
  }
}

TEST(Lifecycle, ReactivationWakesParentsBeforeChildrenWithoutRepeatingAwakeOrStart) {
  GameObject* p = MakeRecorded("p");
  MakeRecorded("c", &p->transform());
  Engine::Step(kDt);
  p->SetActive(false);
  TakeLog();
  p->SetActive(true);
  // Parent first, the reverse of deactivation, where the child goes quiet before its parent.
  EXPECT_EQ(TakeLog(), (Log{"p:OnEnable", "c:OnEnable"}));
  Engine::Step(kDt);
  EXPECT_EQ(Transitions(TakeLog()), Log{});
}

TEST(Lifecycle, ComponentOnInactiveObjectWaitsForActivation) {
  GameObject* go = GameObject::Create("late");
  // Switched off before the component is added; otherwise Awake would run inside AddComponent.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), Log{});
  go->SetActive(true);
  EXPECT_EQ(TakeLog(), (Log{"late:Awake", "late:OnEnable"}));
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"late:Start", "late:Update", "late:LateUpdate"}));
  (void)r;
}

TEST(Lifecycle, DisabledBehaviourAwakesButStartsOnlyOnceEnabled) {
  GameObject* go = GameObject::Create("d");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  go->SetActive(true);
  // Awake needs just an active object, while OnEnable and Start also need the behaviour itself to
  // be enabled.
  EXPECT_EQ(TakeLog(), (Log{"d:Awake"}));
  Engine::Step(kDt);
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), Log{});
  r->SetEnabled(true);
  EXPECT_EQ(TakeLog(), (Log{"d:OnEnable"}));
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"d:Start", "d:Update", "d:LateUpdate"}));
}

TEST(Lifecycle, DestroyingAnObjectThatNeverWokeSkipsOnDestroy) {
  GameObject* go = GameObject::Create("asleep");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Object::Destroy(go);
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), Log{});
  // The empty log alone could mean that the object was still waiting; the count shows it is really
  // gone.
  EXPECT_EQ(Engine::gameObjectCount(), 0u);
}

namespace {
// Adds a recorder to a new object the first time it updates.
struct Spawner : Behaviour {
  void Update() override {
    if (spawned) return;
    // Set before creating the child so that later frames add nothing to the log.
    spawned = true;
    Recorder::log().push_back("spawner:Update");
    MakeRecorded("child");
    // The two markers bracket the creating call, showing that the child's Awake and OnEnable run
    // inside it.
    Recorder::log().push_back("spawner:after");
  }
  bool spawned = false;
};
}  // namespace

TEST(Lifecycle, ObjectsCreatedDuringUpdateStartAndUpdateInTheNextFrame) {
  GameObject::Create("s")->AddComponent<Spawner>();
  Engine::Step(kDt);
  // Awake and OnEnable run inside the creating call; no Start, Update or LateUpdate this frame.
  EXPECT_EQ(TakeLog(), (Log{"spawner:Update", "child:Awake", "child:OnEnable", "spawner:after"}));
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"child:Start", "child:Update", "child:LateUpdate"}));
}

TEST(Lifecycle, UpdateOrderIsCreationOrder) {
  // The names run against creation order, so sorting by name would fail the comparison.
  for (const char* n : {"3", "1", "2"}) MakeRecorded(n);
  GameObject* late = GameObject::Create("0");
  Engine::Step(kDt);
  late->AddComponent<Recorder>();
  TakeLog();
  Engine::Step(kDt);
  // The newcomer's Start comes ahead of every Update, even though its own Update is last.
  EXPECT_EQ(TakeLog(), (Log{"0:Start", "3:Update", "1:Update", "2:Update", "0:Update",
                            "3:LateUpdate", "1:LateUpdate", "2:LateUpdate", "0:LateUpdate"}));
  // Re-enabling the oldest puts it back in its creation place, not at the end.
  auto* first = GameObject::Find("3")->GetComponent<Recorder>();
  first->SetEnabled(false);
  // One whole frame passes without it, so it has truly missed its passes before coming back.
  Engine::Step(kDt);
  first->SetEnabled(true);
  TakeLog();
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"3:Update", "1:Update", "2:Update", "0:Update", "3:LateUpdate",
                            "1:LateUpdate", "2:LateUpdate", "0:LateUpdate"}));
}

namespace {
// Turns its neighbour off and on again from inside the Update pass.
struct Toggler : Behaviour {
  // Must be set before the first step, because Update uses it without a null check.
  Behaviour* other = nullptr;
  void Update() override {
    Recorder::log().push_back("toggler:Update");
    other->SetEnabled(false);
    other->SetEnabled(true);
  }
};
}  // namespace

TEST(Lifecycle, ABehaviourReEnabledDuringThePassRejoinsFromTheNextPass) {
  // Created first so that it updates first: the recorder is toggled before its own turn and still
  // has to sit out this pass.
  auto* t = GameObject::Create("t")->AddComponent<Toggler>();
  t->other = MakeRecorded("r")->GetComponent<Recorder>();
  Engine::Step(kDt);
  TakeLog();
  Engine::Step(kDt);
  // Disabled and enabled again inside the Update pass: no Update this pass, LateUpdate as usual.
  EXPECT_EQ(TakeLog(), (Log{"toggler:Update", "r:OnDisable", "r:OnEnable", "r:LateUpdate"}));
}

namespace {
// Switches others on from inside the Update pass, in the order it is given.
struct Waker : Behaviour {
  std::vector<Behaviour*> wake;
  void Update() override {
    for (Behaviour* b : wake) b->SetEnabled(true);
    // Emptied after use, so the following frame shows the settled order with no further switching.
    wake.clear();
  }
};
}  // namespace

TEST(Lifecycle, BehavioursSwitchedOnDuringAPassInAnyOrderRunInCreationOrderFromTheNext) {
  auto* waker = GameObject::Create("waker")->AddComponent<Waker>();
  std::vector<Recorder*> r;
  for (const char* n : {"1", "2", "3", "4", "5"})
    r.push_back(MakeRecorded(n)->GetComponent<Recorder>());
  Engine::Step(kDt);
  // Indexes start at 0, so these are the recorders named 2, 3 and 5.
  for (int i : {1, 2, 4}) r[static_cast<size_t>(i)]->SetEnabled(false);
  Engine::Step(kDt);
  // Deliberately out of creation order: OnEnable follows this order, 5, 2, 3, while LateUpdate in
  // the same frame already runs 1 to 5.
  waker->wake = {r[4], r[1], r[2]};
  TakeLog();
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(),
            (Log{"5:OnEnable", "2:OnEnable", "3:OnEnable", "1:Update", "4:Update", "1:LateUpdate",
                 "2:LateUpdate", "3:LateUpdate", "4:LateUpdate", "5:LateUpdate"}))
      << "switched on inside the pass, they join it from the next";
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(),
            (Log{"1:Update", "2:Update", "3:Update", "4:Update", "5:Update", "1:LateUpdate",
                 "2:LateUpdate", "3:LateUpdate", "4:LateUpdate", "5:LateUpdate"}));
}

namespace {
// A recorder that can step out of its Update pass and back in.
struct Rester : Recorder {
  // Affects the Update pass alone; LateUpdate keeps running, and so do OnEnable and OnDisable.
  void Rest(bool resting) { RestFrom(FramePass::Update, resting); }
  bool resting() const { return restingFrom(FramePass::Update); }
};
}  // namespace

TEST(Lifecycle, ABehaviourRestingFromAPassMissesOnlyThatPassAndComesBackInItsPlace) {
  auto* first = GameObject::Create("a")->AddComponent<Rester>();
  MakeRecorded("b");
  Engine::Step(kDt);
  TakeLog();
  first->Rest(true);
  EXPECT_TRUE(first->resting());
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"b:Update", "a:LateUpdate", "b:LateUpdate"}));
  // Switched off and on again it still rests: only coming back ends that.
  first->SetEnabled(false);
  first->SetEnabled(true);
  TakeLog();
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"b:Update", "a:LateUpdate", "b:LateUpdate"}));
  first->Rest(false);
  EXPECT_FALSE(first->resting());
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST(Lifecycle, ApplicationPauseReachesAwakeActiveBehaviours) {
  MakeRecorded("on");
  GameObject* off = MakeRecorded("off");
  off->SetActive(false);
  TakeLog();
  // No Step is needed, since the callbacks run inside this call. The inactive object hears
  // nothing.
  Engine::SetApplicationPaused(true);
  Engine::SetApplicationPaused(true);  // no repeat for the same state
  Engine::SetApplicationPaused(false);
  EXPECT_EQ(TakeLog(), (Log{"on:Pause", "on:Resume"}));
}

TEST(Lifecycle, LookupsByNameTagAndType) {
  GameObject* root = MakeRecorded("root");
  // Has no recorder of its own, so the searches below must go past it, down to the leaf or up to
  // the root.
  GameObject* mid = GameObject::Create("mid", &root->transform());
  GameObject* leaf = MakeRecorded("leaf", &mid->transform());
  leaf->SetTag("Player");
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetTag("Player");
  hidden->SetActive(false);

  EXPECT_EQ(GameObject::Find("leaf"), leaf);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);  // inactive objects are not found
  EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(mid->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), leaf->GetComponent<Recorder>());
  EXPECT_EQ(mid->GetComponentInParent<Recorder>(), root->GetComponent<Recorder>());
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
  leaf->SetActive(false);
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
  // Passing true includes inactive objects, which the plain search skips.
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), leaf->GetComponent<Recorder>());
  // A path here is relative to the transform it is called on, unlike GameObject::Find, whose paths
  // start at a root object.
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
  EXPECT_EQ(GameObject::Find("root/mid"), mid);
  EXPECT_EQ(GameObject::Find("mid/leaf"), nullptr);  // a path starts at a root
}

namespace {
struct Thrower : Behaviour {
  void Update() override { throw std::runtime_error("bad note data"); }
};

struct LogCapture {
  static void Listen(LogType type, std::string_view m, void*) {
    // Errors go into the same log as the callbacks, so their order relative to other behaviours
    // can be checked. The text is copied into a string because a string_view does not own its
    // characters.
    if (type == LogType::Error) Recorder::log().push_back(std::string(m));
  }
};
}  // namespace

TEST(Lifecycle, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  Debug::SetQuiet(true);
  Debug::SetListener(&LogCapture::Listen);
  GameObject::Create("bad")->AddComponent<Thrower>();
  MakeRecorded("good");
  // The first frame already throws once. Its log is dropped, and the next frame shows that the
  // thrower is still being updated and that the behaviour after it still gets its turn.
  Engine::Step(kDt);
  TakeLog();
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(),
            (Log{"Update of 'bad' threw: bad note data", "good:Update", "good:LateUpdate"}));
  // The listener outlives the test unless cleared, and later errors would then end up in other
  // tests' logs.
  Debug::SetListener(nullptr);
}
