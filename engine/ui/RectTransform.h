#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace qv {

class Canvas;

// A transform laid out as a rectangle inside its parent's rectangle. The
// corners of the anchors sit at fractions of the parent's rect; the rect is
// the anchor area grown by `sizeDelta`, with its pivot moved by
// `anchoredPosition` from the pivot's point in the anchor area. The root of a
// canvas lays out inside the screen, measured in canvas units (pixels divided
// by the canvas's scale factor). Rotation does not apply to interface layout;
// local scale does, around the pivot, and the local position is an extra
// offset (zero unless something moves the object through its transform).
class RectTransform : public Transform {
public:
  enum class Axis { Horizontal, Vertical };
  using Transform::Transform;

  const Vector2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& v) { anchorMin_ = v; }
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& v) { anchorMax_ = v; }
  const Vector2& anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& v) { pivot_ = v; }
  // Both anchors at once, the common case of a fixed-size widget.
  void SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  // Sets sizeDelta so that the rect has `size` along the axis with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rect in local units, relative to the pivot.
  Rect rect() const;
  // Pixels from the screen's bottom-left to the pivot, and pixels per local unit.
  void GetScreenTransform(Vector2* origin, Vector2* scale) const;
  // The rect in screen pixels.
  Rect GetScreenRect() const;
  bool ContainsScreenPoint(const Vector2& screen) const;
  // A screen point in local units relative to the pivot.
  Vector2 ScreenToLocalPoint(const Vector2& screen) const;
  // The canvas this rect belongs to, if any.
  Canvas* rootCanvas() const;

private:
  Vector2 ParentSize() const;
  Vector2 anchorMin_ = Vector2(0.5f, 0.5f);
  Vector2 anchorMax_ = Vector2(0.5f, 0.5f);
  Vector2 anchoredPosition_ = Vector2(0, 0);
  Vector2 sizeDelta_ = Vector2(100, 100);
  Vector2 pivot_ = Vector2(0.5f, 0.5f);
};

}  // namespace qv
