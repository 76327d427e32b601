/*
 * Paints the reusable parts of a landscape on the caller's Painter, each method adding its layer
 * over what is already there. None keeps state between calls: variation comes from a Random or
 * noise seeded by the argument, so equal arguments on an equal canvas repeat the same shapes. Soft
 * light goes through Ornament::Glow, while solid areas are filled directly. Finish belongs at the
 * end, since its fibres and darkened edges should lie over everything else.
 */
#include "tools/sprites/Scenery.h"

#include <cmath>
#include <numbers>

#include "tools/common/Random.h"
#include "tools/sprites/Ornament.h"

namespace qvtools {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// Smooth value noise on a line: the same seed and x always give the same
// height, so a ridge can be drawn and then walked on.
float Noise1(uint64_t seed, float x) {
  const float i = std::floor(x);
  auto at = [&](float k) {
    // The whole number k becomes part of the seed, so neighbouring segments agree on the height at
    // their shared point. Going through int64_t matters for negative k, because converting a
    // negative float straight to unsigned is undefined.
    Random r(seed ^ (static_cast<uint64_t>(static_cast<int64_t>(k)) * 0x9E3779B97F4A7C15ull));
    r.Next();
    return r.Unit() * 2 - 1;
  };
  const float t = x - i;
  // This easing has zero slope at both ends, so segments meet without a kink: t 0.25 gives about
  // 0.16 and t 0.5 gives 0.5.
  const float s = t * t * (3 - 2 * t);
  return at(i) + (at(i + 1) - at(i)) * s;
}

}  // namespace

void Scenery::Sky(const Painter& p, const std::vector<Painter::Stop>& stops) {
  p.Linear({0, 0}, {0, static_cast<float>(p.height())}, stops);
  p.Flood();
}

// The disc is drawn second, with normal blending, so it sits on the screened halo. The halo
// reaches 3.2 times r, 384 pixels for an r of 120. A core with alpha 0 leaves the halo alone, as
// the portraits do.
void Scenery::Sun(const Painter& p, Pt c, float r, Rgba core, Rgba halo) {
  Ornament::Glow(p, r * 1.2f, 0.8f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    l.Circle(c, r * 3.2f);
    l.Radial(c, 0, r * 3.2f, {{0, halo}, {1, halo.WithAlpha(0)}});
    l.Fill();
  });
  Ornament::Glow(p, r * 0.35f, 1.0f, CAIRO_OPERATOR_OVER, [&](const Painter& l) {
    l.Circle(c, r);
    l.Radial(c, 0, r, {{0, core.Lighter(0.6f)}, {0.7f, core}, {1, core.WithAlpha(0.85f)}});
    l.Fill();
  });
}

void Scenery::Stars(const Painter& p, uint64_t seed, int count, float maxY, Rgba colour) {
  Random r(seed);
  const float w = static_cast<float>(p.width());
  for (int i = 0; i < count; ++i) {
    // The square root is at most 1, so it can only pull a star upwards, which thins them out
    // towards maxY. maxY must be above 0, since it also divides below.
    const Pt c{r.Range(0, w), r.Range(0, maxY) * std::sqrt(r.Unit())};
    // Multiplying two draws favours small stars. Sizes run from 0.6 to 2.4, and the sparkle needs
    // a product above about 0.78, which few reach.
    const float size = 0.6f + 1.8f * r.Unit() * r.Unit();
    const float a = r.Range(0.35f, 1.0f) * (1.0f - 0.6f * c.y / maxY);
    p.Circle(c, size);
    p.Colour(colour.WithAlpha(a));
    p.Fill();
    if (size > 2.0f) Ornament::Sparkle(p, c, size * 4.5f, colour.WithAlpha(a * 0.8f));
  }
}

// Scatters nine ellipses around y in a single glow layer, so alpha is handed over once for the
// band, not per ellipse. Centres may lie a tenth of the width outside the picture, so the band
// does not thin out at its sides.
void Scenery::Mist(const Painter& p, uint64_t seed, float y, float thickness, Rgba colour,
                   float alpha) {
  Random r(seed);
  const float w = static_cast<float>(p.width());
  Ornament::Glow(p, thickness * 0.35f, alpha, CAIRO_OPERATOR_OVER, [&](const Painter& l) {
    l.Colour(colour);
    for (int i = 0; i < 9; ++i) {
      l.Ellipse({r.Range(-0.1f, 1.1f) * w, y + r.Range(-0.4f, 0.4f) * thickness},
                r.Range(0.12f, 0.3f) * w, thickness * r.Range(0.3f, 0.6f));
      l.Fill();
    }
  });
}

// Adds three noise waves, broad to fine, with rough strengthening the two finer ones. Since x is
// divided by w, a caller placing things on a ridge must pass the picture width and the same other
// arguments as Ridge. With baseY 600 and amp 100, a sum of 0 gives y 550; at rough 1 the limits
// are 493 and 607.
float Scenery::RidgeHeight(uint64_t seed, float baseY, float amp, float rough, float x, float w) {
  const float u = x / w;
  float h = Noise1(seed, u * 3.0f) * 0.6f + Noise1(seed + 1, u * 7.0f) * 0.3f * (0.4f + rough) +
            Noise1(seed + 2, u * 19.0f) * 0.12f * rough;
  return baseY - amp * (0.5f + 0.5f * h);
}

