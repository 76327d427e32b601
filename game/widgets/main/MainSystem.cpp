/*
 * Keeps one live hub and ties the view to its save folder. Awake picks the hub, Start makes it
 * persistent, and Init binds the view's save and load handlers before asking it to load. Switching
 * folders reloads the first scene and then runs the same Init.
 */
#include "game/widgets/main/MainSystem.h"

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/widgets/main/PMovement.h"

namespace Main {

void MainSystem::Awake() {
  if (main && main.get() != this) {
    qv::Destroy(&gameObject());
    return;
  }
  main = qv::Ref<MainSystem>(this);
}

void MainSystem::Start() {
  // A duplicate turned away by Awake must not rebind or reload the view.
  if (main.get() != this) return;
  if (ADFunction) qv::DontDestroyOnLoad(&gameObject());
  Init();
}

void MainSystem::Init() {
  if (!ADFunction) return;
  messenger.SetPath(TargetAD);
  // Init can run again after a folder change; without clearing, handlers would pile up and a view
  // from an earlier scene would stay bound.
  messenger.OnSave.Clear();
  messenger.OnLoad.Clear();
  if (Control::PMovement* view = Control::PMovement::main.get()) {
    messenger.OnSave.Add(static_cast<MainPlayer*>(view), &MainPlayer::OnSave);
    messenger.OnLoad.Add(static_cast<MainPlayer*>(view), &MainPlayer::OnLoad);
  }
  messenger.Load();
}

void MainSystem::Init(const std::string& NewTarget) {
  TargetAD = NewTarget;
  StartRoutine(InitScene());
}

qv::Routine MainSystem::InitScene() {
  std::shared_ptr<qv::AsyncOperation> load = qv::SceneManager::LoadSceneAsync(0);
  if (load) {
    // Binding has to wait for the load to finish, so that Init looks for the view once the new
    // scene is in place.
    qv::AsyncOperation* op = load.get();
    while (!op->isDone()) co_await qv::WaitForNextFrame();
  }
  Init();
}

void MainSystem::Save() { messenger.Save(); }

void MainSystem::DEBUGTEST() { qv::Debug::LogWarning("DEBUGTEST"); }
void MainSystem::DEBUGTEST(float) { qv::Debug::LogWarning("DEBUGTEST"); }
void MainSystem::DEBUGTEST(int) { qv::Debug::LogWarning("DEBUGTEST"); }
void MainSystem::DEBUGTEST(bool) { qv::Debug::LogWarning("DEBUGTEST"); }

}  // namespace Main
