#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace qv {

class Camera;
class Transform;

class RectTransformUtility {
public:
  // Where a screen point meets the plane of an item (through its position,
  // facing along its forward axis), seen from `camera`. With no camera the
  // item lives on a screen-space canvas and the point is the screen point
  // itself at the item's depth. False when the line of sight runs along the
  // plane or meets it behind the camera.
  static bool ScreenPointToWorldPointInRectangle(const Transform& item, const Vector2& screen,
                                                 const Camera* camera, Vector3* world);
};

}  // namespace qv
