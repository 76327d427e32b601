/*
 * Maps a value and a handle size to the handle's anchors, and pointer positions back to a value.
 * Changes to the value pass through Set(), which clamps, redraws and then notifies. A press
 * records where the handle was grabbed in grabOffset_, and later drags subtract that offset, so
 * OnDrag() depends on OnPointerDown() having run first.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

namespace qv {

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }
void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}
void Scrollbar::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}
void Scrollbar::SetHandleRect(RectTransform* rect) {
  handle_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}
void Scrollbar::OnEnable() { UpdateVisuals(); }

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handle_.get();
  if (!h) return;
  // The handle's start travels only over the part it does not cover: value 0.5 and size 0.2 give
  // 0.4 to 0.6, and value 1 gives 0.8 to 1.
  float lo = value_ * (1 - size_), hi = lo + size_;
  if (Reversed()) {
    const float l = 1 - hi;
    hi = 1 - lo;
    lo = l;
  }
  // Starting from the current anchors leaves the cross axis as it was laid out.
  Vector2 amin = h->anchorMin(), amax = h->anchorMax();
  if (Horizontal()) {
    amin.x = lo;
    amax.x = hi;
  } else {
    amin.y = lo;
    amax.y = hi;
  }
  h->SetAnchors(amin, amax);
}

// The handle's anchors are fractions of its parent, so pointer positions must be measured against
// that same rect.
const RectTransform* Scrollbar::Track() const {
  if (const RectTransform* h = handle_.get())
    if (auto* p = dynamic_cast<const RectTransform*>(h->parent())) return p;
  return dynamic_cast<const RectTransform*>(&transform());
}

float Scrollbar::AlongTrack(const Vector2& screen) const {
  const RectTransform* track = Track();
  if (!track) return 0;
  const Rect r = track->GetScreenRect();
  const float len = Horizontal() ? r.width : r.height;
  if (len <= 0) return 0;
  const float t = Horizontal() ? (screen.x - r.x) / len : (screen.y - r.y) / len;
  // Not clamped here: a pointer beyond the track gives a result outside 0 to 1, and Set() limits
  // the final value.
  return Reversed() ? 1 - t : t;
}

void Scrollbar::MoveHandleTo(float handleStart) {
  // Inverts the start computed in UpdateVisuals(). A handle filling the whole track has no room to
  // move, so the value becomes 0 without dividing by zero.
  const float free = 1 - size_;
  SetValue(free > 0 ? handleStart / free : 0);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  const float at = AlongTrack(data.position);
  const float start = value_ * (1 - size_);
  // With value 0.5 and size 0.2, a press at 0.45 stores offset 0.05 and moves nothing; a press at
  // 0.9 stores 0.1 and starts the handle at 0.8, which is value 1.
  if (at >= start && at <= start + size_) {
    grabOffset_ = at - start;
  } else {
    grabOffset_ = size_ * 0.5f;
    MoveHandleTo(at - grabOffset_);
  }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (IsInteractable()) MoveHandleTo(AlongTrack(data.position) - grabOffset_);
}

}  // namespace qv
