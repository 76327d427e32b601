/*
 * Turns a click into a world point on the board and raises it.
 */
#include "game/widgets/control/IClickBroad.h"

#include "game/widgets/control/PointerWorldPoint.h"

namespace Item::Control {

void IClickBroad::OnPointerClick(qv::PointerEventData& data) {
  OnClickEvent.Invoke(PointerWorldPoint(transform(), data));
}

}  // namespace Item::Control
