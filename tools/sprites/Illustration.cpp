/*
 * Paints pictures in code, chosen by name. Draw hashes the name into a seed, runs the scene that
 * Recipes holds for it, or Composed if there is none, and ends with Scenery::Finish; Backdrop
 * blurs and dims such a picture. A scene paints from back to front, so the order of its calls
 * decides what covers what. Its random choices come from the seed or small offsets from it, which
 * keeps elements independent. Values taken from one Random depend on the draws before them, so an
 * added draw shifts the rest.
 */
#include "tools/sprites/Illustration.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "tools/common/Random.h"
#include "tools/sprites/Ornament.h"
#include "tools/sprites/Scenery.h"

namespace qvtools {

namespace {

// Many scenes also use fixed pixel positions, such as 640 for a centre line, so changing the
// picture's size means moving those too.
constexpr float kW = Illustration::kWidth, kH = Illustration::kHeight;
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
Rgba H(unsigned hex, float a = 1.0f) { return Rgba::Hex(hex, a); }

// ---- props -----------------------------------------------------------------

void Lantern(const Painter& p, Pt c, float r, Rgba colour) {
  // The halo fades to alpha 0 at 1.8 r, the edge of the circle that carries it, so no rim shows.
  // It goes in before the body, which then covers its middle.
  Ornament::Glow(p, r * 0.9f, 0.9f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    l.Circle(c, r * 1.8f);
    l.Radial(c, 0, r * 1.8f, {{0, colour.Lighter(0.4f)}, {1, colour.WithAlpha(0)}});
    l.Fill();
  });
  p.Ellipse(c, r * 0.8f, r);
  p.Radial({c.x - r * 0.2f, c.y - r * 0.2f}, 0, r * 1.1f,
           {{0, H(0xFFF4C8)}, {0.45f, colour.Lighter(0.25f)}, {1, colour.Darker(0.35f)}});
  p.Fill();
  // Paper ribs.
  cairo_save(p.cr());
  // The ribs are 0.82 r wide at each height, wider than the body near its top and bottom, so they
  // are clipped to the body's outline. The restore drops the clip again before the caps are drawn.
  p.Ellipse(c, r * 0.8f, r);
  cairo_clip(p.cr());
  for (int i = 1; i < 6; ++i) {
    const float y = c.y - r + 2 * r * i / 6;
    p.Ellipse({c.x, y}, r * 0.82f, r * 0.08f);
  }
  p.Colour(colour.Darker(0.45f).WithAlpha(0.35f));
  p.Stroke(1.5f);
  cairo_restore(p.cr());
  const Rgba cap = H(0x2B1A14);
  cairo_rectangle(p.cr(), c.x - r * 0.35f, c.y - r * 1.08f, r * 0.7f, r * 0.16f);
  cairo_rectangle(p.cr(), c.x - r * 0.35f, c.y + r * 0.92f, r * 0.7f, r * 0.16f);
  p.Colour(cap);
  p.Fill();
  cairo_move_to(p.cr(), c.x, c.y + r * 1.08f);
  cairo_line_to(p.cr(), c.x, c.y + r * 1.6f);
  p.Colour(colour.Darker(0.2f));
  // The thread stays at least 1.5 wide. r * 0.06 passes that only above r = 25, so the tiny far
  // lanterns keep a visible one.
  p.Stroke(std::max(1.5f, r * 0.06f));
}

// Draws one row of gabled houses from left to right. Their walls run down to the bottom of the
// picture, so no gap can open below baseY. A window colour with alpha 0 draws no windows and also
// skips their random draws, which changes the skyline for the same seed.
void Roofs(const Painter& p, uint64_t seed, float baseY, float minH, float maxH, Rgba colour,
           Rgba window) {
  Random r(seed);
  float x = -20;
  while (x < kW + 20) {
    const float w = r.Range(60, 140), h = r.Range(minH, maxH);
    const float peak = r.Range(18, 45);
    cairo_move_to(p.cr(), x, kH);
    cairo_line_to(p.cr(), x, baseY - h);
    cairo_line_to(p.cr(), x + w / 2, baseY - h - peak);
    cairo_line_to(p.cr(), x + w, baseY - h);
    cairo_line_to(p.cr(), x + w, kH);
    cairo_close_path(p.cr());
    p.Colour(colour);
    p.Fill();
    if (window.a > 0)
      for (int k = 0; k < 3; ++k)
        if (r.Chance(0.55f)) {
          const float wx = x + w * r.Range(0.15f, 0.7f), wy = baseY - h + r.Range(10, h * 0.7f);
          cairo_rectangle(p.cr(), wx, wy, 9, 12);
          p.Colour(window.WithAlpha(r.Range(0.5f, 1.0f)));
          p.Fill();
        }
    // Houses overlap by up to 15, which hides the seams. The step is at least 60 - 15 = 45, so the
    // loop ends.
    x += w - r.Range(0, 15);
  }
}

// Draws in a frame moved to c and turned by deg, so the measures below are shares of s from the
// centre, with the neck pointing up before the turn.
void Bottle(const Painter& p, Pt c, float s, float deg, Rgba glass) {
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, deg * kDeg);
  // Body, neck, cork.
  p.RoundedRect(-s * 0.35f, -s * 0.5f, s * 0.7f, s * 1.1f, s * 0.22f);
  // Body and neck share one path and one fill. They overlap by 0.08 s, and since the glass is
  // see-through, two fills would show a darker band there.
  p.RoundedRect(-s * 0.12f, -s * 0.82f, s * 0.24f, s * 0.4f, s * 0.06f);
  p.Linear({-s * 0.35f, 0}, {s * 0.35f, 0},
           {{0, glass.Darker(0.3f).WithAlpha(0.85f)},
            {0.35f, glass.Lighter(0.3f).WithAlpha(0.6f)},
            {1, glass.Darker(0.4f).WithAlpha(0.9f)}});
  p.Fill();
  // The rolled letter inside.
  p.RoundedRect(-s * 0.15f, -s * 0.3f, s * 0.3f, s * 0.7f, s * 0.08f);
  p.Colour(H(0xF7EBD0, 0.85f));
  p.Fill();
  cairo_move_to(cr, -s * 0.15f, -s * 0.05f);
  cairo_line_to(cr, s * 0.15f, -s * 0.05f);
  p.Colour(H(0xB2432F, 0.9f));
  p.Stroke(s * 0.05f);
  p.RoundedRect(-s * 0.1f, -s * 0.95f, s * 0.2f, s * 0.16f, s * 0.04f);
  p.Colour(H(0xA77B4F));
  p.Fill();
  // Highlight.
  cairo_move_to(cr, -s * 0.22f, -s * 0.35f);
  cairo_line_to(cr, -s * 0.22f, s * 0.4f);
  p.Colour(H(0xFFFFFF, 0.55f));
  p.Stroke(s * 0.05f);
  cairo_restore(cr);
}

// The uneven edge comes from the seal's own seed, so the same seed repeats its shape whatever else
// the scene draws.
void Seal(const Painter& p, uint64_t seed, Pt c, float r, Rgba wax) {
  Random rnd(seed);
  std::vector<Pt> blob;
  // Places 18 points 20 degrees apart, each 0.9 to 1.08 of r from the centre. The shadow and the
  // wax both use this list, so the shadow matches the edge.
  for (int i = 0; i < 18; ++i) {
    const float a = i * 20.0f * kDeg, rr = r * rnd.Range(0.9f, 1.08f);
    blob.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
  }
  Ornament::Shadow(p, r * 0.12f, 0.5f, r * 0.05f, r * 0.1f, [&](const Painter& l) {
    l.SmoothLoop(blob);
    l.Fill();
  });
  p.SmoothLoop(blob);
  p.Radial({c.x - r * 0.3f, c.y - r * 0.35f}, 0, r * 1.3f,
           {{0, wax.Lighter(0.35f)}, {0.5f, wax}, {1, wax.Darker(0.45f)}});
  p.Fill();
  // The pressed ring and a quill in it.
  p.Circle(c, r * 0.66f);
  p.Colour(wax.Darker(0.4f).WithAlpha(0.7f));
  p.Stroke(r * 0.07f);
  p.Circle({c.x - r * 0.02f, c.y - r * 0.03f}, r * 0.66f);
  p.Colour(wax.Lighter(0.4f).WithAlpha(0.35f));
  p.Stroke(r * 0.03f);
  Ornament::Feather(p, {c.x - r * 0.28f, c.y + r * 0.36f}, 40, r * 0.95f, r * 0.32f,
                    wax.Lighter(0.35f), wax.Darker(0.5f));
}

