/*
 * Turns a template into a live object tree by running its builder between World::BeginBuild and
 * World::EndBuild. The Instantiate overloads differ only in the parent, the flag and the pose they
 * hand to Build. Parenting and placing come before EndBuild so that components wake with the root
 * already in its final place.
 */
#include "engine/core/Template.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace qv {

namespace {
GameObject* Build(const Template& t, Transform* parent, bool worldPositionStays,
                  const Vector3* position, const Quaternion* rotation) {
  if (!t.builder) {
    Debug::LogError("Instantiate: template '" + t.path + "' has no builder");
    return nullptr;
  }
  const size_t mark = World::BeginBuild();
  GameObject* root = nullptr;
  bool failed = false;
  // Catching here keeps a throwing builder from skipping EndBuild, which must close the mark taken
  // above.
  try {
    root = t.builder(parent);
  } catch (const std::exception& ex) {
    failed = true;
    Debug::LogError("Instantiate: template '" + t.path + "' failed: " + ex.what());
  } catch (...) {
    failed = true;
    Debug::LogError("Instantiate: template '" + t.path + "' failed");
  }
  // Half a tree is worse than none: whatever the failed builder made goes at the end of the frame.
  if (failed) World::DiscardBuild(mark);
  // The builder receives the parent and may attach the root itself; worldPositionStays matters
  // only when it did not.
  if (root && parent && root->transform().parent() != parent)
    root->transform().SetParent(parent, worldPositionStays);
  // The pose is set after parenting, since attaching to a parent could otherwise shift the
  // requested world position.
  if (root && position) root->transform().SetPosition(*position);
  if (root && rotation) root->transform().SetRotation(*rotation);
  World::EndBuild(mark);
  // A throw leaves root null, so a failed builder logs this line as well as its own error.
  if (!root) Debug::LogError("Instantiate: template '" + t.path + "' built nothing");
  return root;
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent) {
  return Build(t, parent, false, nullptr, nullptr);
}

GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
  return Build(t, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Build(t, parent, false, &position, &rotation);
}

}  // namespace qv
