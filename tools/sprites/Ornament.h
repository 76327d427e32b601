#pragma once
#include <cstdint>
#include <functional>

#include "tools/sprites/Painter.h"

namespace qvtools {

// The game's recurring motifs, shared by every picture so they read as one
// set: quill feathers, four-pointed sparkles, soft glows and drop shadows.
class Ornament {
public:
  // A quill feather from `base` (the nib end) towards angle `deg` (0 = up,
  // clockwise), `length` long, vane `width` wide, shaded from `light` at
  // its spine to `dark` at its edge.
  static void Feather(const Painter& p, Pt base, float deg, float length, float width, Rgba light,
                      Rgba dark);
  static void Sparkle(const Painter& p, Pt c, float r, Rgba colour);
  // Runs `draw` on a fresh layer, blurs it by `radius` and lays it over `p`
  // with `alpha`: halos, mist and light shafts.
  static void Glow(const Painter& p, float radius, float alpha, cairo_operator_t op,
                   const std::function<void(const Painter&)>& draw);
  // The same, in black and shifted by (dx, dy): lifts a shape off the page.
  static void Shadow(const Painter& p, float radius, float alpha, float dx, float dy,
                     const std::function<void(const Painter&)>& draw);
  // Rays from `c` out past `r`, `count` of them, alternating wide and thin.
  static void Rays(const Painter& p, Pt c, float r, int count, float rotationDeg, Rgba colour);
};

}  // namespace qvtools