void Envelope(const Painter& p, Pt c, float w, float deg, Rgba paper) {
  cairo_t* cr = p.cr();
  const float h = w * 0.62f;
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, deg * kDeg);
  Ornament::Shadow(p, 8, 0.35f, 4, 8, [&](const Painter& l) {
    // The shadow is drawn through the layer's own context, so the move and turn made on cr are
    // repeated there to line up with the envelope.
    cairo_save(l.cr());
    cairo_translate(l.cr(), c.x, c.y);
    cairo_rotate(l.cr(), deg * kDeg);
    cairo_rectangle(l.cr(), -w / 2, -h / 2, w, h);
    l.Fill();
    cairo_restore(l.cr());
  });
  cairo_rectangle(cr, -w / 2, -h / 2, w, h);
  p.Linear({0, -h / 2}, {0, h / 2}, {{0, paper.Lighter(0.2f)}, {1, paper.Darker(0.08f)}});
  p.Fill();
  cairo_move_to(cr, -w / 2, -h / 2);
  cairo_line_to(cr, 0, h * 0.1f);
  cairo_line_to(cr, w / 2, -h / 2);
  p.Colour(paper.Darker(0.25f));
  p.Stroke(2);
  cairo_restore(cr);
}

// Two curves meet at c and end at wing tips s to either side and 0.1 s higher. The line is at
// least 2 wide, so a gull of s = 14, which would get 1.68, still shows.
void Gull(const Painter& p, Pt c, float s, Rgba colour) {
  cairo_move_to(p.cr(), c.x - s, c.y - s * 0.1f);
  cairo_curve_to(p.cr(), c.x - s * 0.6f, c.y - s * 0.55f, c.x - s * 0.2f, c.y - s * 0.4f, c.x, c.y);
  cairo_curve_to(p.cr(), c.x + s * 0.2f, c.y - s * 0.4f, c.x + s * 0.6f, c.y - s * 0.55f, c.x + s,
                 c.y - s * 0.1f);
  p.Colour(colour);
  p.Stroke(std::max(2.0f, s * 0.12f));
}

// Sizes scale with s, which is 1 for a lamp 300 high; at h = 150 the post is 3.5 wide. base is the
// foot of the post, and the lantern sits on top of it, adding 58 s to the height.
void StreetLamp(const Painter& p, Pt base, float h, Rgba light) {
  const float s = h / 300;
  cairo_move_to(p.cr(), base.x, base.y);
  cairo_line_to(p.cr(), base.x, base.y - h);
  p.Colour(H(0x0E1326));
  p.Stroke(7 * s);
  // The glow goes over the post but under the lantern, so the glass and its cap stay sharp. A
  // light with low alpha gives a weak glow, which Lamplighter uses for lamps not yet lit.
  Ornament::Glow(p, 40 * s, 1.0f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    l.Circle({base.x, base.y - h - 18 * s}, 110 * s);
    l.Radial({base.x, base.y - h - 18 * s}, 0, 110 * s, {{0, light}, {1, light.WithAlpha(0)}});
    l.Fill();
  });
  p.Polygon({{base.x - 18 * s, base.y - h - 40 * s},
             {base.x + 18 * s, base.y - h - 40 * s},
             {base.x + 12 * s, base.y - h},
             {base.x - 12 * s, base.y - h}});
  p.Colour(light.Lighter(0.5f));
  p.Fill();
  p.Polygon({{base.x - 24 * s, base.y - h - 40 * s},
             {base.x + 24 * s, base.y - h - 40 * s},
             {base.x, base.y - h - 58 * s}});
  p.Colour(H(0x0E1326));
  p.Fill();
}

// A road seen in perspective: `width` wide at the bottom of the picture,
// narrowing along a curve to a point on the horizon.
void Road(const Painter& p, Pt near, Pt bend, Pt far, float width, Rgba colour, Rgba edge) {
  // Samples a quadratic curve from near to far, pulled towards bend, at 25 points. The half width
  // shrinks with (1 - t) squared: for width 420 it is 212 at the near end, 54.5 halfway and 2 at
  // the far end, so the road never closes to nothing.
  std::vector<Pt> left, right;
  for (int i = 0; i <= 24; ++i) {
    const float t = i / 24.0f, u = 1 - t;
    const Pt c{u * u * near.x + 2 * u * t * bend.x + t * t * far.x,
               u * u * near.y + 2 * u * t * bend.y + t * t * far.y};
    const float half = width / 2 * (1 - t) * (1 - t) + 2;
    left.push_back({c.x - half, c.y});
    right.push_back({c.x + half, c.y});
  }
  std::vector<Pt> outline(left.begin(), left.end());
  // The right side is added in reverse, so the outline runs up one side and down the other without
  // crossing itself.
  outline.insert(outline.end(), right.rbegin(), right.rend());
  p.Polygon(outline);
  p.Linear({0, far.y}, {0, near.y}, {{0, colour.Lighter(0.3f)}, {1, colour}});
  cairo_fill_preserve(p.cr());
  p.Colour(edge);
  p.Stroke(2);
}

void Flower(const Painter& p, Pt c, float r, Rgba petal) {
  // Two rings of petals, the outer one in shade, round a dark heart.
  for (int ring = 0; ring < 2; ++ring) {
    const float rr = ring ? r * 0.6f : r;
    for (int i = 0; i < 11; ++i) {
      // Eleven petals 32.7 degrees apart come to 359.7, almost a full turn. The inner ring starts
      // 16 degrees on, about half a step, so its petals lie over the gaps of the outer one.
      const float a = (i * 32.7f + ring * 16.0f) * kDeg;
      p.Ellipse({c.x + rr * 0.55f * std::cos(a), c.y + rr * 0.42f * std::sin(a)}, rr * 0.48f,
                rr * 0.24f, i * 32.7f + ring * 16.0f);
    }
    p.Radial(c, 0, rr * 1.1f,
             {{0, ring ? petal.Lighter(0.25f) : petal}, {1, petal.Darker(ring ? 0.05f : 0.3f)}});
    p.Fill();
  }
  p.Circle(c, r * 0.2f);
  p.Colour(H(0x5A2A08));
  p.Fill();
}

// ---- scenes ----------------------------------------------------------------

using Recipe = std::function<void(Painter&, uint64_t)>;

void PaperLantern(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x241B4A)}, {0.45f, H(0x8C3B5E)}, {0.75f, H(0xF08A4B)}, {1, H(0xFFC98A)}});
  Scenery::Sun(p, {900, 560}, 70, H(0xFFD08A), H(0xFF8A4A, 0.7f));
  Scenery::Stars(p, s, 60, 260, H(0xFFF1D6));
  Scenery::Mist(p, s + 1, 470, 90, H(0xFFB27A), 0.35f);
  Roofs(p, s + 2, 600, 40, 120, H(0x4A2140), H(0xFFC36B));
  Roofs(p, s + 3, 680, 60, 150, H(0x24102A), H(0xFFB050));
  // Two strings of lanterns sagging across the street.
  for (int row = 0; row < 2; ++row) {
    const float y0 = row ? 120.0f : 60.0f, sag = row ? 120.0f : 90.0f;
    // A parabola hangs the string: u runs from -1 to 1 across the picture, so the ends are at y0
    // and the middle at y0 + sag. The first row goes from 60 down to 150, the second from 120 to
    // 240.
    auto y = [&](float x) {
      const float u = x / kW * 2 - 1;
      return y0 + sag * (1 - u * u);
    };
    cairo_move_to(p.cr(), 0, y(0));
    for (float x = 0; x <= kW; x += 16) cairo_line_to(p.cr(), x, y(x));
    p.Colour(H(0x1C0F1C, 0.8f));
    p.Stroke(2.5f);
    for (int i = 0; i < 7; ++i) {
      const float x = (i + (row ? 0.5f : 0.0f)) * kW / 6.5f + 40;
      const Rgba c = (i + row) % 3 == 0   ? H(0xFF6A3D)
                     : (i + row) % 3 == 1 ? H(0xFF9A3C)
                                          : H(0xE8413C);
      // The 42 drops the centre so that the cap stays below the string: with r = 30 the cap
      // reaches 32.4 above the centre, leaving 9.6. The larger lanterns of the second row get 6
      // more.
      Lantern(p, {x, y(x) + 42 + row * 6.0f}, row ? 40.0f : 30.0f, c);
    }
  }
  // Sky lanterns rising far away.
  Random r(s + 4);
  for (int i = 0; i < 14; ++i)
    Lantern(p, {r.Range(80, kW - 80), r.Range(250, 430)}, r.Range(6, 12), H(0xFFA64D));
  Scenery::Motes(p, s + 5, 70, H(0xFFD28A), 300, 700);
}

