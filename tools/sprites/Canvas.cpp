/*
 * Draws shapes into a float pixel buffer and turns it into 8-bit PNG data. The static functions
 * build closures: a Distance tells how far a point lies from an edge, and a Shader gives its
 * colour. Fill samples both at pixel centres, turns the distance into coverage and hands the
 * result to Blend, which lays it over what is there, so later calls cover earlier ones. Pixels
 * undoes the premultiplication, and SavePng writes that to a temporary file before committing it
 * under the final name.
 */
#include "tools/sprites/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <SDL.h>
#include <SDL_image.h>

#include "tools/common/AtomicFile.h"

namespace qvtools {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects p onto the line through a and b and clamps the position to the segment. For a = (0,0),
// b = (10,0), p = (13,4) the position 1.3 becomes 1 and the distance is 5. When a equals b, t is 0
// and the result is the distance to that point.
float SegmentDistance(Pt p, Pt a, Pt b) {
  const float bx = b.x - a.x, by = b.y - a.y;
  const float px = p.x - a.x, py = p.y - a.y;
  const float len2 = bx * bx + by * by;
  const float t = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0.0f;
  return Len(px - bx * t, py - by * t);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Source-over on premultiplied values: half-covered white over opaque black stores 0.5 in each
// colour and 0.5 + 0.5 = 1 in alpha. There is no bounds check, so x and y must lie within the
// canvas, as the loops in Fill and Paint ensure.
void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
  const float a = Clamp01(c.a) * coverage;
  if (a <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  const float keep = 1.0f - a;
  p[0] = Clamp01(c.r) * a + p[0] * keep;
  p[1] = Clamp01(c.g) * a + p[1] * keep;
  p[2] = Clamp01(c.b) * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Canvas::Fill(const Distance& shape, const Shader& colour, float softness) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float d = shape(fx, fy);
      // The edge itself gets coverage 0.5. With softness 1 the fade runs from half a pixel inside
      // to half a pixel outside, with softness 4 from 2 inside to 2 outside. softness must be
      // above zero because it divides.
      const float coverage = Clamp01(0.5f - d / softness);
      if (coverage > 0) Blend(x, y, colour(fx, fy), coverage);
    }
  }
}

void Canvas::Fill(const Distance& shape, const Rgba& colour, float softness) {
  Fill(
      shape, [colour](float, float) { return colour; }, softness);
}

void Canvas::Paint(const Shader& colour) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Blend(x, y, colour(x + 0.5f, y + 0.5f), 1.0f);
}

std::vector<unsigned char> Canvas::Pixels() const {
  std::vector<unsigned char> out(px_.size());
  for (size_t i = 0; i < px_.size(); i += 4) {
    const float a = px_[i + 3];
    for (int k = 0; k < 3; ++k) {
      // Stored red 0.5 at alpha 0.5 gives back full red. A pixel with alpha 0 has no colour to
      // recover, so it becomes zero instead of dividing by zero.
      const float straight = a > 0 ? px_[i + k] / a : 0.0f;
      out[i + k] = static_cast<unsigned char>(std::lround(Clamp01(straight) * 255.0f));
    }
    out[i + 3] = static_cast<unsigned char>(std::lround(Clamp01(a) * 255.0f));
  }
  return out;
}

