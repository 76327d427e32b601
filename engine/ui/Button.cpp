/*
 * Forwards a click to onClick only while interactable, active and enabled.
 */
#include "engine/ui/Button.h"

namespace qv {

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

}  // namespace qv
