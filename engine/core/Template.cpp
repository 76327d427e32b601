#include "engine/core/Template.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace qv {

GameObject* Instantiate(const Template& t, Transform* parent) { return Instantiate(t, parent, false); }

GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
  if (!t.builder) {
    Debug::LogError("Instantiate: template '" + t.path + "' has no builder");
    return nullptr;
  }
  const size_t mark = World::BeginBuild();
  GameObject* root = nullptr;
  try {
    root = t.builder(parent);
  } catch (const std::exception& ex) {
    Debug::LogError("Instantiate: template '" + t.path + "' failed: " + ex.what());
  } catch (...) {
    Debug::LogError("Instantiate: template '" + t.path + "' failed");
  }
  if (root && parent && root->transform().parent() != parent) root->transform().SetParent(parent, worldPositionStays);
  World::EndBuild(mark);
  if (!root) Debug::LogError("Instantiate: template '" + t.path + "' built nothing");
  return root;
}

}  // namespace qv
