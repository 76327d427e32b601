/*
 * A two-float value type for positions, directions and sizes, with conversions to and from GLM.
 * Arithmetic works per component, while lengths, distances and angles all derive from
 * sqrMagnitude. Operations that divide by a length computed here guard against tiny or zero
 * lengths, but the plain division operators do not. Interpolation comes in pairs, the clamped form
 * calling the unclamped one.
 */
#pragma once

#include <cmath>

#include <glm/vec2.hpp>

namespace qv {

struct Vector2 {
  float x = 0.0f, y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  explicit Vector2(const glm::vec2& v) : x(v.x), y(v.y) {}
  glm::vec2 glm() const { return {x, y}; }

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }

  // No range check: every index other than 0 refers to y.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    const float m = magnitude();
    // Vectors no longer than 1e-5 become exact zero rather than dividing by almost nothing, so
    // callers can test the result for zero.
    return m > 1e-5f ? Vector2(x / m, y / m) : zero();
  }
  void Normalize() { *this = normalized(); }
  void Set(float nx, float ny) {
    x = nx;
    y = ny;
  }

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // Picks per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
  static Vector2 Min(const Vector2& a, const Vector2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static Vector2 Max(const Vector2& a, const Vector2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  // A t outside 0 to 1 extrapolates along the line: t = 2 lands as far beyond b as b is from a.
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    const Vector2 d = target - current;
    const float m = d.magnitude();
    // Returning target itself makes arrival exact. The zero test matters when maxDelta is
    // negative, as the division below would otherwise be by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    // With the target 10 away and maxDelta 4, the offset is scaled by 0.4.
    return current + d * (maxDelta / m);
  }
  // Signed angle would need a handedness choice; the unsigned one is what callers use.
  static float Angle(const Vector2& a, const Vector2& b) {
    const float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float c = Dot(a, b) / denom;
    // Rounding can carry the cosine slightly outside [-1, 1], where acos gives NaN.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return std::acos(c) * 57.29577951308232f;
  }

  constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Equality is tolerant, as gameplay code compares positions that went through maths.
  bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  // Tolerance makes equality non-transitive: points spaced 0.000006 apart in a line match their
  // neighbours, yet the two ends differ.
  bool operator!=(const Vector2& o) const { return !(*this == o); }
};

constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

}  // namespace qv