void Scenery::Ridge(const Painter& p, uint64_t seed, float baseY, float amp, float rough, Rgba top,
                    Rgba bottom, Rgba rim) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // The line is drawn twice: closed down to the bottom for the fill, then open for the rim, so no
  // light runs along the sides. It starts and ends outside the picture to hide its ends.
  auto line = [&](const Painter& l) {
    cairo_move_to(l.cr(), -4, RidgeHeight(seed, baseY, amp, rough, -4, w));
    for (float x = 0; x <= w + 8; x += 8)
      cairo_line_to(l.cr(), x, RidgeHeight(seed, baseY, amp, rough, x, w));
  };
  line(p);
  cairo_line_to(p.cr(), w + 8, h + 4);
  cairo_line_to(p.cr(), -4, h + 4);
  cairo_close_path(p.cr());
  p.Linear({0, baseY - amp}, {0, h}, {{0, top}, {1, bottom}});
  p.Fill();
  if (rim.a > 0)
    Ornament::Glow(p, 2.5f, 1.0f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
      line(l);
      l.Colour(rim);
      l.Stroke(3);
    });
}

void Scenery::Water(const Painter& p, uint64_t seed, float horizon, Rgba top, Rgba bottom,
                    Rgba glint, float glintX) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  cairo_rectangle(p.cr(), 0, horizon, w, h - horizon);
  p.Linear({0, horizon}, {0, h}, {{0, top}, {1, bottom}});
  p.Fill();
  Random r(seed);
  for (int i = 0; i < 260; ++i) {
    const float t = r.Unit();
    // Squaring t crowds glints near the horizon: t 0.5 lies a quarter of the way down. Spread,
    // length and thickness grow with t, so nearer glints look larger.
    const float y = horizon + (h - horizon) * t * t;
    const float spread = 60 + 500 * t;
    const float x = glintX + r.Range(-1, 1) * spread * r.Unit();
    const float len = 6 + 50 * t * r.Unit();
    cairo_move_to(p.cr(), x - len / 2, y);
    cairo_line_to(p.cr(), x + len / 2, y);
    // A glint lies at most 560 from glintX, so the last factor stays at 0.2 or more and alpha
    // cannot go negative.
    p.Colour(glint.WithAlpha(glint.a * r.Range(0.15f, 0.7f) * (1 - std::fabs(x - glintX) / 700)));
    p.Stroke(1 + 2.5f * t);
  }
}

// Draws thin wedges fanned around dirDeg, where 0 points up, 90 right and 180 down. Each is 2 to 7
// degrees wide and fades out at 0.7 of its reach, so its far edge is never seen.
void Scenery::Shafts(const Painter& p, uint64_t seed, Pt from, float spreadDeg, float dirDeg,
                     int count, Rgba colour) {
  Random r(seed);
  const float reach = static_cast<float>(p.width() + p.height());
  Ornament::Glow(p, 18, 1.0f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    for (int i = 0; i < count; ++i) {
      const float a = (dirDeg + r.Range(-0.5f, 0.5f) * spreadDeg) * kDeg;
      const float half = r.Range(1.0f, 3.5f) * kDeg;
      cairo_move_to(l.cr(), from.x, from.y);
      cairo_line_to(l.cr(), from.x + reach * std::sin(a - half),
                    from.y - reach * std::cos(a - half));
      cairo_line_to(l.cr(), from.x + reach * std::sin(a + half),
                    from.y - reach * std::cos(a + half));
      cairo_close_path(l.cr());
      l.Radial(from, 0, reach * 0.7f,
               {{0, colour.WithAlpha(r.Range(0.4f, 1.0f))}, {1, colour.WithAlpha(0)}});
      l.Fill();
    }
  });
}

void Scenery::Motes(const Painter& p, uint64_t seed, int count, Rgba colour, float minY,
                    float maxY) {
  Random r(seed);
  const float w = static_cast<float>(p.width());
  Ornament::Glow(p, 2, 1.0f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    for (int i = 0; i < count; ++i) {
      l.Circle({r.Range(0, w), r.Range(minY, maxY)}, r.Range(1.0f, 4.0f));
      l.Colour(colour.WithAlpha(r.Range(0.3f, 1.0f)));
      l.Fill();
    }
  });
}

void Scenery::Finish(Painter& p, uint64_t seed, float vignette) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // Paper fibres: long faint strokes, lighter and darker, as on cold-press paper.
  Random r(seed);
  for (int i = 0; i < 70; ++i) {
    const Pt a{r.Range(0, w), r.Range(0, h)};
    const float ang = r.Range(0, 360) * kDeg, len = r.Range(20, 90);
    // The two control points swing to opposite sides of the stroke's direction, which gives each
    // fibre a slight S bend.
    cairo_move_to(p.cr(), a.x, a.y);
    cairo_curve_to(p.cr(), a.x + len * 0.3f * std::cos(ang + 0.4f),
                   a.y + len * 0.3f * std::sin(ang + 0.4f), a.x + len * 0.7f * std::cos(ang - 0.3f),
                   a.y + len * 0.7f * std::sin(ang - 0.3f), a.x + len * std::cos(ang),
                   a.y + len * std::sin(ang));
    p.Colour(i % 2 ? Rgba{1, 1, 1, 0.05f} : Rgba{0, 0, 0, 0.04f});
    p.Stroke(r.Range(0.6f, 1.4f));
  }
  const Pt c{w / 2, h * 0.45f};
  const float diagonal = std::sqrt(w * w + h * h);
  cairo_rectangle(p.cr(), 0, 0, w, h);
  // Darkening starts at 0.3 of the diagonal and would be full at 0.62, beyond the corners. On a
  // 512 by 768 picture the radii are 277 and 572 and the farthest corner is 494 away, so it gets
  // about 73 percent of vignette.
  p.Radial(c, diagonal * 0.3f, diagonal * 0.62f,
           {{0, {0, 0, 0, 0}}, {1, {0.02f, 0.01f, 0.04f, vignette}}});
  p.Fill();
}

}  // namespace qvtools
