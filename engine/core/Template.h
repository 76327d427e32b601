#pragma once

#include <functional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace qv {

class GameObject;
class Transform;

// A way to build an object tree, kept under a resource path and held by value
// in scene fields. Building is the only way to make copies: live objects are never cloned.
struct Template {
  using Builder = std::function<GameObject*(Transform* parent)>;
  std::string path;
  Builder builder;

  explicit operator bool() const { return static_cast<bool>(builder); }
};

// Builds the tree (under `parent` if given), then runs Awake and OnEnable of
// every component in it before returning. nullptr (and an error in the log)
// for an empty template or a builder that made nothing.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays);
// Places the new root at a world pose before its components wake, so Awake already sees it there.
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace qv
