/*
 * Draws into a cairo ARGB32 surface through one cairo context, which carries the source, path,
 * transform and clip from call to call. The shape methods only append to the current path, and the
 * colour and gradient methods only set the source, so nothing shows until a fill, stroke or paint
 * follows. Blur, grain and pixel conversion bypass cairo and work on the surface memory, flushing
 * before they read it and marking it dirty after they write it. That memory holds premultiplied
 * colour, so no colour byte should exceed its pixel's alpha; straight alpha exists only at the way
 * in and out.
 */
#include "tools/sprites/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "tools/common/Random.h"
#include "tools/sprites/PngFile.h"

namespace qvtools {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// One box pass along a line of `n` pixels `step` apart: every channel byte
// becomes the mean of the 2r+1 bytes around it, edges repeated outwards.
void BoxLine(uint8_t* line, int n, size_t step, int r, std::vector<uint8_t>& scratch) {
  scratch.resize(static_cast<size_t>(n) * 4);
  // The pass overwrites the line as it goes, while the window still needs the old values behind
  // it, so it reads from this copy.
  for (int i = 0; i < n; ++i) std::memcpy(&scratch[i * 4], line + i * step, 4);
  const int width = 2 * r + 1;
  for (int c = 0; c < 4; ++c) {
    auto at = [&](int i) { return static_cast<int>(scratch[std::clamp(i, 0, n - 1) * 4 + c]); };
    int sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    // The window sum slides: one byte enters, one leaves, so the cost doesn't grow with r. With r
    // = 1 and bytes 0, 90, 30 the sums are 90, 120, 150 and the results 30, 40, 50.
    for (int i = 0; i < n; ++i) {
      line[i * step + c] = static_cast<uint8_t>((sum + width / 2) / width);
      sum += at(i + r + 1) - at(i - r);
    }
  }
}

}  // namespace

Rgba Rgba::Hsv(float h, float s, float v, float a) {
  // Hue is counted in turns and wraps, so -0.25 becomes 0.75.
  h = h - std::floor(h);
  const float k[3] = {5, 3, 1};
  float out[3];
  for (int i = 0; i < 3; ++i) {
    // Each channel is the same ramp around the hue circle, shifted by its k. For h = 1/3 kk is
    // about 1, 5 and 3, so red and blue drop to v * (1 - s) while green keeps v: green.
    const float kk = std::fmod(k[i] + h * 6.0f, 6.0f);
    out[i] = v - v * s * std::max(0.0f, std::min({kk, 4.0f - kk, 1.0f}));
  }
  return {out[0], out[1], out[2], a};
}

Painter::Painter(int width, int height)
    : w_(width),
      h_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

Painter::~Painter() {
  // Both handles are null once a picture has been moved from, and then there is nothing to
  // release.
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

Painter::Painter(Painter&& other) noexcept
    : w_(other.w_), h_(other.h_), surface_(other.surface_), cr_(other.cr_) {
  other.surface_ = nullptr;
  other.cr_ = nullptr;
}

Painter& Painter::operator=(Painter&& other) noexcept {
  // Without this test a self-move would destroy the handles and then keep using them.
  if (this != &other) {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    w_ = other.w_, h_ = other.h_, surface_ = other.surface_, cr_ = other.cr_;
    other.surface_ = nullptr;
    other.cr_ = nullptr;
  }
  return *this;
}

// `rgba` must hold at least width * height * 4 bytes; its size isn't checked.
Painter Painter::FromPixels(const std::vector<unsigned char>& rgba, int width, int height) {
  Painter p(width, height);
  uint8_t* data = cairo_image_surface_get_data(p.surface_);
  const int stride = cairo_image_surface_get_stride(p.surface_);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const unsigned char* s = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      const unsigned a = s[3];
      // Premultiplies with rounding: 200 at alpha 128 is stored as 100, which Pixels() turns back
      // into 199. Only opaque pixels are sure to survive the round trip exactly.
      auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
      row[x] = (a << 24) | (pre(s[0]) << 16) | (pre(s[1]) << 8) | pre(s[2]);
    }
  }
  cairo_surface_mark_dirty(p.surface_);
  return p;
}

void Painter::Colour(const Rgba& c) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Painter::Linear(Pt from, Pt to, std::initializer_list<Stop> stops) const {
  Linear(from, to, std::vector<Stop>(stops));
}

