#pragma once

#include "engine/math/Vector2.h"

namespace qv {

// Axis-aligned rectangle from its minimum corner; width or height may be negative
// while a layout is being computed, xMin/xMax stay the corner values as stored.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(const Vector2& pos, const Vector2& size)
      : x(pos.x), y(pos.y), width(size.x), height(size.y) {}

  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  static constexpr Rect zero() { return {0, 0, 0, 0}; }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }

  void SetPosition(const Vector2& p) {
    x = p.x;
    y = p.y;
  }
  void SetSize(const Vector2& s) {
    width = s.x;
    height = s.y;
  }
  void SetCenter(const Vector2& c) {
    x = c.x - width * 0.5f;
    y = c.y - height * 0.5f;
  }
  // Moving one edge keeps the opposite one where it is.
  void SetXMin(float v) {
    const float xm = xMax();
    x = v;
    width = xm - v;
  }
  void SetYMin(float v) {
    const float ym = yMax();
    y = v;
    height = ym - v;
  }
  void SetXMax(float v) { width = v - x; }
  void SetYMax(float v) { height = v - y; }

  // Half-open on the max side so neighbouring cells never both claim a point.
  // Rects with negative size still test against their true extent.
  bool Contains(const Vector2& p) const {
    const float x0 = width < 0 ? x + width : x, x1 = width < 0 ? x : x + width;
    const float y0 = height < 0 ? y + height : y, y1 = height < 0 ? y : y + height;
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
  }
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  static Vector2 NormalizedToPoint(const Rect& r, const Vector2& n) {
    return {r.x + r.width * n.x, r.y + r.height * n.y};
  }
  static Vector2 PointToNormalized(const Rect& r, const Vector2& p) {
    auto inv = [](float a, float b, float v) {
      if (a == b) return 0.0f;
      const float t = (v - a) / (b - a);
      return t < 0 ? 0.0f : (t > 1 ? 1.0f : t);
    };
    return {inv(r.x, r.xMax(), p.x), inv(r.y, r.yMax(), p.y)};
  }

  bool operator==(const Rect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace qv
