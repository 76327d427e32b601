/*
 * Stores a colour as four floats, with channel-by-channel arithmetic, blending and conversion from
 * 8-bit values. A Color turns into a Vector4 implicitly, but the way back must be written out, so
 * a plain vector is not taken for a colour by accident.
 */
#pragma once

#include "engine/math/Vector4.h"

namespace qv {

// Linear RGBA in 0..1. Arithmetic does not clamp, so tints can overshoot
// and be brought back later, as blending code expects.
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not the pure {1, 1, 0}, and operator== tells the two apart.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // 8-bit channels, as colours are written in chart and theme files.
  static constexpr Color FromBytes(int r8, int g8, int b8, int a8 = 255) {
    // Not clamped: 255 gives 1 and 510 gives 2.
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }

  // Any index other than 0, 1 or 2 reaches alpha.
  float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  static Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, t < 0 ? 0 : (t > 1 ? 1 : t));
  }

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Alpha is multiplied too, so two colours at 0.5 alpha give 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  bool operator==(const Color& o) const {
    const float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    // Compares squared distance, so colours less than about 0.00001 apart are equal. One 8-bit
    // step, about 0.0039, still counts as different, and a NaN channel makes a colour unequal even
    // to itself.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

constexpr Color operator*(float s, const Color& c) { return c * s; }

}  // namespace qv