void QuietMargin(Painter& p, uint64_t s) {
  // A warm wall with a window onto a pale morning.
  Scenery::Sky(p, {{0, H(0xE9DCC6)}, {1, H(0xCBB89B)}});
  const float wx = 640, wy = 70, ww = 520, wh = 400;
  // The view outside is clipped to the pane, so the sun and ridges can run past it. The clip has
  // to go before the frame is stroked, since half of its 16-pixel line lies outside the pane and
  // would be cut off.
  cairo_save(p.cr());
  cairo_rectangle(p.cr(), wx, wy, ww, wh);
  cairo_clip(p.cr());
  p.Linear({0, wy}, {0, wy + wh}, {{0, H(0xBFDDF2)}, {0.7f, H(0xF5E9D8)}, {1, H(0xFBEFD9)}});
  p.Flood();
  Scenery::Sun(p, {wx + 360, wy + 130}, 45, H(0xFFF8E4), H(0xFFF2C6, 0.8f));
  Scenery::Ridge(p, s, wy + wh - 40, 90, 0.3f, H(0xA9C3C9), H(0xC9D6CF), {0, 0, 0, 0});
  Scenery::Ridge(p, s + 1, wy + wh, 60, 0.2f, H(0x8EAE9C), H(0x9FB9A2), {0, 0, 0, 0});
  cairo_restore(p.cr());
  // Window frame and cross bars.
  cairo_rectangle(p.cr(), wx, wy, ww, wh);
  cairo_move_to(p.cr(), wx + ww / 2, wy);
  cairo_line_to(p.cr(), wx + ww / 2, wy + wh);
  cairo_move_to(p.cr(), wx, wy + wh * 0.45f);
  cairo_line_to(p.cr(), wx + ww, wy + wh * 0.45f);
  p.Colour(H(0x6E5A48));
  // Square caps apply to the ends of the cross bars. cairo keeps the setting on the context, so
  // round caps are put back for the strokes that follow.
  cairo_set_line_cap(p.cr(), CAIRO_LINE_CAP_SQUARE);
  p.Stroke(16);
  cairo_set_line_cap(p.cr(), CAIRO_LINE_CAP_ROUND);
  // A sill with a potted plant, and a curtain drawn aside.
  cairo_rectangle(p.cr(), wx - 30, wy + wh, ww + 60, 18);
  p.Colour(H(0x7E6852));
  p.Fill();
  p.Polygon(
      {{wx + 60, wy + wh}, {wx + 110, wy + wh}, {wx + 102, wy + wh - 50}, {wx + 68, wy + wh - 50}});
  p.Colour(H(0xB5643C));
  p.Fill();
  Random leaves(s + 5);
  for (int i = 0; i < 9; ++i) {
    const float a = -70 + i * 17.5f;
    p.Ellipse({wx + 85 + 40 * std::sin(a * kDeg), wy + wh - 70 - 35 * std::cos(a * kDeg)}, 30, 10,
              a - 90);
    p.Colour(i % 2 ? H(0x4E7D4A) : H(0x6B9A5B));
    p.Fill();
  }
  cairo_move_to(p.cr(), wx + ww + 10, wy - 30);
  cairo_curve_to(p.cr(), wx + ww - 40, wy + 150, wx + ww + 40, wy + 300, wx + ww - 10,
                 wy + wh + 60);
  cairo_line_to(p.cr(), wx + ww + 120, wy + wh + 60);
  cairo_line_to(p.cr(), wx + ww + 120, wy - 30);
  cairo_close_path(p.cr());
  p.Linear({wx + ww - 40, 0}, {wx + ww + 120, 0},
           {{0, H(0xE7D3B8)}, {0.5f, H(0xC9AE8E)}, {1, H(0xDCC4A4)}});
  p.Fill();
  // Morning light falling through it onto the desk.
  Scenery::Shafts(p, s + 2, {wx + ww * 0.7f, wy - 40}, 26, 218, 7, H(0xFFF3D0, 0.8f));
  // The desk and an open book with a margin left blank.
  cairo_rectangle(p.cr(), 0, 520, kW, 200);
  p.Linear({0, 520}, {0, kH}, {{0, H(0x8A6446)}, {1, H(0x4E3423)}});
  p.Fill();
  Ornament::Shadow(p, 14, 0.45f, 10, 14, [&](const Painter& l) {
    l.Polygon({{250, 560}, {640, 530}, {1030, 560}, {1010, 700}, {640, 690}, {270, 700}});
    l.Fill();
  });
  for (int side = -1; side <= 1; side += 2) {
    // Both pages come from one set of numbers: side mirrors each offset about the spine at 640.
    const float x0 = 640, x1 = 640 + side * 380.0f;
    cairo_move_to(p.cr(), x0, 535);
    cairo_curve_to(p.cr(), x0 + side * 120.0f, 515, x1 - side * 80.0f, 525, x1, 555);
    cairo_line_to(p.cr(), x1 - side * 14.0f, 690);
    cairo_curve_to(p.cr(), x1 - side * 90.0f, 665, x0 + side * 120.0f, 660, x0, 685);
    cairo_close_path(p.cr());
    p.Linear({x0, 0}, {x1, 0}, {{0, H(0xD9CBB2)}, {0.15f, H(0xF7EEDD)}, {1, H(0xFBF5E9)}});
    p.Fill();
    for (int line = 0; line < 7; ++line) {
      const float y = 565 + line * 16.0f;
      cairo_move_to(p.cr(), x0 + side * 60.0f, y);
      // The text lines end 260 from the spine while the page reaches 380, which leaves the outer
      // 120 blank as the margin.
      cairo_line_to(p.cr(), x0 + side * 260.0f, y + 3);
    }
    p.Colour(H(0x7C6A58, 0.35f));
    p.Stroke(2);
  }
  Ornament::Feather(p, {420, 660}, 58, 300, 70, H(0xFFFFFF), H(0xC9B9A6));
  // Tea going cold beside the book.
  Ornament::Shadow(p, 8, 0.4f, 6, 8, [&](const Painter& l) {
    l.Ellipse({1140, 640}, 80, 22);
    l.Fill();
  });
  p.Ellipse({1140, 640}, 80, 22);
  p.Colour(H(0xF2EEE6));
  p.Fill();
  cairo_move_to(p.cr(), 1085, 585);
  cairo_line_to(p.cr(), 1095, 632);
  cairo_curve_to(p.cr(), 1110, 645, 1170, 645, 1185, 632);
  cairo_line_to(p.cr(), 1195, 585);
  cairo_close_path(p.cr());
  p.Linear({1085, 0}, {1195, 0}, {{0, H(0xD8D2C6)}, {0.4f, H(0xFFFFFF)}, {1, H(0xBDB5A6)}});
  p.Fill();
  p.Ellipse({1140, 585}, 55, 12);
  p.Colour(H(0x8A5A32));
  p.Fill();
  for (int k = 0; k < 3; ++k) {
    const float x = 1120 + k * 20.0f;
    p.SmoothOpen({{x, 570}, {x - 12, 540}, {x + 8, 510}, {x - 6, 480}});
    p.Colour(H(0xFFFFFF, 0.35f));
    p.Stroke(4);
  }
  Scenery::Motes(p, s + 3, 60, H(0xFFF6DA), 80, 520);
}

