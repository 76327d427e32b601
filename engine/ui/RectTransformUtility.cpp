/*
 * Turns a screen point into a world point on an item's plane by casting a camera ray at it, or
 * passes the point straight through when there is no camera.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/render/Camera.h"

namespace qv {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const Transform& item,
                                                              const Vector2& screen,
                                                              const Camera* camera,
                                                              Vector3* world) {
  const Vector3 at = item.position();
  if (!camera) {
    *world = Vector3(screen.x, screen.y, at.z);
    return true;
  }
  const Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
  const Plane plane(item.rotation() * Vector3(0, 0, 1), at);
  float enter = 0;
  // `world` is left unwritten on failure, so callers must check the result before using it.
  if (!plane.Raycast(ray, &enter)) return false;
  *world = ray.GetPoint(enter);
  return true;
}

}  // namespace qv
