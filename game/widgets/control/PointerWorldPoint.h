#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEventData.h"

namespace Item::Control {

// Where the pointer meets the item's plane, seen from the camera that took
// the press (the screen itself for interface on a screen-space canvas).
// Falls back to the item's own position when the line of sight runs along
// the plane, so a drag never jumps to infinity.
qv::Vector3 PointerWorldPoint(const qv::Transform& item, const qv::PointerEventData& data);

}  // namespace Item::Control