void Painter::Linear(Pt from, Pt to, const std::vector<Stop>& stops) const {
  cairo_pattern_t* p = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
  for (const Stop& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
  cairo_set_source(cr_, p);
  // The context holds its own reference to the pattern, so this drops only ours.
  cairo_pattern_destroy(p);
}

void Painter::Radial(Pt centre, float r0, float r1, std::initializer_list<Stop> stops) const {
  cairo_pattern_t* p = cairo_pattern_create_radial(centre.x, centre.y, r0, centre.x, centre.y, r1);
  for (const Stop& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
  cairo_set_source(cr_, p);
  cairo_pattern_destroy(p);
}

void Painter::Circle(Pt c, float r) const {
  // Starts a fresh subpath; otherwise cairo would join the previous point to the arc with a line.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, c.x, c.y, r, 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
}

void Painter::Ellipse(Pt c, float rx, float ry, float rotationDeg) const {
  cairo_save(cr_);
  cairo_translate(cr_, c.x, c.y);
  cairo_rotate(cr_, rotationDeg * kDeg);
  // The unit circle becomes the ellipse as it enters the path. The transform is undone before any
  // stroke, so the outline keeps an even width. Neither radius may be zero, since cairo rejects a
  // matrix that can't be inverted.
  cairo_scale(cr_, rx, ry);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
  cairo_restore(cr_);
}

void Painter::RoundedRect(float x, float y, float w, float h, float radius) const {
  // Caps the radius so that corners can't overlap: a 100 by 20 box asked for 30 gets 10, a pill.
  // Cairo adds the straight sides between the arcs itself.
  const float r = std::min({radius, w / 2, h / 2});
  const double half = std::numbers::pi / 2;
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -half, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, half);
  cairo_arc(cr_, x + r, y + h - r, r, half, 2 * half);
  cairo_arc(cr_, x + r, y + r, r, 2 * half, 3 * half);
  cairo_close_path(cr_);
}

void Painter::Polygon(const std::vector<Pt>& points) const {
  if (points.empty()) return;
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  cairo_close_path(cr_);
}

void Painter::RegularPolygon(Pt c, float r, int sides, float rotationDeg) const {
  std::vector<Pt> pts;
  for (int i = 0; i < sides; ++i) {
    // Sine for x and minus cosine for y put angle 0 at the top, because y points down. Four sides
    // at rotation 0 therefore give a diamond.
    const float a = (rotationDeg + 360.0f * i / sides) * kDeg;
    pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  Polygon(pts);
}

void Painter::Star(Pt c, float outer, float inner, int points, float rotationDeg) const {
  std::vector<Pt> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate at half the spacing of the tips: 5 points make 10 corners, 36
    // degrees apart, starting with a tip.
    const float a = (rotationDeg + 180.0f * i / points) * kDeg;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  Polygon(pts);
}

namespace {

// Catmull-Rom through p1..p2 as one cubic Bézier.
void CurveSegment(cairo_t* cr, Pt p0, Pt p1, Pt p2, Pt p3) {
  // The current point must already be p1. The tangent there is (p2 - p0) / 2 and a Bézier handle
  // is a third of it, hence the sixth.
  cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                 p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
}

}  // namespace

void Painter::SmoothLoop(const std::vector<Pt>& p) const {
  const size_t n = p.size();
  if (n < 3) return Polygon(p);
  cairo_move_to(cr_, p[0].x, p[0].y);
  // Neighbours wrap around the loop. Adding n before subtracting 1 keeps the unsigned index from
  // underflowing at i = 0.
  for (size_t i = 0; i < n; ++i)
    CurveSegment(cr_, p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n]);
  cairo_close_path(cr_);
}

void Painter::SmoothOpen(const std::vector<Pt>& p) const {
  const size_t n = p.size();
  if (n < 2) return;
  cairo_move_to(cr_, p[0].x, p[0].y);
  // The ends have no outer neighbour, so the end point itself stands in for it.
  for (size_t i = 0; i + 1 < n; ++i)
    CurveSegment(cr_, p[i == 0 ? 0 : i - 1], p[i], p[i + 1], p[std::min(i + 2, n - 1)]);
}

void Painter::Stroke(float width) const {
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void Painter::Blur(float radius) {
  // At least one pixel, so even a radius of 0 softens the picture.
  const int r = std::max(1, static_cast<int>(std::lround(radius)));
  cairo_surface_flush(surface_);
  uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    // Rows step by 4 bytes per pixel, columns by the stride. Averaging premultiplied bytes keeps
    // transparent pixels from bleeding colour, and as all four channels round alike, colour stays
    // within alpha.
    for (int y = 0; y < h_; ++y) BoxLine(data + static_cast<size_t>(y) * stride, w_, 4, r, scratch);
    for (int x = 0; x < w_; ++x) BoxLine(data + x * 4, h_, stride, r, scratch);
  }
  cairo_surface_mark_dirty(surface_);
}

void Painter::Composite(const Painter& layer, float alpha, cairo_operator_t op) const {
  // Restores the operator and source afterwards. The layer's corner lands on the current origin,
  // so a transform active here moves it too.
  cairo_save(cr_);
  cairo_set_operator(cr_, op);
  cairo_set_source_surface(cr_, layer.surface_, 0, 0);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

// Leaves the target's source changed, so callers who need the old one must save and restore around
// it. With padding, edge pixels repeat over everything the target's clip allows, not just this
// picture's area.
void Painter::PaintOnto(const Painter& target, float alpha) const {
  cairo_set_source_surface(target.cr_, surface_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(target.cr_), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(target.cr_), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(target.cr_, alpha);
}

void Painter::MaskOnto(const Painter& target, cairo_pattern_t* mask) const {
  cairo_set_source_surface(target.cr_, surface_, 0, 0);
  cairo_mask(target.cr_, mask);
}

void Painter::Place(const Painter& picture, float x, float y, float w, float h, float alpha) const {
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, w / picture.w_, h / picture.h_);
  cairo_set_source_surface(cr_, picture.surface_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  // Edge pixels repeat outwards, so an opaque picture stays opaque to its
  // border when scaled.
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  // Confines the padded edges to the picture's own area. The rectangle joins whatever path is
  // pending, so call this with no path under construction.
  cairo_rectangle(cr_, 0, 0, picture.w_, picture.h_);
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

void Painter::Grain(uint64_t seed, float amount, int cell) {
  cairo_surface_flush(surface_);
  uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Rounded up so a partial last block has its own value: 10 pixels in blocks of 4 need 3. `cell`
  // must be at least 1.
  const int cw = (w_ + cell - 1) / cell;
  std::vector<float> row(cw);
  Random random(seed);
  for (int y = 0; y < h_; ++y) {
    // One row of noise serves `cell` pixel rows. It is drawn whatever the pixels hold, so the
    // picture's content doesn't alter the pattern.
    if (y % cell == 0)
      for (float& v : row) v = (random.Unit() * 2 - 1) * amount;
    uint32_t* px = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w_; ++x) {
      const uint32_t p = px[x];
      const int a = p >> 24;
      if (a == 0) continue;
      // Scaled by alpha to suit premultiplied colour: noise of 0.1 shifts an opaque pixel by 26
      // but one at alpha 128 by 13. All three colours share the shift, and the clamp below keeps
      // them within alpha.
      const int shift = static_cast<int>(std::lround(row[x / cell] * a));
      uint32_t out = p & 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const int v = std::clamp(static_cast<int>((p >> (c * 8)) & 255) + shift, 0, a);
        out |= static_cast<uint32_t>(v) << (c * 8);
      }
      px[x] = out;
    }
  }
  cairo_surface_mark_dirty(surface_);
}

std::vector<unsigned char> Painter::Pixels() const {
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<unsigned char> out(static_cast<size_t>(w_) * h_ * 4);
  for (int y = 0; y < h_; ++y) {
    const uint32_t* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w_; ++x) {
      const uint32_t p = px[x];
      const unsigned a = p >> 24;
      unsigned char* o = &out[(static_cast<size_t>(y) * w_ + x) * 4];
      // cairo keeps premultiplied ARGB in a native word; undo both.
      for (int c = 0; c < 3; ++c) {
        const unsigned v = (p >> ((2 - c) * 8)) & 255;
        // Fully transparent pixels have no colour to recover and come out black, which also avoids
        // dividing by zero.
        o[c] = a ? static_cast<unsigned char>(std::min(255u, (v * 255 + a / 2) / a)) : 0;
      }
      o[3] = static_cast<unsigned char>(a);
    }
  }
  return out;
}

bool Painter::SavePng(const std::filesystem::path& file, std::string* error) const {
  return PngFile::Write(file, Pixels(), w_, h_, error);
}

}  // namespace qvtools