void StampAndSeal(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x3A0D1A)}, {1, H(0x1A050C)}});
  Ornament::Rays(p, {640, 360}, 900, 28, 4, H(0xB3263E, 0.55f));
  Scenery::Sun(p, {640, 360}, 110, H(0xFFB347, 0.0f), H(0xFF5C5C, 0.45f));
  Random r(s);
  // One Random serves the envelopes, the small seals and the confetti, so changing how many
  // envelopes there are moves what follows. The big seal's edge has a seed of its own and stays as
  // it is.
  for (int i = 0; i < 9; ++i)
    Envelope(p, {r.Range(60, kW - 60), r.Range(60, kH - 60)}, r.Range(150, 240), r.Range(-35, 35),
             H(0xF3E3C3));
  const Rgba waxes[] = {H(0xC81E35), H(0xD9662A), H(0x8E1E5A), H(0xE0A23A)};
  Seal(p, s + 1, {640, 360}, 150, waxes[0]);
  // Seeds start at s + 10 to stay clear of the big seal's s + 1. Six seals cycle through four
  // waxes, so the first two colours come up twice.
  for (int i = 0; i < 6; ++i)
    Seal(p, s + 10 + i, {r.Range(100, kW - 100), r.Range(90, kH - 90)}, r.Range(36, 70),
         waxes[i % 4]);
  // Confetti of brass and ink.
  for (int i = 0; i < 120; ++i) {
    cairo_save(p.cr());
    cairo_translate(p.cr(), r.Range(0, kW), r.Range(0, kH));
    cairo_rotate(p.cr(), r.Range(0, 6.28f));
    cairo_rectangle(p.cr(), -5, -2, 10, 4);
    p.Colour(i % 3 ? H(0xF2C46B, 0.8f) : H(0xFFF2E0, 0.7f));
    p.Fill();
    cairo_restore(p.cr());
  }
}

void Inkfall(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x070A1F)}, {0.6f, H(0x1B1F52)}, {1, H(0x2B1E5E)}});
  Scenery::Stars(p, s, 140, 420, H(0xDCE4FF));
  Scenery::Ridge(p, s + 1, 470, 160, 0.9f, H(0x1A1C48), H(0x121338), H(0x8E8CFF, 0.45f));
  // The fall itself: strands of ink pouring through a gap between two cliffs.
  Random r(s + 2);
  Ornament::Glow(p, 30, 0.9f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    cairo_rectangle(l.cr(), 565, 160, 160, 450);
    l.Colour(H(0x5B4BFF, 0.7f));
    l.Fill();
  });
  for (int i = 0; i < 80; ++i) {
    const float x = 565 + r.Range(0, 160), w = r.Range(3, 14);
    cairo_move_to(p.cr(), x, 150 + r.Range(0, 20));
    cairo_curve_to(p.cr(), x + r.Range(-6, 6), 300, x + r.Range(-10, 10), 450, x + r.Range(-14, 14),
                   600);
    const Rgba c = i % 4 == 0 ? H(0xC9C2FF, 0.8f) : i % 2 ? H(0x2A2A8F, 0.9f) : H(0x4B37B8, 0.9f);
    p.Colour(c);
    p.Stroke(w);
  }
  for (int side = -1; side <= 1; side += 2) {
    // side mirrors the rock for the second cliff. At the top the inner edges, 575 and 715, reach
    // 10 into the strands' range, so painting the cliffs afterwards covers the outermost strands
    // where the fall begins. out lies 40 beyond the picture, so no outer edge shows.
    const float edge = side < 0 ? 575.0f : 715.0f, out = side < 0 ? -40.0f : kW + 40;
    std::vector<Pt> rock = {{edge, 140},
                            {edge + side * 30.0f, 260},
                            {edge + side * 10.0f, 380},
                            {edge + side * 50.0f, 520},
                            {edge + side * 20.0f, 610},
                            {out, 610},
                            {out, 230},
                            {edge + side * 260.0f, 200},
                            {edge + side * 120.0f, 120}};
    p.Polygon(rock);
    p.Linear({edge, 0}, {edge + side * 400.0f, 0},
             {{0, H(0x2E2C6E)}, {0.3f, H(0x15143A)}, {1, H(0x0B0B22)}});
    p.Fill();
    cairo_move_to(p.cr(), edge + side * 120.0f, 120);
    cairo_line_to(p.cr(), edge, 140);
    cairo_line_to(p.cr(), edge + side * 30.0f, 260);
    p.Colour(H(0x9C93FF, 0.6f));
    p.Stroke(3);
  }
  // Pool and splash mist.
  cairo_rectangle(p.cr(), 0, 590, kW, 130);
  p.Linear({0, 590}, {0, kH}, {{0, H(0x19175A)}, {1, H(0x07061E)}});
  p.Fill();
  for (int i = 0; i < 6; ++i) {
    p.Ellipse({645, 610 + i * 16.0f}, 120 + i * 70.0f, 8 + i * 4.0f);
    p.Colour(H(0x9C93FF, 0.3f - i * 0.04f));
    p.Stroke(2);
  }
  Scenery::Mist(p, s + 3, 590, 70, H(0xB7B0FF), 0.55f);
  Scenery::Motes(p, s + 4, 90, H(0xC9C2FF), 420, 660);
  Ornament::Feather(p, {250, 700}, 30, 420, 90, H(0x9FA8FF), H(0x26236B));
}

void SaltLetters(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x9ED8DB)}, {0.55f, H(0xD8F0EA)}, {1, H(0xF6F1E2)}});
  Scenery::Sun(p, {980, 150}, 55, H(0xFFFBEA), H(0xFFF4CF, 0.8f));
  Scenery::Mist(p, s, 200, 70, H(0xFFFFFF), 0.55f);
  Scenery::Water(p, s + 1, 380, H(0x7CC6C4), H(0x3A9A9E), H(0xFFFFFF, 0.9f), 980);
  // Foam lines where the waves break on the sand.
  cairo_move_to(p.cr(), 0, 520);
  // Two sine waves shape the edge of the sand, which stays between 496 and 544. The line is then
  // closed along the bottom of the picture to make it an area.
  for (float x = 0; x <= kW; x += 10)
    cairo_line_to(p.cr(), x, 520 + 18 * std::sin(x * 0.012f) + 6 * std::sin(x * 0.05f));
  cairo_line_to(p.cr(), kW, kH);
  cairo_line_to(p.cr(), 0, kH);
  cairo_close_path(p.cr());
  p.Linear({0, 500}, {0, kH}, {{0, H(0xF1E3C4)}, {1, H(0xD9C39A)}});
  p.Fill();
  // Each foam line sits 16 higher than the last, with its wave shifted by k and a fainter, thinner
  // stroke: alpha 0.7, 0.5, 0.3 and width 4, 3, 2. The first has no shift, so it follows the sand
  // edge 4 above it.
  for (int k = 0; k < 3; ++k) {
    cairo_move_to(p.cr(), 0, 516 - k * 16.0f);
    for (float x = 0; x <= kW; x += 10)
      cairo_line_to(p.cr(), x,
                    516 - k * 16.0f + 18 * std::sin(x * 0.012f + k) + 6 * std::sin(x * 0.05f));
    p.Colour(H(0xFFFFFF, 0.7f - k * 0.2f));
    p.Stroke(4 - k);
  }
  Bottle(p, {420, 600}, 140, -62, H(0x6FBF9F));
  Bottle(p, {760, 640}, 100, 75, H(0x7FB6D6));
  Bottle(p, {1050, 470}, 60, 20, H(0x86C9A8));
  Random r(s + 2);
  for (int i = 0; i < 30; ++i) {
    p.Ellipse({r.Range(0, kW), r.Range(560, kH)}, r.Range(3, 8), r.Range(2, 4));
    p.Colour(H(0xFFFFFF, 0.6f));
    p.Fill();
  }
}

