#pragma once
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace QV::Utils::Singleton {

// Base of every scene manager. Being a template, each manager class gets its
// own `Instance` and its own `SceneToDo`, the scene its back control returns
// to; the screen that opens another writes its own name there first.
template <class T>
class MonoSingleton : public qv::Behaviour {
public:
  // The text tells whoever lands on it that nobody set the back target.
  static constexpr const char* UnsetSceneToDo = "Scenes/114514Scene（看到我就是你忘了设SceneToDo）";

  // The live manager of this class, or null once its scene is gone.
  static T* Instance() { return instance_.get(); }
  static const std::string& SceneToDo() { return sceneToDo_; }
  static void SetSceneToDo(std::string sceneName) { sceneToDo_ = std::move(sceneName); }

  // The first manager of a class wins; a newcomer gives up its component but
  // keeps its object, and its OnAwake still runs once.
  void Awake() override {
    if (!instance_) {
      instance_ = qv::Ref<T>(static_cast<T*>(this));
    } else if (instance_.get() != static_cast<T*>(this)) {
      qv::Destroy(this);
    }
    OnAwake();
  }

protected:
  virtual void OnAwake() {}
  // For managers that replace the creation step (the chart hand-off does).
  static void SetInstance(T* instance) { instance_ = qv::Ref<T>(instance); }

private:
  inline static qv::Ref<T> instance_;
  inline static std::string sceneToDo_ = UnsetSceneToDo;
};

}  // namespace QV::Utils::Singleton
