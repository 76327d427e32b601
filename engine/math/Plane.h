#pragma once

#include <cmath>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace qv {

// The points p with dot(normal, p) + distance = 0.
struct Plane {
  Vector3 normal = Vector3(0, 0, -1);
  float distance = 0;

  Plane() = default;
  Plane(const Vector3& inNormal, const Vector3& inPoint)
      : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

  // Where the ray meets the plane, as a distance along it. False for a ray
  // parallel to the plane or one that meets it behind its origin.
  bool Raycast(const Ray& ray, float* enter) const {
    const float facing = Vector3::Dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) {
      *enter = 0;
      return false;
    }
    *enter = -(Vector3::Dot(ray.origin, normal) + distance) / facing;
    return *enter >= 0;
  }
};

}  // namespace qv
