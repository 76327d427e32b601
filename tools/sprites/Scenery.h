#pragma once
#include <cstdint>
#include <vector>

#include "tools/sprites/Painter.h"

namespace qvtools {

// Layers the illustrations are built from, back to front: sky, lights, far
// ridges fading into the haze, water, mist and the paper finish laid over
// everything. Sharing them is what makes the songs' pictures one set.
class Scenery {
public:
  static void Sky(const Painter& p, const std::vector<Painter::Stop>& stops);
  // A light source: a wide blurred halo, a tighter glow and a soft disc.
  static void Sun(const Painter& p, Pt c, float r, Rgba core, Rgba halo);
  static void Stars(const Painter& p, uint64_t seed, int count, float maxY, Rgba colour);
  // A band of soft cloud or mist around height `y`.
  static void Mist(const Painter& p, uint64_t seed, float y, float thickness, Rgba colour,
                   float alpha);
  // A hill or mountain line across the picture around `baseY`, `amp` high,
  // filled down to the bottom; `rough` is how jagged (0 rolling, 1 peaks).
  // The top edge catches a thin rim of `rim` light.
  static void Ridge(const Painter& p, uint64_t seed, float baseY, float amp, float rough, Rgba top,
                    Rgba bottom, Rgba rim);
  // The points of the ridge line Ridge draws, for placing things on it.
  static float RidgeHeight(uint64_t seed, float baseY, float amp, float rough, float x, float w);
  // Water from `horizon` down, with glints of `glint` light around glintX.
  static void Water(const Painter& p, uint64_t seed, float horizon, Rgba top, Rgba bottom,
                    Rgba glint, float glintX);
  // Slanting light shafts from `from`.
  static void Shafts(const Painter& p, uint64_t seed, Pt from, float spreadDeg, float dirDeg,
                     int count, Rgba colour);
  // Floating specks of light (dust, pollen, embers).
  static void Motes(const Painter& p, uint64_t seed, int count, Rgba colour, float minY,
                    float maxY);
  // Vignette and paper fibres: the finish every illustration shares. (Per-pixel
  // grain looked good but doubled the files.)
  static void Finish(Painter& p, uint64_t seed, float vignette = 0.45f);
};

}  // namespace qvtools
