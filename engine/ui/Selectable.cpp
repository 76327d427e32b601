/*
 * Records pointer hover and press as two flags, derives a visual state from them on demand, and
 * pushes the matching tint to the target graphic in LateUpdate().
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace qv {

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::State Selectable::currentState() const {
  // Order matters: disabled overrides hover and press, and a held pointer that slides off the
  // widget shows Normal until it returns.
  if (!IsInteractable()) return State::Disabled;
  if (down_ && inside_) return State::Pressed;
  if (inside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Awake() {
  // A graphic assigned before Awake is kept; the object's own is only a fallback.
  if (!targetGraphic_) targetGraphic_ = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

void Selectable::OnPointerEnter(PointerEventData&) { inside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { inside_ = false; }
void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) down_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) { down_ = false; }

void Selectable::OnDisable() {
  // Forgets hover and press so that re-enabling does not start from a stale highlight.
  inside_ = down_ = false;
  if (Graphic* g = targetGraphic_.get()) g->SetTint(Color(1, 1, 1, 1));
}

void Selectable::LateUpdate() {
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  Color c = colors_.normalColor;
  switch (currentState()) {
    case State::Normal: break;
    case State::Highlighted: c = colors_.highlightedColor; break;
    case State::Pressed: c = colors_.pressedColor; break;
    case State::Disabled: c = colors_.disabledColor; break;
  }
  g->SetTint(c * colors_.colorMultiplier);
}

}  // namespace qv