void Undertow(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x2F8C84)}, {0.35f, H(0x0F4A4C)}, {1, H(0x020C10)}});
  // The surface seen from below, and light coming through it.
  Random r(s);
  for (int i = 0; i < 40; ++i) {
    const float y = r.Range(10, 90), x = r.Range(0, kW);
    p.Ellipse({x, y}, r.Range(40, 120), r.Range(4, 10));
    p.Colour(H(0xB9FFF0, r.Range(0.08f, 0.25f)));
    p.Fill();
  }
  Scenery::Shafts(p, s + 1, {700, -60}, 60, 180, 11, H(0x9CF5DF, 0.45f));
  // A slow spiral of current.
  for (int k = 0; k < 5; ++k) {
    cairo_new_path(p.cr());
    for (int i = 0; i <= 200; ++i) {
      const float t = i / 200.0f * 3.2f * std::numbers::pi_v<float>;
      const float rr = 40 + t * (30 + k * 8);
      const float x = 640 + rr * std::cos(t + k), y = 430 + rr * 0.55f * std::sin(t + k);
      if (i == 0)
        cairo_move_to(p.cr(), x, y);
      else
        cairo_line_to(p.cr(), x, y);
    }
    p.Colour(H(0x7FE0CF, 0.12f));
    p.Stroke(3);
  }
  // Kelp from the dark floor.
  for (int i = 0; i < 14; ++i) {
    const float x = r.Range(0, kW), h = r.Range(200, 460), sway = r.Range(-60, 60);
    std::vector<Pt> stem;
    // The sideways swing is scaled by k / 6, so the root stays put and the tip moves furthest.
    // Roots start 10 below the picture, which hides the ends of the thick strokes.
    for (int k = 0; k <= 6; ++k)
      stem.push_back({x + sway * std::sin(k * 0.8f) * k / 6, kH + 10 - h * k / 6});
    p.SmoothOpen(stem);
    p.Colour(i % 2 ? H(0x0A2A22) : H(0x10382C));
    p.Stroke(r.Range(8, 16));
  }
  for (int i = 0; i < 50; ++i) {
    const Pt c{r.Range(0, kW), r.Range(120, 700)};
    p.Circle(c, r.Range(2, 8));
    p.Colour(H(0xCFFFF4, 0.4f));
    p.Stroke(1.5f);
  }
  Scenery::Motes(p, s + 2, 80, H(0x9CF5DF), 100, 700);
}

void GullParade(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x3D9BE9)}, {0.6f, H(0x9FD7FF)}, {1, H(0xE8F6FF)}});
  Scenery::Sun(p, {200, 110}, 60, H(0xFFFCE8), H(0xFFF3B0, 0.8f));
  Scenery::Mist(p, s, 160, 60, H(0xFFFFFF), 0.8f);
  Scenery::Mist(p, s + 1, 300, 40, H(0xFFFFFF), 0.6f);
  Scenery::Water(p, s + 2, 430, H(0x4BA6D8), H(0x1E6FA8), H(0xFFFFFF, 0.9f), 260);
  // The pier running out to sea.
  cairo_move_to(p.cr(), 540, 430);
  cairo_line_to(p.cr(), 740, 430);
  cairo_line_to(p.cr(), 1300, kH);
  cairo_line_to(p.cr(), 100, kH);
  cairo_close_path(p.cr());
  p.Linear({0, 430}, {0, kH}, {{0, H(0xC79A6A)}, {1, H(0x8A5A34)}});
  p.Fill();
  for (int i = 0; i < 14; ++i) {
    // Squaring t packs the planks together near the horizon and spreads them towards the viewer.
    // Their ends move out with the same t squared, so they lie on straight lines, as the pier's
    // sides do.
    const float t = i / 14.0f, y = 430 + (kH - 430) * t * t;
    cairo_move_to(p.cr(), 640 - (100 + 540 * t * t), y);
    cairo_line_to(p.cr(), 640 + (100 + 660 * t * t), y);
  }
  p.Colour(H(0x6B4424, 0.5f));
  p.Stroke(2);
  // Bunting strung from posts.
  const Rgba flags[] = {H(0xFF5A5F), H(0xFFC857), H(0x2EC4B6), H(0xFFFFFF), H(0x5B7CFA)};
  for (int side = -1; side <= 1; side += 2) {
    // bottom is the end nearer the viewer, though its y is smaller, because a taller post carries
    // it. The test for y below 200 picks that post and gives it a foot at 720 and a 14-pixel line,
    // against 440 and 5 for the far one.
    const Pt top{640 + side * 120.0f, 330}, bottom{640 + side * 600.0f, 150};
    for (const Pt& post : {top, bottom}) {
      const float base = post.y < 200 ? 720.0f : 440.0f;
      cairo_move_to(p.cr(), post.x, post.y);
      cairo_line_to(p.cr(), post.x, base);
      p.Colour(H(0x5A3A22));
      p.Stroke(post.y < 200 ? 14.0f : 5.0f);
    }
    for (int i = 0; i < 12; ++i) {
      const float t = i / 12.0f, t2 = (i + 1) / 12.0f;
      // Gives a point on the line between the posts, sagging by 50 in the middle: u = 0.5 lies at
      // y = 240 + 50 = 290. Each flag hangs between two such points and shares one with the next,
      // so the flags form an unbroken row.
      auto at = [&](float u) {
        return Pt{top.x + (bottom.x - top.x) * u,
                  top.y + (bottom.y - top.y) * u + 50 * std::sin(u * 3.1416f)};
      };
      const Pt a = at(t), b = at(t2);
      const float size = 14 + 34 * t;
      p.Polygon({a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2 + size}});
      p.Colour(flags[i % 5]);
      p.Fill();
    }
  }
  Random r(s + 3);
  for (int i = 0; i < 9; ++i)
    Gull(p, {r.Range(100, kW - 100), r.Range(60, 330)}, r.Range(14, 38), H(0xFFFFFF));
}

void LighthouseCipher(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x050816)}, {0.7f, H(0x12214A)}, {1, H(0x22346A)}});
  Scenery::Stars(p, s, 150, 480, H(0xE6EEFF));
  // The cipher: rows of short and long blinks across the sky.
  Random r(s + 1);
  for (int row = 0; row < 3; ++row) {
    float x = 60 + r.Range(0, 300);
    const float y = 70 + row * 55.0f + r.Range(-10, 10);
    const float end = x + r.Range(260, 480);
    while (x < end) {
      // The marks are random and spell nothing. A dash is 26 long and moves on by 42, a dot is 2
      // long and moves on by 18, so both leave a step of 16 between marks. Now and then 40 more is
      // added, like a break between words.
      const bool dash = r.Chance(0.4f);
      cairo_move_to(p.cr(), x, y);
      cairo_line_to(p.cr(), x + (dash ? 26.0f : 2.0f), y);
      p.Colour(H(0xFFE7A3, 0.45f));
      p.Stroke(4);
      x += dash ? 42.0f : 18.0f;
      if (r.Chance(0.15f)) x += 40;
    }
  }
  Scenery::Water(p, s + 2, 500, H(0x14244A), H(0x050A18), H(0xFFE7A3, 0.8f), 900);
  // Beam sweeping left from the lamp.
  const Pt lamp{900, 210};
  // Each beam's gradient reaches alpha 0 before its polygon ends, so no end shows. The right beam
  // starts at alpha 0.5 against 0.9, which makes the left one the main beam.
  Ornament::Glow(p, 12, 0.9f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    l.Polygon({lamp, {-100, 40}, {-100, 300}});
    l.Linear(lamp, {0, 170}, {{0, H(0xFFF1B8, 0.9f)}, {1, H(0xFFF1B8, 0)}});
    l.Fill();
    l.Polygon({lamp, {1400, 150}, {1400, 250}});
    l.Linear(lamp, {1280, 200}, {{0, H(0xFFF1B8, 0.5f)}, {1, H(0xFFF1B8, 0)}});
    l.Fill();
  });
  // The rock island and the tower on it.
  p.SmoothLoop(
      {{700, 600}, {780, 520}, {880, 500}, {990, 515}, {1080, 560}, {1150, 620}, {900, 640}});
  p.Linear({0, 500}, {0, 640}, {{0, H(0x2A3256)}, {1, H(0x070A14)}});
  p.Fill();
  const float base = 525, top = 240;
  const std::vector<Pt> tower = {{852, base}, {948, base}, {930, top}, {870, top}};
  p.Polygon(tower);
  p.Linear({850, 0}, {950, 0}, {{0, H(0xDDE4F2)}, {0.6f, H(0xA9B4CC)}, {1, H(0x59647F)}});
  p.Fill();
  cairo_save(p.cr());
  // The stripes are plain rectangles 120 wide and the tower narrows from 96 to 60, so they are
  // clipped to its outline. Their gradient runs over the same 850 to 950, which carries the
  // tower's shading across them.
  p.Polygon(tower);
  cairo_clip(p.cr());
  for (int k = 0; k < 3; ++k) cairo_rectangle(p.cr(), 840, top + 30 + k * 85.0f, 120, 38);
  p.Linear({850, 0}, {950, 0}, {{0, H(0xE0485A)}, {0.6f, H(0xB8303F)}, {1, H(0x6A1A26)}});
  p.Fill();
  cairo_restore(p.cr());
  cairo_rectangle(p.cr(), 860, 236, 80, 8);
  p.Colour(H(0x1A2036));
  p.Fill();
  Scenery::Sun(p, lamp, 26, H(0xFFF6D0), H(0xFFE7A3, 0.9f));
}

