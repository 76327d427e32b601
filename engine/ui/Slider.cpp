/*
 * Keeps a value within a range and converts between it, a 0 to 1 fraction and the anchors of the
 * fill and handle. Pointer input becomes a fraction of the track and goes through
 * SetNormalizedValue() to Set(), where clamping, redrawing and notification happen in that order.
 * Range and rounding setters also re-run Set() so the stored value follows the new rules.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace qv {

float Slider::Clamp(float v) const {
  // std::clamp needs its bounds in order, so they are sorted to allow a minimum above the maximum.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  if (v == value_) {
    // An unchanged value can still move the handle: value 5 sits at 0.5 in the range 0 to 10, but
    // at 0.25 once the maximum is 20.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 down to 0, value 2.5 gives
  // 0.75.
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
  SetValue(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
  min_ = v;
  // Listeners hear of a range change only if it forces the value itself to change.
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
}
void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* rect) {
  fill_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
  handle_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = Horizontal() ? 0 : 1;
  auto set = [&](RectTransform* rt, float lo, float hi) {
    Vector2 amin = rt->anchorMin(), amax = rt->anchorMax();
    (axis == 0 ? amin.x : amin.y) = lo;
    (axis == 0 ? amax.x : amax.y) = hi;
    rt->SetAnchors(amin, amax);
  };
  // At fraction 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, so it grows from the end
  // where the slider starts.
  if (RectTransform* fill = fill_.get()) {
    if (Reversed())
      set(fill, 1 - n, 1);
    else
      set(fill, 0, n);
  }
  if (RectTransform* handle = handle_.get()) {
    // Both anchors share one point, so the handle's length along the track comes from its
    // sizeDelta alone.
    const float at = Reversed() ? 1 - n : n;
    set(handle, at, at);
  }
}

void Slider::UpdateFromPointer(const Vector2& screen) {
  RectTransform* handle = handle_.get();
  RectTransform* fill = fill_.get();
  // The handle's parent is preferred, then the fill's, then the slider's own rect, so the pointer
  // is measured in the area the anchors refer to.
  const Transform* area = handle ? handle->parent() : fill ? fill->parent() : nullptr;
  const auto* track = dynamic_cast<const RectTransform*>(area);
  if (!track) track = dynamic_cast<const RectTransform*>(&transform());
  if (!track) return;
  const Rect r = track->GetScreenRect();
  const float len = Horizontal() ? r.width : r.height;
  // A track without length leaves the value untouched.
  if (len <= 0) return;
  // On a track starting at pixel 100 and 200 wide, a press at 250 gives 0.75, or 0.25 when
  // reversed; in the range 0 to 10 that reversed press is 2.5, rounded to 3 with whole numbers.
  float n = Horizontal() ? (screen.x - r.x) / len : (screen.y - r.y) / len;
  n = std::clamp(n, 0.0f, 1.0f);
  if (Reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) UpdateFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  // A slider follows the finger at once; no threshold before dragging counts.
  data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) UpdateFromPointer(data.position);
}

}  // namespace qv
