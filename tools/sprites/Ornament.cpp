#include "tools/sprites/Ornament.h"

#include <cmath>
#include <numbers>

namespace qvtools {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

}  // namespace

void Ornament::Feather(const Painter& p, Pt base, float deg, float length, float width, Rgba light,
                       Rgba dark) {
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, base.x, base.y);
  cairo_rotate(cr, deg * kDeg);
  // Drawn pointing up from the origin: the vane starts a little above the
  // nib, swells to its widest past the middle and curls to the tip.
  const float L = length, W = width / 2;
  cairo_move_to(cr, 0, -L * 0.12f);
  cairo_curve_to(cr, -W * 1.1f, -L * 0.3f, -W * 1.05f, -L * 0.75f, -W * 0.15f, -L);
  cairo_curve_to(cr, W * 0.25f, -L * 0.9f, W * 1.0f, -L * 0.62f, W * 0.9f, -L * 0.3f);
  cairo_curve_to(cr, W * 0.8f, -L * 0.2f, W * 0.4f, -L * 0.12f, 0, -L * 0.12f);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(-W, 0, W, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, dark.r, dark.g, dark.b, dark.a);
  cairo_pattern_add_color_stop_rgba(g, 0.5, light.r, light.g, light.b, light.a);
  cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, dark.a);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // Barbs: fine strokes along the vane, clipped to it.
  cairo_save(cr);
  cairo_clip(cr);
  const Rgba barb = dark.Darker(0.25f).WithAlpha(0.55f);
  cairo_set_source_rgba(cr, barb.r, barb.g, barb.b, barb.a);
  cairo_set_line_width(cr, std::max(0.6f, width * 0.025f));
  for (int i = 0; i < 14; ++i) {
    const float y = -L * (0.2f + 0.75f * i / 14.0f);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, -W * 1.2f, y - L * 0.09f);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, W * 1.2f, y - L * 0.09f);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  // The shaft, pale and tapering into the nib.
  cairo_move_to(cr, 0, L * 0.05f);
  cairo_curve_to(cr, 0, -L * 0.4f, -W * 0.05f, -L * 0.7f, -W * 0.15f, -L * 0.97f);
  const Rgba shaft = light.Lighter(0.6f);
  cairo_set_source_rgba(cr, shaft.r, shaft.g, shaft.b, shaft.a);
  cairo_set_line_width(cr, std::max(1.0f, width * 0.06f));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Ornament::Sparkle(const Painter& p, Pt c, float r, Rgba colour) {
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  // Four concave points: each quarter bends in towards the centre.
  const float k = r * 0.16f;
  cairo_move_to(cr, 0, -r);
  cairo_curve_to(cr, k, -k, k, -k, r, 0);
  cairo_curve_to(cr, k, k, k, k, 0, r);
  cairo_curve_to(cr, -k, k, -k, k, -r, 0);
  cairo_curve_to(cr, -k, -k, -k, -k, 0, -r);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, colour.a);
  cairo_pattern_add_color_stop_rgba(g, 0.35, colour.r, colour.g, colour.b, colour.a);
  cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, colour.a * 0.6f);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void Ornament::Glow(const Painter& p, float radius, float alpha, cairo_operator_t op,
                    const std::function<void(const Painter&)>& draw) {
  // A wide glow has no detail worth keeping: draw and blur it at a quarter
  // of the size and let cairo stretch it back smoothly. Sixteen times less
  // work, and the pictures look the same.
  const int shrink = radius >= 12 ? 4 : radius >= 6 ? 2 : 1;
  Painter layer((p.width() + shrink - 1) / shrink, (p.height() + shrink - 1) / shrink);
  cairo_scale(layer.cr(), 1.0 / shrink, 1.0 / shrink);
  draw(layer);
  layer.Blur(radius / shrink);
  cairo_save(p.cr());
  cairo_set_operator(p.cr(), op);
  cairo_scale(p.cr(), shrink, shrink);
  layer.PaintOnto(p, alpha);
  cairo_restore(p.cr());
}

void Ornament::Shadow(const Painter& p, float radius, float alpha, float dx, float dy,
                      const std::function<void(const Painter&)>& draw) {
  Painter layer(p.width(), p.height());
  cairo_translate(layer.cr(), dx, dy);
  draw(layer);
  // Whatever colours the shape had, its shadow is black.
  cairo_identity_matrix(layer.cr());
  cairo_set_operator(layer.cr(), CAIRO_OPERATOR_IN);
  cairo_set_source_rgba(layer.cr(), 0, 0, 0, 1);
  cairo_paint(layer.cr());
  layer.Blur(radius);
  p.Composite(layer, alpha);
}

void Ornament::Rays(const Painter& p, Pt c, float r, int count, float rotationDeg, Rgba colour) {
  cairo_t* cr = p.cr();
  for (int i = 0; i < count; ++i) {
    const float a = (rotationDeg + 360.0f * i / count) * kDeg;
    const float half = (i % 2 ? 3.0f : 6.5f) * kDeg;
    const float reach = r * (i % 2 ? 0.8f : 1.0f);
    cairo_move_to(cr, c.x, c.y);
    cairo_line_to(cr, c.x + reach * std::sin(a - half), c.y - reach * std::cos(a - half));
    cairo_line_to(cr, c.x + reach * std::sin(a + half), c.y - reach * std::cos(a + half));
    cairo_close_path(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
  cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, colour.a);
  cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace qvtools