void FirstLightFugue(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x5C6FB5)}, {0.35f, H(0xF2A97E)}, {0.6f, H(0xFFD98A)}, {1, H(0xFFEFC2)}});
  Scenery::Sun(p, {640, 420}, 90, H(0xFFF6D8), H(0xFFC15A, 0.9f));
  Scenery::Shafts(p, s, {640, 420}, 360, 0, 22, H(0xFFE2A0, 0.25f));
  Scenery::Mist(p, s + 1, 250, 60, H(0xFFE6C4), 0.5f);
  Scenery::Ridge(p, s + 2, 450, 70, 0.4f, H(0xC9936E), H(0xB98A6A), H(0xFFE9B0, 0.8f));
  Scenery::Ridge(p, s + 3, 500, 50, 0.2f, H(0x8D8B5A), H(0x6F7A45), H(0xFFE9B0, 0.7f));
  // Fields and the two roads meeting at our feet.
  cairo_rectangle(p.cr(), 0, 480, kW, 240);
  p.Linear({0, 480}, {0, kH}, {{0, H(0x7E8B48)}, {1, H(0x3E4A22)}});
  p.Fill();
  // Both roads start at one point, 40 below the picture, so they merge at the front and part as
  // they climb, and the near end of their outlines stays out of sight. The second is painted over
  // the first where they overlap.
  Road(p, {640, kH + 40}, {520, 560}, {260, 480}, 420, H(0xE9C98E), H(0xB89A62, 0.6f));
  Road(p, {640, kH + 40}, {760, 560}, {1010, 470}, 420, H(0xE9C98E), H(0xB89A62, 0.6f));
  // Signpost at the fork.
  cairo_move_to(p.cr(), 640, 640);
  cairo_line_to(p.cr(), 640, 470);
  p.Colour(H(0x4A2E1A));
  p.Stroke(12);
  for (int side = -1; side <= 1; side += 2) {
    const float y = side < 0 ? 490.0f : 520.0f;
    p.Polygon({{640.0f, y - 14},
               {640 + side * 110.0f, y - 14},
               {640 + side * 130.0f, y},
               {640 + side * 110.0f, y + 14},
               {640.0f, y + 14}});
    p.Colour(H(0x6E4526));
    p.Fill();
  }
  Scenery::Motes(p, s + 4, 60, H(0xFFF0C0), 200, 650);
}

void MarigoldRun(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0xFF9F45)}, {0.5f, H(0xFFCB6B)}, {1, H(0xFFE8B0)}});
  Scenery::Sun(p, {1000, 180}, 70, H(0xFFF7D9), H(0xFFB84D, 0.8f));
  Scenery::Mist(p, s, 260, 50, H(0xFFF0D0), 0.5f);
  Scenery::Ridge(p, s + 1, 400, 80, 0.2f, H(0xF0A040), H(0xE68A2E), H(0xFFF0B0, 0.7f));
  Scenery::Ridge(p, s + 2, 470, 60, 0.15f, H(0xE07A22), H(0xC85E1A), H(0xFFE0A0, 0.6f));
  Scenery::Ridge(p, s + 3, 560, 50, 0.1f, H(0xC2561A), H(0x8F3A12), H(0xFFD080, 0.5f));
  // Flowers: dots far away, full blooms in front.
  Random r(s + 4);
  for (int i = 0; i < 900; ++i) {
    // depth is 0 at the top of the field and 1 at the bottom of the picture, taking the radius
    // from 1.5 to 6.5.
    const float y = r.Range(400, kH), depth = (y - 400) / (kH - 400);
    const Pt c{r.Range(0, kW), y};
    const float rad = 1.5f + 5 * depth;
    p.Circle(c, rad);
    p.Colour(i % 3 ? H(0xFFB020) : H(0xFF7A10));
    p.Fill();
  }
  for (int i = 0; i < 40; ++i)
    Flower(p, {r.Range(-20, kW + 20), r.Range(620, kH + 20)}, r.Range(20, 38),
           i % 2 ? H(0xF5760F) : H(0xFF9A12));
  // Petals on the wind and a running trail.
  for (int i = 0; i < 40; ++i) {
    p.Ellipse({r.Range(0, kW), r.Range(100, 500)}, r.Range(4, 9), r.Range(2, 4), r.Range(0, 180));
    p.Colour(H(0xFFD27A, 0.85f));
    p.Fill();
  }
}

void Lamplighter(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x0C1233)}, {0.7f, H(0x1E2A5C)}, {1, H(0x3A3060)}});
  Scenery::Stars(p, s, 90, 300, H(0xFFE9C4));
  Roofs(p, s + 1, 560, 150, 320, H(0x141A3C), H(0xFFB347));
  // The street, wet and reflecting the lamps.
  cairo_rectangle(p.cr(), 0, 560, kW, 160);
  p.Linear({0, 560}, {0, kH}, {{0, H(0x222A50)}, {1, H(0x0A0E22)}});
  p.Fill();
  // Lamps down the street, nearest lit brightest; the far end still dark.
  for (int i = 0; i < 7; ++i) {
    // t runs from 0 at the nearest lamp to 1 at the furthest. Over the seven lamps x goes from
    // 1120 to 300, the height from 380 to 150 and the foot from 700 to 570, so they shrink into
    // the distance.
    const float t = i / 6.0f;
    const float x = 1120 - t * 820, h = 380 - t * 230, baseY = 700 - t * 130;
    const bool lit = i < 5;
    if (lit) {
      StreetLamp(p, {x, baseY}, h, H(0xFFB347, 0.9f));
      cairo_move_to(p.cr(), x, baseY + 6);
      // The reflection gets shorter and thinner with distance and stops at the bottom of the
      // picture; the nearest would reach 700 + 80 = 780 without that limit.
      cairo_line_to(p.cr(), x, std::min(kH, baseY + 80 - t * 40));
      p.Colour(H(0xFFC870, 0.35f));
      p.Stroke(10 - t * 6);
    } else {
      StreetLamp(p, {x, baseY}, h, H(0x6B6F9A, 0.25f));
    }
  }
  // The lamplighter's ladder against the last lit lamp.
  cairo_move_to(p.cr(), 430, 600);
  cairo_line_to(p.cr(), 478, 420);
  cairo_move_to(p.cr(), 460, 606);
  cairo_line_to(p.cr(), 500, 424);
  for (int k = 0; k < 8; ++k) {
    // The rungs join points at the same share t of both rails, so these numbers must match the
    // rail ends above: 48 = 478 - 430, 180 = 600 - 420, 40 = 500 - 460 and 182 = 606 - 424.
    const float t = k / 8.0f;
    cairo_move_to(p.cr(), 430 + 48 * t, 600 - 180 * t);
    cairo_line_to(p.cr(), 460 + 40 * t, 606 - 182 * t);
  }
  p.Colour(H(0x0A0D20));
  p.Stroke(4);
  Scenery::Motes(p, s + 2, 50, H(0xFFC870), 300, 650);
}

void Nightquill(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x02030A)}, {0.6f, H(0x0D1024)}, {1, H(0x1C1E3A)}});
  Scenery::Stars(p, s, 260, kH, H(0xE8ECFF));
  Scenery::Sun(p, {230, 160}, 55, H(0xE9EEFF), H(0xAFC0FF, 0.5f));
  // A constellation being written: the nib's trail joins new stars.
  std::vector<Pt> trail = {{820, 470}, {720, 400}, {760, 300}, {640, 250},
                           {560, 330}, {430, 280}, {360, 380}};
  Ornament::Glow(p, 6, 1.0f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    l.SmoothOpen(trail);
    l.Colour(H(0xDDE4FF, 0.9f));
    l.Stroke(4);
  });
  p.SmoothOpen(trail);
  p.Colour(H(0xFFFFFF, 0.85f));
  p.Stroke(1.5f);
  for (size_t i = 1; i < trail.size(); ++i)
    Ornament::Sparkle(p, trail[i], 16 + 4.0f * (i % 3), H(0xF2F5FF));
  Ornament::Glow(p, 30, 0.6f, CAIRO_OPERATOR_SCREEN, [&](const Painter& l) {
    Ornament::Feather(l, {840, 500}, 38, 560, 150, H(0xC8D2FF), H(0x5A66B0));
  });
  Ornament::Feather(p, {840, 500}, 38, 560, 150, H(0xF4F6FF), H(0x6E78B8));
  Scenery::Mist(p, s + 1, 680, 80, H(0x3A4080), 0.6f);
}

