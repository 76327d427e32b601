#include "tools/sprites/PlayPicture.h"

#include <cmath>
#include <numbers>

#include "tools/common/Random.h"
#include "tools/sprites/Ornament.h"
#include "tools/sprites/Scenery.h"

namespace qvtools {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
const Rgba kWhite = {1, 1, 1, 1};
const Rgba kGold = Rgba::Hex(0xFFD34D);

Rgba NoteColour(const std::string& kind) {
  if (kind == "Tap") return Rgba::Hex(0x4FC3F7);
  if (kind == "Flick") return Rgba::Hex(0xFF7043);
  if (kind == "Slick") return Rgba::Hex(0x66BB6A);
  if (kind == "Hold") return Rgba::Hex(0xAB47BC);
  if (kind == "Drag") return Rgba::Hex(0xF06292);
  return Rgba::Hex(0x26A69A);  // Select
}

void NoteShape(const Painter& p, const std::string& kind, Pt c, float s) {
  if (kind == "Tap") return p.Circle(c, s);
  if (kind == "Flick")  // an upward arrow head: flick away from the arc
    return p.Polygon(
        {{c.x, c.y - s * 1.05f}, {c.x + s, c.y + s * 0.75f}, {c.x - s, c.y + s * 0.75f}});
  if (kind == "Slick") return p.RegularPolygon(c, s * 1.1f, 4, 0);
  if (kind == "Hold")
    return p.RoundedRect(c.x - s * 1.15f, c.y - s * 0.55f, s * 2.3f, s * 1.1f, s * 0.5f);
  if (kind == "Drag") return p.Circle(c, s * 0.62f);
  p.RegularPolygon(c, s * 1.02f, 6, 30);  // Select
}

}  // namespace

Painter PlayPicture::Note(const std::string& kind, bool multiple) {
  constexpr int kSize = 128;
  Painter p(kSize, kSize);
  cairo_t* cr = p.cr();
  const Pt c{kSize / 2.0f, kSize / 2.0f};
  const float s = 40.0f;
  const Rgba colour = NoteColour(kind);
  if (multiple) {
    Ornament::Glow(p, 6, 1.0f, CAIRO_OPERATOR_OVER, [&](const Painter& l) {
      // The wide hold note has less room to its picture's edge.
      NoteShape(l, kind, c, s + (kind == "Hold" ? 6 : 12));
      l.Colour(kGold.WithAlpha(0.6f));
      l.Fill();
    });
    NoteShape(p, kind, c, s + 7);
    p.Colour(kGold);
    p.Stroke(5);
  }
  // Body: a dark edge, a lit gradient and a white inner line.
  NoteShape(p, kind, c, s);
  p.Colour(colour.Darker(0.45f));
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  p.Linear({c.x, c.y - s}, {c.x, c.y + s}, {{0, colour.Lighter(0.4f)}, {1, colour.Darker(0.15f)}});
  p.Fill();
  cairo_save(cr);
  NoteShape(p, kind, c, s);
  cairo_clip(cr);
  // Gloss across the top.
  p.Ellipse({c.x, c.y - s * 0.7f}, s * 1.1f, s * 0.55f);
  p.Linear({0, c.y - s * 1.2f}, {0, c.y - s * 0.2f},
           {{0, kWhite.WithAlpha(0.55f)}, {1, kWhite.WithAlpha(0)}});
  p.Fill();
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, (s - 5) / s, (s - 5) / s);
  cairo_translate(cr, -c.x, -c.y);
  NoteShape(p, kind, c, s);
  cairo_restore(cr);
  p.Colour(kWhite.WithAlpha(0.9f));
  p.Stroke(3);
  // The mark that says what to do.
  p.Colour(kWhite);
  if (kind == "Drag") {
    // Small with a bright centre: drags are slid over, not struck.
    p.Circle(c, 7);
    p.Fill();
  } else if (kind == "Flick") {
    // A chevron, so the flick reads as a direction and not as a warning.
    cairo_move_to(cr, c.x - 15, c.y + 12);
    cairo_line_to(cr, c.x, c.y - 4);
    cairo_line_to(cr, c.x + 15, c.y + 12);
    p.Stroke(8);
  } else if (kind == "Hold") {
    cairo_move_to(cr, c.x - 22, c.y);
    cairo_line_to(cr, c.x + 22, c.y);
    p.Stroke(8);
  } else if (kind == "Select") {
    p.RegularPolygon(c, 12, 6, 30);
    p.Fill();
  } else if (kind == "Tap") {
    p.Circle(c, 12);
    p.Colour(kWhite.WithAlpha(0.85f));
    p.Fill();
  } else if (kind == "Slick") {
    cairo_move_to(cr, c.x - 14, c.y + 6);
    cairo_line_to(cr, c.x + 14, c.y - 6);
    p.Stroke(7);
  }
  return p;
}

