#pragma once
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/sprites/Pt.h"
#include "tools/sprites/Rgba.h"

namespace qvtools {

// One picture being drawn: a cairo image surface with the few things cairo
// lacks and our pictures lean on (blurred glows, paper grain, layers) and a
// PNG writer whose bytes never change for the same pixels. Coordinates are
// pixels with y pointing down.
class Painter {
public:
  struct Stop {
    float at;
    Rgba colour;
  };

  Painter(int width, int height);
  ~Painter();
  Painter(Painter&& other) noexcept;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // A picture holding straight RGBA8 pixels (as PngFile decodes them).
  static Painter FromPixels(const std::vector<unsigned char>& rgba, int width, int height);
  Painter& operator=(Painter&& other) noexcept;

  int width() const { return w_; }
  int height() const { return h_; }
  // For paths, transforms and everything else cairo does well already.
  cairo_t* cr() const { return cr_; }

  void Colour(const Rgba& c) const;
  void Linear(Pt from, Pt to, std::initializer_list<Stop> stops) const;
  void Linear(Pt from, Pt to, const std::vector<Stop>& stops) const;
  void Radial(Pt centre, float r0, float r1, std::initializer_list<Stop> stops) const;
  // Paints the whole picture with the current source.
  void Flood() const { cairo_paint(cr_); }

  // Paths (added to the current path; fill or stroke them with cairo).
  void Circle(Pt c, float r) const;
  void Ellipse(Pt c, float rx, float ry, float rotationDeg = 0) const;
  void RoundedRect(float x, float y, float w, float h, float radius) const;
  void Polygon(const std::vector<Pt>& points) const;
  // Angle 0 points up, positive angles turn clockwise, as a clock reads.
  void RegularPolygon(Pt c, float r, int sides, float rotationDeg) const;
  void Star(Pt c, float outer, float inner, int points, float rotationDeg) const;
  // A closed curve through the points (Catmull-Rom turned into Béziers).
  void SmoothLoop(const std::vector<Pt>& points) const;
  void SmoothOpen(const std::vector<Pt>& points) const;

  void Fill() const { cairo_fill(cr_); }
  void Stroke(float width) const;

  // Blurs the whole picture in place (three box passes, close to a Gaussian
  // of the given radius). Soft light and shadows come from this.
  void Blur(float radius);
  // Draws another picture of the same size over this one.
  void Composite(const Painter& layer, float alpha = 1.0f,
                 cairo_operator_t op = CAIRO_OPERATOR_OVER) const;
  // Paints this picture onto `target` under the target's current transform
  // and operator, smoothly filtered.
  void PaintOnto(const Painter& target, float alpha) const;
  // Paints this picture onto `target` through a mask pattern (its alpha).
  void MaskOnto(const Painter& target, cairo_pattern_t* mask) const;
  // Draws another picture scaled into a rectangle of this one.
  void Place(const Painter& picture, float x, float y, float w, float h, float alpha = 1.0f) const;
  // Fine paper grain: shifts each covered pixel's brightness by up to
  // `amount` (0..1). Blocks of `cell` pixels keep the files small.
  void Grain(uint64_t seed, float amount, int cell = 1);

  // Straight-alpha RGBA8, rows top to bottom.
  std::vector<unsigned char> Pixels() const;
  bool SavePng(const std::filesystem::path& file, std::string* error) const;

private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace qvtools
