#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/sprites/Pt.h"
#include "tools/sprites/Rgba.h"

namespace qvtools {

// A small software rasteriser for the generated sprites. Every shape is a
// signed distance in pixels (negative inside); coverage comes from that
// distance, which gives one-pixel anti-aliased edges without supersampling.
// Pixels are kept premultiplied so repeated blending stays exact.
class Canvas {
public:
  using Distance = std::function<float(float x, float y)>;
  using Shader = std::function<Rgba(float x, float y)>;

  Canvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

  // Source-over blend of a shape; `softness` widens the edge (glows).
  void Fill(const Distance& shape, const Shader& colour, float softness = 1.0f);
  void Fill(const Distance& shape, const Rgba& colour, float softness = 1.0f);
  // Paints the whole canvas through a shader (backgrounds, gradients).
  void Paint(const Shader& colour);

  // Straight-alpha RGBA8, rows top to bottom.
  std::vector<unsigned char> Pixels() const;
  // Writes a PNG through SDL_image, atomically. False with a message on failure.
  bool SavePng(const std::filesystem::path& file, std::string* error) const;

  // Shapes, in pixel coordinates with y down.
  static Distance Circle(Pt c, float r);
  static Distance Ring(Pt c, float r, float thickness);
  // A ring segment between two angles (degrees, 0 = straight down, positive
  // towards +x) with rounded ends.
  static Distance Arc(Pt c, float r, float thickness, float fromDeg, float toDeg);
  static Distance RoundedRect(Pt c, float halfW, float halfH, float radius);
  static Distance Bar(Pt a, Pt b, float radius);  // a capsule between two points
  static Distance Triangle(Pt a, Pt b, Pt c);
  static Distance Polygon(std::vector<Pt> points);  // convex or not, any winding
  static Distance RegularPolygon(Pt c, float r, int sides, float rotationDeg);
  static Distance Star(Pt c, float outer, float inner, int points, float rotationDeg);
  // d shifted outwards by `by` pixels: an outline is Outline(shape, gap, width).
  static Distance Grow(Distance d, float by);
  static Distance Outline(Distance d, float offset, float thickness);
  static Distance Union(Distance a, Distance b);
  static Distance Subtract(Distance a, Distance b);

  static Shader LinearGradient(Pt from, Pt to, Rgba a, Rgba b);
  static Shader RadialGradient(Pt c, float r, Rgba inner, Rgba outer);

private:
  int w_, h_;
  std::vector<float> px_;  // premultiplied RGBA
  void Blend(int x, int y, const Rgba& c, float coverage);
};

}  // namespace qvtools