void Tutorial(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0xF7F2E8)}, {1, H(0xE3DACB)}});
  Scenery::Sun(p, {640, 520}, 120, H(0xFFFFFF, 0.0f), H(0xBFD8FF, 0.6f));
  // The judgement arc with notes drifting down to it.
  cairo_new_path(p.cr());
  // With y pointing down, cairo's angles turn clockwise from the right, so 40 to 140 degrees is
  // the lower part of the circle, lowest at y = 160 + 420 = 580.
  cairo_arc(p.cr(), 640, 160, 420, 40 * kDeg, 140 * kDeg);
  p.Colour(H(0x4A6FA5, 0.9f));
  p.Stroke(10);
  const Rgba kinds[] = {H(0x4FC3F7), H(0xFF7043), H(0x66BB6A), H(0xAB47BC), H(0xF06292)};
  for (int i = 0; i < 5; ++i) {
    // The notes are spread evenly about 90 degrees, straight down, from 56 to 124. t is their
    // share of the way from the centre to the arc, 0.55, 0.64 or 0.73, so none has reached it yet.
    const float a = (56 + i * 17.0f) * kDeg, t = 0.55f + 0.09f * (i % 3);
    const Pt c{640 + 420 * t * std::cos(a), 160 + 420 * t * std::sin(a)};
    Ornament::Shadow(p, 6, 0.3f, 0, 6, [&](const Painter& l) {
      l.Circle(c, 28);
      l.Fill();
    });
    p.Circle(c, 28);
    p.Radial({c.x - 8, c.y - 8}, 0, 36, {{0, kinds[i].Lighter(0.5f)}, {1, kinds[i]}});
    p.Fill();
    p.Circle(c, 22);
    p.Colour(H(0xFFFFFF, 0.9f));
    p.Stroke(3);
  }
  Ornament::Feather(p, {120, 760}, 30, 420, 100, H(0xFFFFFF), H(0xB9A98F));
  Ornament::Feather(p, {1180, 760}, -28, 340, 86, H(0xFFFFFF), H(0xB9A98F));
  Scenery::Motes(p, s, 40, H(0x8FB3E8), 100, 650);
}

// Chapter pictures: what each chapter is about, in the songs' style.
// The tutorial chapter: a quill drawing the judgement arc for the first time.
void FirstPage(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0xDCE8F5)}, {1, H(0xF6F0E4)}});
  Scenery::Sun(p, {640, 300}, 140, H(0xFFFFFF, 0.0f), H(0xFFFFFF, 0.8f));
  Scenery::Mist(p, s, 600, 80, H(0xFFFFFF), 0.6f);
  // Uses OVER where the darker scenes use SCREEN: screening can only lighten, and a blue line
  // would hardly show on this pale sky.
  Ornament::Glow(p, 8, 0.9f, CAIRO_OPERATOR_OVER, [&](const Painter& l) {
    cairo_new_path(l.cr());
    cairo_arc(l.cr(), 640, 120, 440, 40 * kDeg, 120 * kDeg);
    l.Colour(H(0x7FA6E0));
    l.Stroke(16);
  });
  cairo_new_path(p.cr());
  cairo_arc(p.cr(), 640, 120, 440, 40 * kDeg, 120 * kDeg);
  p.Colour(H(0x3D5F99));
  p.Stroke(8);
  // The pen is still moving: its nib sits where the line ends.
  const Pt nib{640 + 440 * std::cos(120 * kDeg), 120 + 440 * std::sin(120 * kDeg)};
  Ornament::Shadow(p, 10, 0.3f, 10, 14, [&](const Painter& l) {
    Ornament::Feather(l, nib, 35, 460, 120, H(0xFFFFFF), H(0xA8B8D8));
  });
  Ornament::Feather(p, nib, 35, 460, 120, H(0xFFFFFF), H(0xA8B8D8));
  for (int i = 0; i < 5; ++i) {
    const float a = (48 + i * 16.0f) * kDeg;
    Ornament::Sparkle(p, {640 + 470 * std::cos(a), 120 + 470 * std::sin(a)}, 14, H(0x8FB3E8));
  }
  Scenery::Motes(p, s + 1, 50, H(0x8FB3E8), 100, 700);
}

void FirstInk(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x2A1A12)}, {1, H(0x120A06)}});
  Scenery::Sun(p, {900, 160}, 80, H(0xFFE2A8, 0.0f), H(0xFFB060, 0.55f));
  Scenery::Shafts(p, s, {900, 100}, 40, 215, 6, H(0xFFD8A0, 0.3f));
  // Desk, a sheet of paper and the ink well with the quill in it.
  cairo_rectangle(p.cr(), 0, 480, kW, 240);
  p.Linear({0, 480}, {0, kH}, {{0, H(0x6A4129)}, {1, H(0x2A170C)}});
  p.Fill();
  cairo_save(p.cr());
  // Moves the origin to the middle of the sheet and tilts it by 8 degrees, so paper and writing
  // are laid out straight and turn together.
  cairo_translate(p.cr(), 420, 590);
  cairo_rotate(p.cr(), -8 * kDeg);
  p.RoundedRect(-260, -90, 520, 180, 6);
  p.Linear({0, -90}, {0, 90}, {{0, H(0xF8EEDC)}, {1, H(0xE2D1B2)}});
  p.Fill();
  for (int k = 0; k < 6; ++k) {
    cairo_move_to(p.cr(), -220, -60 + k * 24.0f);
    cairo_line_to(p.cr(), 200 - (k % 3) * 50.0f, -60 + k * 24.0f);
  }
  p.Colour(H(0x2A2036, 0.55f));
  p.Stroke(3);
  cairo_restore(p.cr());
  Ornament::Shadow(p, 12, 0.5f, 12, 10, [&](const Painter& l) {
    l.RoundedRect(800, 420, 200, 180, 40);
    l.Fill();
  });
  p.RoundedRect(800, 420, 200, 180, 40);
  p.Linear({800, 0}, {1000, 0}, {{0, H(0x141C3A)}, {0.35f, H(0x3B4C8A)}, {1, H(0x0A0F22)}});
  p.Fill();
  p.RoundedRect(860, 385, 80, 45, 10);
  p.Colour(H(0x1E2748));
  p.Fill();
  cairo_move_to(p.cr(), 830, 450);
  cairo_line_to(p.cr(), 830, 560);
  p.Colour(H(0xFFFFFF, 0.35f));
  p.Stroke(8);
  // The quill is placed at y = 400, within the neck's 385 to 430, and painted after it, so it
  // seems to stand in the well.
  Ornament::Feather(p, {900, 400}, 28, 380, 100, H(0xFFF6E6), H(0xB08A5E));
  // Splashes of fresh ink.
  Random r(s + 1);
  for (int i = 0; i < 12; ++i) {
    p.Circle({r.Range(150, 700), r.Range(500, 700)}, r.Range(2, 9));
    p.Colour(H(0x1A1F4A, 0.85f));
    p.Fill();
  }
  Scenery::Motes(p, s + 2, 50, H(0xFFD8A0), 80, 480);
}

void Tidewritten(Painter& p, uint64_t s) {
  Scenery::Sky(p, {{0, H(0x2C3E78)}, {0.45f, H(0xC76E86)}, {0.8f, H(0xFFB38A)}, {1, H(0xFFD6A8)}});
  Scenery::Sun(p, {640, 400}, 80, H(0xFFF0D0), H(0xFF9A70, 0.8f));
  Scenery::Mist(p, s, 300, 60, H(0xFFC0A0), 0.5f);
  Scenery::Water(p, s + 1, 410, H(0x8A5A7E), H(0x1E2A55), H(0xFFD8A8, 0.9f), 640);
  // Paper boats folded from letters.
  Random r(s + 2);
  for (int i = 0; i < 6; ++i) {
    // Larger boats sit lower: a size of 30 gives y = 506 and 90 gives 638, which makes size read
    // as nearness.
    const float sz = r.Range(30, 90), x = r.Range(80, kW - 80), y = 440 + sz * 2.2f;
    p.Polygon({{x - sz, y},
               {x + sz, y},
               {x + sz * 0.7f, y + sz * 0.35f},
               {x - sz * 0.7f, y + sz * 0.35f}});
    p.Colour(H(0xF4E6CF));
    p.Fill();
    p.Polygon({{x - sz * 0.6f, y}, {x, y - sz * 0.9f}, {x + sz * 0.6f, y}});
    p.Colour(H(0xE0CCAA));
    p.Fill();
  }
  for (int i = 0; i < 5; ++i)
    Gull(p, {r.Range(200, 1100), r.Range(80, 260)}, r.Range(12, 26), H(0x2A2040, 0.8f));
}

