#pragma once

namespace qvtools {

// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  Rgba WithAlpha(float alpha) const { return {r, g, b, a * alpha}; }
  static Rgba Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
  }
  static Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // Hue, saturation and value each 0..1; palettes are easier to vary this way.
  static Rgba Hsv(float h, float s, float v, float a = 1.0f);
  Rgba Lighter(float t) const { return Mix(*this, {1, 1, 1, a}, t); }
  Rgba Darker(float t) const { return Mix(*this, {0, 0, 0, a}, t); }
};

}  // namespace qvtools
