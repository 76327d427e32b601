#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace qv {

class Transform;

class GameObject final : public Object {
public:
  // Creates an active object at the root (or under `parent`). A subclass of
  // Transform may be given, so interface objects carry their own rect logic:
  // GameObject::Create<RectTransform>("Panel", canvas).
  template <class TTransform = Transform>
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Transform, TTransform>,
                  "the transform type must derive from Transform");
    return CreateWith(std::move(name), std::unique_ptr<Transform>(new TTransform()), parent);
  }
  static GameObject* CreateWith(std::string name, std::unique_ptr<Transform> transform,
                                Transform* parent);

  // Active objects only, the first in creation order; nullptr when none.
  // A path ("Canvas/Panel/Title") starts at a root object and walks down by name.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene scene() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_base_of_v<Transform, T>,
                  "an object has exactly one Transform, given at creation");
    T* c = new T(std::forward<A>(args)...);
    Attach(std::unique_ptr<Component>(c));
    return c;
  }

  // A component whose Destroy is pending is still found until the end of the frame, like its Refs.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    return (out = GetComponent<T>()) != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object, then its children depth first; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive,
              [&](Component* c) { return (found = dynamic_cast<T*>(c)) != nullptr; });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](Component* c) {
      if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
      return false;
    });
    return out;
  }
  // This object, then its parents up to the root.
  template <class T>
  T* GetComponentInParent() const {
    T* found = nullptr;
    VisitParents([&](Component* c) { return (found = dynamic_cast<T*>(c)) != nullptr; });
    return found;
  }

  size_t componentCount() const { return components_.size(); }
  Component* GetComponentAt(size_t i) const {
    return i < components_.size() ? components_[i].get() : nullptr;
  }

private:
  friend class World;
  friend class Transform;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> c);

  // The visitor returns true to stop.
  template <class F>
  void VisitTree(bool includeInactive, F&& f) const {
    VisitTreeImpl(
        includeInactive,
        [](void* ctx, Component* c) { return (*static_cast<std::remove_reference_t<F>*>(ctx))(c); },
        &f);
  }
  template <class F>
  void VisitParents(F&& f) const {
    VisitParentsImpl(
        [](void* ctx, Component* c) { return (*static_cast<std::remove_reference_t<F>*>(ctx))(c); },
        &f);
  }
  using Visitor = bool (*)(void* ctx, Component* c);
  bool VisitTreeImpl(bool includeInactive, Visitor v, void* ctx) const;
  void VisitParentsImpl(Visitor v, void* ctx) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool buildPending_ =
      false;  // inside a scene or template build: lifecycle waits for the build to end
  bool keepOnLoad_ = false;
  int sceneHandle_ = 0;
  size_t listIndex_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace qv

#include "engine/core/Transform.h"