Painter PlayPicture::Bond(bool hold, bool multiple) {
  // A bond is scaled to (0.15, d / 14.5 * 0.95) of its picture, so at 100
  // pixels per unit a picture 1526 px tall spans exactly the distance d
  // between its two notes, and 256 px across comes out about 0.38 units wide.
  constexpr int kW = 256, kH = 1526;
  Painter p(kW, kH);
  const Rgba base = NoteColour(hold ? "Hold" : "Drag");
  const float half = hold ? 88.0f : 48.0f;
  const float x0 = kW / 2.0f - half;
  if (multiple) {
    p.RoundedRect(x0 - 11, 2, half * 2 + 22, kH - 4, half * 0.6f + 11);
    p.Colour(kGold);
    p.Stroke(14);
  }
  p.RoundedRect(x0, 4, half * 2, kH - 8, half * 0.6f);
  p.Linear({x0, 0}, {x0 + half * 2, 0},
           {{0, base.Darker(0.25f).WithAlpha(0.8f)},
            {0.35f, base.Lighter(0.35f).WithAlpha(0.75f)},
            {1, base.Darker(0.1f).WithAlpha(0.75f)}});
  p.Fill();
  if (hold) {
    cairo_move_to(p.cr(), kW / 2.0f, 40);
    cairo_line_to(p.cr(), kW / 2.0f, kH - 40.0f);
    p.Colour(kWhite.WithAlpha(0.8f));
    p.Stroke(24);
  } else {
    // Drag bodies are a dotted trail, so a chain of drags reads as a path.
    for (int y = 80; y < kH - 60; y += 120) {
      p.Circle({kW / 2.0f, float(y)}, 18);
      p.Colour(kWhite);
      p.Fill();
    }
  }
  return p;
}

Painter PlayPicture::Hit(const std::string& t, int f) {
  constexpr int kSize = 256;
  Painter p(kSize, kSize);
  const Pt c{kSize / 2.0f, kSize / 2.0f};
  const Rgba main = t == "Light"  ? Rgba::Hex(0x9BE7FF)
                    : t == "Dark" ? Rgba::Hex(0xB388FF)
                                  : Rgba::Hex(0xFFE082);
  const Rgba core = t == "Dark" ? Rgba::Hex(0x311B92) : kWhite;
  // Progress of the burst; the last frame is still faintly visible, a blank
  // one would be wasted.
  const float q = static_cast<float>(f) / kHitFrames;
  const float fade = 1.0f - q * q;
  const float coreR = 30 + 40 * q;
  p.Circle(c, coreR);
  p.Radial(c, 0, coreR, {{0, core.WithAlpha(0.8f * fade)}, {1, main.WithAlpha(0)}});
  p.Fill();
  Ornament::Glow(p, 4, 1.0f, CAIRO_OPERATOR_OVER, [&](const Painter& l) {
    l.Circle(c, 36 + 80 * q);
    l.Colour(main.WithAlpha(fade * 0.8f));
    l.Stroke(10 * (1 - q) + 6);
  });
  p.Circle(c, 36 + 80 * q);
  p.Colour(main.WithAlpha(fade));
  p.Stroke(10 * (1 - q) + 2);
  Random r(Random::Hash(t));
  const int sparks = t == "SparkLight" ? 12 : 8;
  for (int i = 0; i < sparks; ++i) {
    const float a = (360.0f * i / sparks + r.Range(-8, 8)) * kDeg;
    const float reach = r.Range(0.8f, 1.0f) * (40 + 75 * q);
    const Pt tip{c.x + reach * std::sin(a), c.y - reach * std::cos(a)};
    if (t == "SparkLight") {
      Ornament::Sparkle(p, tip, 14 * (1 - q) + 5, kGold.WithAlpha(fade));
    } else if (t == "Dark") {
      const Pt back{c.x + (reach - 18) * std::sin(a), c.y - (reach - 18) * std::cos(a)};
      const Pt side{c.x + reach * 0.9f * std::sin(a + 0.12f),
                    c.y - reach * 0.9f * std::cos(a + 0.12f)};
      p.Polygon({tip, back, side});
      p.Colour(main.WithAlpha(fade));
      p.Fill();
    } else {
      p.Circle(tip, 6 * (1 - q) + 2);
      p.Colour(kWhite.WithAlpha(fade));
      p.Fill();
    }
  }
  return p;
}

