// The first scene of the build list until the menus exist: a single object
// whose behaviour writes its lifecycle to the log, so a run of the executable
// shows that scenes, the frame loop and the log work end to end.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

class BootLog : public qv::Behaviour {
public:
  void Awake() override { qv::Debug::Log("BootScene: Awake"); }
  void OnEnable() override { qv::Debug::Log("BootScene: OnEnable"); }
  void Start() override { qv::Debug::Log("BootScene: Start"); }
  void Update() override {
    if (!loggedUpdate_) {
      loggedUpdate_ = true;
      qv::Debug::Log("BootScene: first Update at frame " + std::to_string(qv::Time::frameCount()));
    }
  }
  void OnDisable() override { qv::Debug::Log("BootScene: OnDisable"); }
  void OnDestroy() override { qv::Debug::Log("BootScene: OnDestroy"); }

private:
  bool loggedUpdate_ = false;
};

const bool registered = [] {
  qv::SceneManager::Register("Scenes/BootScene",
                             [] { qv::GameObject::Create("Boot")->AddComponent<BootLog>(); });
  return true;
}();

}  // namespace
