#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace qv {

// A handle covering `size` of its track at position `value` (0..1). Dragging
// keeps the point of the handle that was grabbed under the finger; pressing
// the track outside the handle jumps the handle's centre there.
class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float size() const { return size_; }
  void SetSize(float size);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);
  RectTransform* handleRect() const { return handle_.get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEnable() override;

private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  const RectTransform* Track() const;
  // Position along the track of a screen point, 0..1 of the track's length.
  float AlongTrack(const Vector2& screen) const;
  void MoveHandleTo(float handleStart);
  bool Horizontal() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  }
  bool Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }

  float value_ = 0, size_ = 0.2f;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> handle_;
  float grabOffset_ = 0;  // along the track, from the handle's start to the finger
};

}  // namespace qv
