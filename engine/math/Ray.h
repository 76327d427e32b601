#pragma once

#include "engine/math/Vector3.h"

namespace qv {

// A half-line in world space; the direction is kept at unit length.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3(0, 0, 1);

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace qv
