#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "Recorder.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"

using namespace qv;

namespace {
constexpr double kDt = 1.0 / 60.0;

// Looks up its sibling in Awake: only works if the whole scene exists by then.
struct NeedsSibling : Behaviour {
  bool found = false;
  void Awake() override {
    found = GameObject::Find("second") != nullptr;
    Recorder::log().push_back("first:Awake found=" + std::to_string(found));
  }
};

void RegisterScenes() {
  SceneManager::Register("Scenes/A", [] {
    MakeRecorded("a1");
    Recorder::log().push_back("built a1");
    MakeRecorded("a2");
  });
  SceneManager::Register("Scenes/B", [] {
    GameObject::Create("first")->AddComponent<NeedsSibling>();
    MakeRecorded("second");
  });
  SceneManager::SetBuildList({"Scenes/A", "Scenes/B"});
}
}  // namespace

TEST(Scene, LoadBuildsAtTheEndOfTheFrameAndWakesOnlyOnceTheSceneExists) {
  RegisterScenes();
  ASSERT_TRUE(SceneManager::LoadScene(0));
  EXPECT_EQ(TakeLog(), Log{});  // nothing until the end of the frame
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"built a1", "a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Scenes/A");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(), (Log{"a1:Start", "a2:Start", "a1:Update", "a2:Update", "a1:LateUpdate",
                            "a2:LateUpdate"}));

  ASSERT_TRUE(SceneManager::LoadScene("Scenes/B"));
  Engine::Step(kDt);
  EXPECT_EQ(TakeLog(),
            (Log{"a1:Update", "a2:Update", "a1:LateUpdate",
                 "a2:LateUpdate",  // the old scene's last frame
                 "a1:OnDisable", "a1:OnDestroy", "a2:OnDisable", "a2:OnDestroy",  // then it goes
                 "first:Awake found=1", "second:Awake", "second:OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(GameObject::Find("a1"), nullptr);
}

TEST(Scene, UnknownScenesAreRefusedAndChangeNothing) {
  RegisterScenes();
  SceneManager::LoadScene("Scenes/A");
  Engine::Step(kDt);
  EXPECT_FALSE(SceneManager::LoadScene("Scenes/Nope"));
  EXPECT_FALSE(SceneManager::LoadScene(7));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Scenes/Nope"), nullptr);
  Engine::Step(kDt);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Scenes/A");
  EXPECT_NE(GameObject::Find("a1"), nullptr);
}

TEST(Scene, HeldAsyncLoadWaitsUntilAllowedThenActivatesAtTheEndOfThatFrame) {
  RegisterScenes();
  SceneManager::LoadScene("Scenes/A");
  Engine::Step(kDt);
  auto op = SceneManager::LoadSceneAsync("Scenes/B");
  ASSERT_NE(op, nullptr);
  op->SetAllowSceneActivation(false);
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  for (int i = 0; i < 5; ++i) Engine::Step(kDt);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Scenes/A");

  int completions = 0;
  op->completed = [&](AsyncOperation&) { ++completions; };
  op->SetAllowSceneActivation(true);
  EXPECT_FALSE(op->isDone());  // not before the end of the frame
  Engine::Step(kDt);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Scenes/B");
}

TEST(Scene, KeptObjectsSurviveLoadsWithTheirChildren) {
  RegisterScenes();
  GameObject* keeper = MakeRecorded("keeper");
  GameObject* kid = MakeRecorded("kid", &keeper->transform());
  Object::DontDestroyOnLoad(kid->GetComponent<Recorder>());  // not a root: its root is kept
  GameObject* loose = MakeRecorded("loose");
  Ref<GameObject> keeperRef(keeper), kidRef(kid), looseRef(loose);
  SceneManager::LoadScene("Scenes/A");
  Engine::Step(kDt);
  SceneManager::LoadScene("Scenes/B");
  Engine::Step(kDt);
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(kidRef);
  EXPECT_FALSE(looseRef);
  EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(kid->scene().name(), "DontDestroyOnLoad");
}

namespace {
// Counts how many of its template's components had woken when Instantiate returned.
struct Part : Behaviour {
  static int& awake() {
    static int n = 0;
    return n;
  }
  static int& enabledCount() {
    static int n = 0;
    return n;
  }
  void Awake() override { ++awake(); }
  void OnEnable() override { ++enabledCount(); }
};
}  // namespace

TEST(Template, InstantiateWakesTheWholeTreeBeforeReturning) {
  int awakeWhileBuilding = -1;
  TemplateRegistry::Register("Note/Tap", [&](Transform* parent) {
    GameObject* root = GameObject::Create("Tap", parent);
    root->AddComponent<Part>();
    GameObject* child = GameObject::Create("Head", &root->transform());
    child->AddComponent<Part>();
    awakeWhileBuilding = Part::awake();
    return root;
  });
  std::optional<Template> t = TemplateRegistry::Find("Note/Tap");
  ASSERT_TRUE(t.has_value());
  GameObject* holder = GameObject::Create("Lane");
  GameObject* note = Instantiate(*t, &holder->transform());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(awakeWhileBuilding, 0);
  EXPECT_EQ(Part::awake(), 2);
  EXPECT_EQ(Part::enabledCount(), 2);
  EXPECT_EQ(note->transform().parent(), &holder->transform());

  // Thousands of notes from one template: each is its own tree.
  for (int i = 0; i < 1000; ++i) Instantiate(*t, &holder->transform());
  EXPECT_EQ(holder->transform().childCount(), 1001);
  EXPECT_EQ(Part::awake(), 2002);
}

TEST(Template, MissingOrEmptyTemplatesGiveNothing) {
  EXPECT_FALSE(TemplateRegistry::Find("Note/Missing").has_value());
  EXPECT_EQ(Instantiate(Template{}), nullptr);
  Template nothing{"Note/Nothing", [](Transform*) -> GameObject* { return nullptr; }};
  EXPECT_EQ(Instantiate(nothing), nullptr);
}

namespace {
struct WhereAmI : Behaviour {
  static inline Vector3 seen;
  void Awake() override { seen = transform().position(); }
};
}  // namespace

TEST(Template, PlacedInstancesWakeWhereTheyWereAskedToBe) {
  Template t{"Effect/Hit", [](Transform* parent) {
               GameObject* go = GameObject::Create("Hit", parent);
               go->AddComponent<WhereAmI>();
               return go;
             }};
  GameObject* holder = GameObject::Create("holder");
  holder->transform().SetPosition(Vector3(10, 0, 0));
  GameObject* hit =
      Instantiate(t, Vector3(3, 4, 5), Quaternion::Euler(0, 0, 90), &holder->transform());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(WhereAmI::seen, Vector3(3, 4, 5));
  EXPECT_EQ(hit->transform().localPosition(), Vector3(-7, 4, 5));
}

TEST(Template, AFailingBuilderLeavesNothingBehind) {
  Template broken{"Note/Broken", [](Transform*) -> GameObject* {
                    GameObject::Create("half built");
                    throw std::runtime_error("missing sprite");
                  }};
  Debug::SetQuiet(true);
  EXPECT_EQ(Instantiate(broken), nullptr);
  Engine::Step(kDt);
  EXPECT_EQ(GameObject::Find("half built"), nullptr);
  EXPECT_EQ(Engine::gameObjectCount(), 0u);
}

TEST(Scene, ASceneThatLoadsItselfReloadsOncePerFrame) {
  int builds = 0;
  SceneManager::Register("Scenes/Loop", [&] {
    ++builds;
    SceneManager::LoadScene("Scenes/Loop");
  });
  SceneManager::LoadScene("Scenes/Loop");
  for (int i = 0; i < 3; ++i) Engine::Step(kDt);
  EXPECT_EQ(builds, 3);
}

namespace {
// Counts its frames; switched off once started, until something wakes it.
struct Sleeper : Behaviour {
  inline static int updates = 0;
  void Update() override { ++updates; }
};
// Going away, it wakes the sleeper it holds (as a note wakes its bar).
struct Waker : Behaviour {
  Ref<Sleeper> sleeper;
  void OnDestroy() override {
    if (Sleeper* s = sleeper) s->SetEnabled(true);
  }
};

// Wakers under one holder (as notes under a track) and their sleepers at
// the root (as bars), the sleepers started and switched off; the first
// waker holds `kept` instead, when given. A holder goes from its last child,
// so the sleepers are woken from the newest back.
void MakeWakingPairs(int pairs, Sleeper* kept = nullptr) {
  Transform* holder = &GameObject::Create("holder")->transform();
  std::vector<Sleeper*> sleepers;
  for (int i = 0; i < pairs; ++i) {
    Waker* w = GameObject::Create("waker", holder)->AddComponent<Waker>();
    Sleeper* s = GameObject::Create("sleeper")->AddComponent<Sleeper>();
    w->sleeper = (kept && i == 0) ? kept : s;
    sleepers.push_back(s);
  }
  Engine::Step(kDt);  // they start
  for (Sleeper* s : sleepers) s->SetEnabled(false);
  if (kept) kept->SetEnabled(false);
  Engine::Step(kDt);  // asleep for a while: their places in the frame are gone
}
}  // namespace

TEST(Scene, WhatATeardownWakesRunsOnlyWhereItStays) {
  SceneManager::Register("Scenes/Empty", [] {});
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  Sleeper* kept = keeper->AddComponent<Sleeper>();
  MakeWakingPairs(50, kept);
  Sleeper::updates = 0;
  ASSERT_TRUE(SceneManager::LoadScene("Scenes/Empty"));
  Engine::Step(kDt);  // the old scene goes at the end of this frame
  EXPECT_EQ(Sleeper::updates, 0);
  EXPECT_EQ(GameObject::Find("sleeper"), nullptr);
  // The kept one was woken by the last waker to go, and runs from the next frame.
  Engine::Step(kDt);
  EXPECT_EQ(Sleeper::updates, 1);
  EXPECT_TRUE(kept->enabled());
}

TEST(Scene, TearingDownThousandsThatWakeEachOtherIsLinear) {
  // Each woken one put into a frame pass moved every later entry along:
  // sixteen times the objects took hundreds of times as long.
  const auto teardown = [](int pairs) {
    MakeWakingPairs(pairs);
    const auto start = std::chrono::steady_clock::now();
    Engine::Reset();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // The best of three of each: a loaded machine only ever makes one slower.
  const auto best = [&](int pairs) {
    return std::min({teardown(pairs), teardown(pairs), teardown(pairs)});
  };
  const double small = best(2000), large = best(32000);
  EXPECT_LT(large, small * 64) << small << " s for 2,000 pairs, " << large << " s for 32,000";
}
