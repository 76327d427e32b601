#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Item::MonoSingleton {

// The kit's own scene-manager base: one live manager per class, and per class
// the scene its back control returns to. Its statics are the kit's alone, so
// screens built with the kit never disturb the menus' managers.
template <class T>
class MonoSingleton : public qv::Behaviour {
public:
  static T* Instance() { return instance_.get(); }
  static const std::string& SceneToDo() { return sceneToDo_; }
  static void SetSceneToDo(std::string sceneName) { sceneToDo_ = std::move(sceneName); }

  void Awake() final {
    if (!instance_)
      instance_ = qv::Ref<T>(static_cast<T*>(this));
    else if (instance_.get() != this)
      qv::Destroy(this);
    OnAwake();
  }

protected:
  virtual void OnAwake() {}

private:
  inline static qv::Ref<T> instance_;
  // Names no scene on purpose: whoever lands here forgot to set it.
  inline static std::string sceneToDo_ = "Scenes/114514Scene（看到我就是你忘了设SceneToDo）";
};

}  // namespace Item::MonoSingleton