bool Canvas::SavePng(const std::filesystem::path& file, std::string* error) const {
  // The surface points into this vector without copying it, so the vector has to outlive the
  // surface.
  std::vector<unsigned char> pixels = Pixels();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    if (error) *error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  const std::filesystem::path temp = AtomicFile::TempFor(file);
  const bool saved = IMG_SavePNG(surface, temp.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!saved) {
    if (error) *error = "cannot write " + temp.string() + ": " + IMG_GetError();
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  return AtomicFile::Commit(temp, file, error);
}

Canvas::Distance Canvas::Circle(Pt c, float r) {
  return [=](float x, float y) { return Len(x - c.x, y - c.y) - r; };
}

Canvas::Distance Canvas::Ring(Pt c, float r, float thickness) {
  return [=](float x, float y) { return std::fabs(Len(x - c.x, y - c.y) - r) - thickness * 0.5f; };
}

// The angles must lie within -180 to 180, the range of atan2, with fromDeg no greater than toDeg;
// one arc therefore cannot cross the straight-up direction. Outside the range the nearer end point
// takes over, which rounds the ends.
Canvas::Distance Canvas::Arc(Pt c, float r, float thickness, float fromDeg, float toDeg) {
  const float rad = std::numbers::pi_v<float> / 180.0f;
  // Angle 0 points down the picture (+y), positive angles towards +x.
  auto at = [=](float deg) {
    return Pt{c.x + r * std::sin(deg * rad), c.y + r * std::cos(deg * rad)};
  };
  const Pt a = at(fromDeg), b = at(toDeg);
  return [=](float x, float y) {
    const float deg = std::atan2(x - c.x, y - c.y) / rad;
    if (deg >= fromDeg && deg <= toDeg)
      return std::fabs(Len(x - c.x, y - c.y) - r) - thickness * 0.5f;
    return std::min(Len(x - a.x, y - a.y), Len(x - b.x, y - b.y)) - thickness * 0.5f;
  };
}

Canvas::Distance Canvas::RoundedRect(Pt c, float halfW, float halfH, float radius) {
  return [=](float x, float y) {
    // Shrinks the box by the radius, measures to that inner box and takes the radius off again.
    // With both halves 10 and radius 2, the centre gives -8 - 2 = -10 and the middle of a side 2 -
    // 2 = 0. The radius must not exceed the smaller half.
    const float qx = std::fabs(x - c.x) - (halfW - radius);
    const float qy = std::fabs(y - c.y) - (halfH - radius);
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Canvas::Distance Canvas::Bar(Pt a, Pt b, float radius) {
  return [=](float x, float y) { return SegmentDistance({x, y}, a, b) - radius; };
}

Canvas::Distance Canvas::Triangle(Pt a, Pt b, Pt c) { return Polygon({a, b, c}); }

// The nearest edge gives the size of the distance and the crossing test its sign. An edge is only
// divided by its height when its ends lie on different sides of y, so that height is never zero.
// With no points, everything counts as far outside.
Canvas::Distance Canvas::Polygon(std::vector<Pt> pts) {
  return [pts = std::move(pts)](float x, float y) {
    float best = 1e30f;
    bool inside = false;
    const size_t n = pts.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      best = std::min(best, SegmentDistance({x, y}, pts[j], pts[i]));
      // Even-odd crossing test.
      if ((pts[i].y > y) != (pts[j].y > y) &&
          x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
        inside = !inside;
    }
    return inside ? -best : best;
  };
}

// The first corner points straight up and the others follow clockwise. Four sides make a diamond
// at rotation 0 and an upright square at 45.
Canvas::Distance Canvas::RegularPolygon(Pt c, float r, int sides, float rotationDeg) {
  std::vector<Pt> pts;
  const float rad = std::numbers::pi_v<float> / 180.0f;
  for (int i = 0; i < sides; ++i) {
    const float a = (rotationDeg + 360.0f * i / sides) * rad;
    pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  return Polygon(std::move(pts));
}

Canvas::Distance Canvas::Star(Pt c, float outer, float inner, int points, float rotationDeg) {
  std::vector<Pt> pts;
  const float rad = std::numbers::pi_v<float> / 180.0f;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (rotationDeg + 180.0f * i / points) * rad;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  return Polygon(std::move(pts));
}

Canvas::Distance Canvas::Grow(Distance d, float by) {
  return [d = std::move(d), by](float x, float y) { return d(x, y) - by; };
}

// Makes a band centred on the line where d equals offset. Around a circle of radius 10, offset 3
// and thickness 2 cover radii 12 to 14.
Canvas::Distance Canvas::Outline(Distance d, float offset, float thickness) {
  return [d = std::move(d), offset, thickness](float x, float y) {
    return std::fabs(d(x, y) - offset) - thickness * 0.5f;
  };
}

Canvas::Distance Canvas::Union(Distance a, Distance b) {
  return
      [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Canvas::Distance Canvas::Subtract(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) {
    return std::max(a(x, y), -b(x, y));
  };
}

Canvas::Shader Canvas::LinearGradient(Pt from, Pt to, Rgba a, Rgba b) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  // The floor avoids a division by zero when both points are the same.
  const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) {
    return Rgba::Mix(a, b, Clamp01(((x - from.x) * dx + (y - from.y) * dy) / len2));
  };
}

Canvas::Shader Canvas::RadialGradient(Pt c, float r, Rgba inner, Rgba outer) {
  return
      [=](float x, float y) { return Rgba::Mix(inner, outer, Clamp01(Len(x - c.x, y - c.y) / r)); };
}

}  // namespace qvtools
