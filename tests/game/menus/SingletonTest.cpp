/*
 * Drives two singleton component bases through real object creation, frame steps and scene loads,
 * to pin down which component holds the instance and which objects outlive a load. The
 * MonoSingleton cases work through two small subclasses, because the instance and the scene text
 * are kept per derived class. The EmptySingleton case adds the component directly and then looks
 * its objects up by path. Where a removal or a load is expected, Engine::Step runs before the
 * outcome is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/menus/EmptySingleton.h"
#include "game/menus/MonoSingleton.h"

using QV::Utils::Singleton::EmptySingleton;
using QV::Utils::Singleton::MonoSingleton;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct FirstManager : MonoSingleton<FirstManager> {
  int awakened = 0;
  void OnAwake() override { ++awakened; }
};
struct SecondManager : MonoSingleton<SecondManager> {};

}  // namespace

// The text is static, so the first check holds only while nothing earlier in the process has set
// it for FirstManager. SecondManager is read last to show that the write did not reach it.
TEST(MonoSingleton, SceneToDoStartsWithTheUnsetTextAndIsKeptPerClass) {
  EXPECT_EQ(FirstManager::SceneToDo(), "Scenes/114514Scene（看到我就是你忘了设SceneToDo）");
  FirstManager::SetSceneToDo("Scenes/MainScene");
  EXPECT_EQ(FirstManager::SceneToDo(), "Scenes/MainScene");
  EXPECT_EQ(SecondManager::SceneToDo(), "Scenes/114514Scene（看到我就是你忘了设SceneToDo）");
}

TEST(MonoSingleton, TheFirstManagerWinsAndANewcomerLosesOnlyItsComponent) {
  auto* first = qv::GameObject::Create("first")->AddComponent<FirstManager>();
  qv::GameObject* second = qv::GameObject::Create("second");
  // This pointer is good only until the Step below, after which the component is gone, so its
  // counter is read first.
  auto* duplicate = second->AddComponent<FirstManager>();
  EXPECT_EQ(FirstManager::Instance(), first);
  EXPECT_EQ(first->awakened, 1);
  EXPECT_EQ(duplicate->awakened, 1);  // its creation hook still ran
  EXPECT_EQ(SecondManager::Instance(), nullptr);
  qv::Engine::Step(kDt);
  EXPECT_EQ(second->GetComponent<FirstManager>(), nullptr);
  EXPECT_NE(qv::GameObject::Find("second"), nullptr);
  EXPECT_EQ(FirstManager::Instance(), first);
}

TEST(MonoSingleton, AManagerOfTheNextSceneTakesOverOnceTheOldOneIsGone) {
  qv::SceneManager::Register("Scenes/A",
                             [] { qv::GameObject::Create("a")->AddComponent<FirstManager>(); });
  qv::SceneManager::Register("Scenes/B",
                             [] { qv::GameObject::Create("b")->AddComponent<FirstManager>(); });
  qv::SceneManager::LoadScene("Scenes/A");
  qv::Engine::Step(kDt);
  FirstManager* a = FirstManager::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().name(), "a");
  qv::SceneManager::LoadScene("Scenes/B");
  qv::Engine::Step(kDt);
  ASSERT_NE(FirstManager::Instance(), nullptr);
  // Compared by name through a fresh Instance(), since the pointer taken in scene A belongs to an
  // unloaded object.
  EXPECT_EQ(FirstManager::Instance()->gameObject().name(), "b");
}

TEST(EmptySingleton, KeepsItsObjectAndChildrenAcrossLoadsAndSoDoesADuplicate) {
  qv::SceneManager::Register("Scenes/A", [] {
    qv::GameObject* keep = qv::GameObject::Create("keep");
    keep->AddComponent<EmptySingleton>();
    // Carries no singleton itself: it survives only through its parent.
    qv::GameObject::Create("child", &keep->transform());
    qv::GameObject::Create("again")->AddComponent<EmptySingleton>();
    qv::GameObject::Create("scenery");
  });
  qv::SceneManager::Register("Scenes/B", [] {});
  qv::SceneManager::LoadScene("Scenes/A");
  qv::Engine::Step(kDt);
  qv::SceneManager::LoadScene("Scenes/B");
  qv::Engine::Step(kDt);
  EXPECT_NE(qv::GameObject::Find("keep"), nullptr);
  EXPECT_NE(qv::GameObject::Find("keep/child"), nullptr);
  EXPECT_NE(qv::GameObject::Find("again"), nullptr);
  EXPECT_EQ(qv::GameObject::Find("scenery"), nullptr);
  EXPECT_EQ(EmptySingleton::Instance()->gameObject().name(), "keep");
}