Painter PlayPicture::Stage(const std::string& theme, int w, int h, bool flipped) {
  Rgba top, bottom, accent;
  if (theme == "Light") {
    top = Rgba::Hex(0xF4F1EA), bottom = Rgba::Hex(0xC9D8E8), accent = Rgba::Hex(0x5C8DBF);
  } else if (theme == "Dark") {
    top = Rgba::Hex(0x10121C), bottom = Rgba::Hex(0x272144), accent = Rgba::Hex(0x8E7CFF);
  } else {
    top = Rgba::Hex(0x1B1530), bottom = Rgba::Hex(0x4A2A3A), accent = Rgba::Hex(0xFFC857);
  }
  if (flipped) std::swap(top, bottom);
  Painter p(w, h);
  const float W = static_cast<float>(w), Hf = static_cast<float>(h);
  p.Linear({0, 0}, {0, Hf}, {{0, top}, {1, bottom}});
  p.Flood();
  // A soft glow where the judgement arc sits, drifting light and a few
  // faint staff lines: the page the notes are written on.
  const Pt glow{W / 2, Hf * 0.78f};
  p.Circle(glow, Hf * 0.6f);
  p.Radial(glow, 0, Hf * 0.6f, {{0, accent.WithAlpha(0.35f)}, {1, accent.WithAlpha(0)}});
  p.Fill();
  const uint64_t seed = Random::Hash(theme) + (flipped ? 1 : 0);
  Random r(seed);
  Ornament::Glow(p, 10, 1.0f, CAIRO_OPERATOR_OVER, [&](const Painter& l) {
    for (int i = 0; i < 14; ++i) {
      l.Circle({r.Range(0, W), r.Range(0, Hf)}, r.Range(Hf * 0.02f, Hf * 0.12f));
      l.Colour(accent.WithAlpha(r.Range(0.05f, 0.14f)));
      l.Fill();
    }
  });
  for (int i = 0; i < 5; ++i) {
    const float y = Hf * (0.12f + 0.07f * i);
    p.SmoothOpen({{-10, y}, {W * 0.3f, y + Hf * 0.03f}, {W * 0.7f, y - Hf * 0.03f}, {W + 10, y}});
    p.Colour(accent.WithAlpha(0.12f));
    p.Stroke(2);
  }
  Scenery::Motes(p, seed + 2, 40, accent.Lighter(0.5f), 0, Hf);
  return p;
}

Painter PlayPicture::DarkTriangle() {
  // The dark themes lay a broad downward wedge over the stage that points
  // the eye at the arc.
  Painter p(1280, 720);
  p.Polygon({{0, 0}, {1280, 0}, {640, 700}});
  p.Linear({0, 0}, {0, 700}, {{0, Rgba::Hex(0x000000, 0.55f)}, {1, Rgba::Hex(0x2A1F55, 0.15f)}});
  cairo_fill_preserve(p.cr());
  p.Colour(Rgba::Hex(0x8E7CFF, 0.5f));
  p.Stroke(3);
  return p;
}

Painter PlayPicture::JudgementArc() {
  // The bottom of a circle, a little wider than the ±45° the notes can reach.
  constexpr int kSize = 1024;
  Painter p(kSize, kSize);
  cairo_t* cr = p.cr();
  const Pt c{kSize / 2.0f, kSize / 2.0f};
  const float r = kSize / 2.0f - 24;
  // cairo measures angles from +x towards +y (down): straight down is 90°.
  auto arc = [&](const Painter& l) {
    cairo_new_path(l.cr());
    cairo_arc(l.cr(), c.x, c.y, r, (90 - 50) * kDeg, (90 + 50) * kDeg);
  };
  Ornament::Glow(p, 10, 1.0f, CAIRO_OPERATOR_OVER, [&](const Painter& l) {
    arc(l);
    l.Colour(kWhite.WithAlpha(0.35f));
    l.Stroke(26);
  });
  arc(p);
  p.Colour(kWhite);
  p.Stroke(8);
  for (int deg = -45; deg <= 45; deg += 15) {
    const float a = deg * kDeg;
    cairo_move_to(cr, c.x + (r - 14) * std::sin(a), c.y + (r - 14) * std::cos(a));
    cairo_line_to(cr, c.x + (r + 14) * std::sin(a), c.y + (r + 14) * std::cos(a));
  }
  p.Colour(kWhite.WithAlpha(0.7f));
  p.Stroke(5);
  return p;
}

}  // namespace qvtools
