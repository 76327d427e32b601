/*
 * Builds game objects and looks them up, leaving creation, activation, scene membership and
 * component attachment to World. Searches by name or tag scan World's object list, which can hold
 * null entries, while component searches walk the transform tree with a type-erased visitor
 * supplied by the header's templates.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace qv {

GameObject* GameObject::CreateWith(std::string name, std::unique_ptr<Transform> transform,
                                   Transform* parent) {
  if (!transform) transform = std::make_unique<Transform>();
  return World::NewGameObject(std::move(name), std::move(transform), parent);
}

GameObject* GameObject::Find(std::string_view name) {
  // "Canvas/Panel/Title" walks down from a root object by name.
  const size_t slash = name.find('/');
  if (slash != std::string_view::npos) {
    // "Canvas/Panel/Title" splits into "Canvas", matched against roots here, and "Panel/Title",
    // left to that root's Transform::Find.
    const std::string_view head = name.substr(0, slash);
    for (GameObject* go : World::objects()) {
      if (!go || go->transform_->parent() || go->name_ != head) continue;
      // A miss or an inactive target moves on to the next root, since several roots may share a
      // name.
      if (Transform* t = go->transform_->Find(name.substr(slash + 1));
          t && t->gameObject().activeInHierarchy_) {
        return &t->gameObject();
      }
    }
    return nullptr;
  }
  for (GameObject* go : World::objects()) {
    if (go && go->activeInHierarchy_ && go->name_ == name) return go;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : World::objects()) {
    if (go && go->activeInHierarchy_ && go->tag_ == tag) return go;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::objects()) {
    if (go && go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go);
  }
  return out;
}

void GameObject::SetActive(bool active) { World::SetActive(this, active); }

Scene GameObject::scene() const { return World::SceneOf(this); }

void GameObject::Attach(std::unique_ptr<Component> c) {
  World::AttachComponent(this, std::move(c));
}

bool GameObject::VisitTreeImpl(bool includeInactive, Visitor v, void* ctx) const {
  // An inactive object cuts off its whole subtree, so starting from one visits nothing.
  if (!includeInactive && !activeInHierarchy_) return false;
  for (const auto& c : components_) {
    if (v(ctx, c.get())) return true;
  }
  for (Transform* child : transform_->children_) {
    // True passes up through each level of recursion, ending the whole walk.
    if (child->gameObject().VisitTreeImpl(includeInactive, v, ctx)) return true;
  }
  return false;
}

// Active state is not checked, so components on inactive ancestors are visited too.
void GameObject::VisitParentsImpl(Visitor v, void* ctx) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components_) {
      if (v(ctx, c.get())) return;
    }
  }
}

}  // namespace qv
