/*
 * Projects the pointer's screen position onto an item's plane, giving the world point that the
 * click and drag handlers report.
 */
#include "game/widgets/control/PointerWorldPoint.h"

#include "engine/ui/RectTransformUtility.h"

namespace Item::Control {

qv::Vector3 PointerWorldPoint(const qv::Transform& item, const qv::PointerEventData& data) {
  qv::Vector3 world;
  if (qv::RectTransformUtility::ScreenPointToWorldPointInRectangle(
          item, data.position, data.pressEventCamera.get(), &world))
    return world;
  return item.position();
}

}  // namespace Item::Control