void Crossroads(Painter& p, uint64_t s) {
  // Dawn on the left road, dusk on the right: the chapter's two routes.
  Scenery::Sky(p, {{0, H(0x3B2F6E)}, {1, H(0xE9B38A)}});
  // The dusk sky gets a canvas of its own, since it has to be blended in as a whole, stars
  // included.
  Painter dusk(p.width(), p.height());
  Scenery::Sky(dusk, {{0, H(0x0E1236)}, {0.7f, H(0x3A2A66)}, {1, H(0x7A4A7A)}});
  Scenery::Stars(dusk, s, 120, 400, H(0xE8E6FF));
  // The two skies melt into each other over the signpost.
  cairo_pattern_t* mask = cairo_pattern_create_linear(420, 0, 860, 0);
  cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 1);
  dusk.MaskOnto(p, mask);
  cairo_pattern_destroy(mask);
  Scenery::Sun(p, {250, 380}, 70, H(0xFFF3D0), H(0xFFC070, 0.8f));
  Scenery::Sun(p, {1050, 200}, 40, H(0xE8ECFF), H(0x9FA8FF, 0.5f));
  Scenery::Ridge(p, s + 1, 470, 90, 0.5f, H(0x5A4A7A), H(0x3E3358), H(0xFFD8B0, 0.6f));
  cairo_rectangle(p.cr(), 0, 470, kW, 250);
  p.Linear({0, 470}, {0, kH}, {{0, H(0x3C3A4E)}, {1, H(0x1A1826)}});
  p.Fill();
  Road(p, {640, kH + 40}, {480, 560}, {120, 478}, 460, H(0xE8C494), H(0xA07A50, 0.6f));
  Road(p, {640, kH + 40}, {800, 560}, {1160, 478}, 460, H(0x8E84C8), H(0x5A4E90, 0.6f));
  cairo_move_to(p.cr(), 640, 690);
  cairo_line_to(p.cr(), 640, 420);
  p.Colour(H(0x20162A));
  p.Stroke(14);
  for (int side = -1; side <= 1; side += 2) {
    const float y = side < 0 ? 450.0f : 490.0f;
    p.Polygon({{640.0f, y - 18},
               {640 + side * 150.0f, y - 18},
               {640 + side * 175.0f, y},
               {640 + side * 150.0f, y + 18},
               {640.0f, y + 18}});
    p.Colour(side < 0 ? H(0xC9874A) : H(0x5A4E9A));
    p.Fill();
  }
  Scenery::Motes(p, s + 2, 60, H(0xFFE8C0), 200, 680);
}

// Scenes for names we have no composition for: a landscape built from the
// name's own numbers (palette, time of day, land or sea).
void Composed(Painter& p, uint64_t s) {
  Random r(s);
  // The order of these draws is part of the result: another draw put in front would change the
  // picture of each name that has no scene of its own.
  const float hue = r.Unit();
  const bool night = r.Chance(0.35f), sea = r.Chance(0.5f);
  const Rgba top = Rgba::Hsv(hue, 0.55f, night ? 0.15f : 0.75f);
  const Rgba low = Rgba::Hsv(hue + 0.08f, 0.45f, night ? 0.35f : 0.98f);
  Scenery::Sky(p, {{0, top}, {1, low}});
  if (night) Scenery::Stars(p, s + 1, 150, 420, H(0xF0F2FF));
  const Pt sun{r.Range(200, 1080), r.Range(140, 330)};
  Scenery::Sun(p, sun, r.Range(40, 80), Rgba::Hsv(hue + 0.5f, 0.15f, 1.0f),
               Rgba::Hsv(hue + 0.5f, 0.5f, 1.0f, 0.7f));
  Scenery::Mist(p, s + 2, 300, 60, low.Lighter(0.4f), 0.5f);
  for (int k = 0; k < 3; ++k) {
    // Nearer ridges take more of the dark colour, 0.3, 0.6 and 0.9, so the land darkens towards
    // the viewer. At night that colour is darker still.
    const Rgba c =
        Rgba::Mix(low, Rgba::Hsv(hue + 0.6f, 0.5f, night ? 0.08f : 0.25f), 0.3f + 0.3f * k);
    Scenery::Ridge(p, s + 3 + k, 400 + k * 80.0f, 120 - k * 25.0f, 0.7f - 0.25f * k, c,
                   c.Darker(0.2f), low.Lighter(0.5f).WithAlpha(0.6f));
  }
  // About half of the names get water. It is given the sun's x, so both share one position across
  // the picture.
  if (sea)
    Scenery::Water(p, s + 7, 620, Rgba::Hsv(hue + 0.55f, 0.5f, night ? 0.25f : 0.6f),
                   Rgba::Hsv(hue + 0.6f, 0.6f, 0.15f), H(0xFFFFFF, 0.8f), sun.x);
  Ornament::Feather(p, {r.Range(200, 1080), 720}, r.Range(-40, 40), 300, 80, H(0xFFFFFF, 0.9f),
                    Rgba::Hsv(hue, 0.4f, 0.5f));
  Scenery::Motes(p, s + 8, 60, H(0xFFFFFF), 100, 700);
}

// The table is built on the first call and shared from then on. Names have to match exactly,
// including case and spaces, or Draw falls back to Composed.
const std::map<std::string, Recipe>& Recipes() {
  static const std::map<std::string, Recipe> recipes = {
      {"Paper Lantern", PaperLantern},
      {"Quiet Margin", QuietMargin},
      {"Stamp and Seal", StampAndSeal},
      {"Inkfall", Inkfall},
      {"Salt Letters", SaltLetters},
      {"Undertow", Undertow},
      {"Gull Parade", GullParade},
      {"Lighthouse Cipher", LighthouseCipher},
      {"First Light Fugue", FirstLightFugue},
      {"Marigold Run", MarigoldRun},
      {"Lamplighter", Lamplighter},
      {"Nightquill", Nightquill},
      {"新手教程", Tutorial},
      {"NULL", FirstPage},
      {"Chapter1", FirstInk},
      {"Chapter2", Tidewritten},
      {"Chapter3", Crossroads},
  };
  return recipes;
}

}  // namespace

// Asks the same table that Draw uses, so true means that Draw will not fall back to Composed.
bool Illustration::HasOwnScene(const std::string& name) { return Recipes().count(name) > 0; }

// The same name gives the same seed and so the same random choices on each call. Finish gets the
// seed with some bits flipped, so it does not share one with the scene.
Painter Illustration::Draw(const std::string& name) {
  Painter p(kWidth, kHeight);
  const uint64_t seed = Random::Hash(name);
  auto it = Recipes().find(name);
  (it != Recipes().end() ? it->second : Recipe(Composed))(p, seed);
  Scenery::Finish(p, seed ^ 0xF1415Full);
  return p;
}

Painter Illustration::Backdrop(const std::string& name) {
  // This picture has been through Finish already, and the blur softens that as well. The second
  // Finish below comes after the blur, so its own work is not blurred.
  Painter scene = Draw(name);
  scene.Blur(14);
  Painter p(kWidth, kHeight);
  p.Composite(scene);
  // Dim towards the edges and the bottom, where the cards and texts sit.
  cairo_rectangle(p.cr(), 0, 0, kW, kH);
  // Black goes from alpha 0.25 at the top to 0.6 at the bottom, about 0.43 halfway down.
  p.Linear({0, 0}, {0, kH}, {{0, H(0x000000, 0.25f)}, {1, H(0x000000, 0.6f)}});
  p.Fill();
  Scenery::Finish(p, Random::Hash(name) ^ 0xBAC4D0ull, 0.6f);
  return p;
}

}  // namespace qvtools
