/*
 * Draws a grade badge as a stack: light, rays and feathers behind, then the shadowed emblem, then
 * the letter and sparkles. The mark number selects colours, outline and letter, and higher marks
 * switch on more decoration. One outline function and one letter function only build paths, which
 * the drawing code fills, strokes or clips as needed, so the layers of a shape line up. Lengths
 * derive from the picture size, so a badge keeps its proportions at any size.
 */
#include "tools/sprites/ScoreMark.h"

#include <cmath>
#include <numbers>

#include "tools/sprites/Ornament.h"

namespace qvtools {

namespace {

constexpr double kPi = std::numbers::pi;

struct Grade {
  Rgba light, dark, rim, letter, outline;
};

// Rows are indexed by mark, in step with EmblemPath and kLetters. In the last row dark is not
// used, because that emblem's body has its own five-colour gradient, but light still tints the
// letter.
const Grade kGrades[ScoreMark::kCount] = {
    {Rgba::Hex(0x8A93A3), Rgba::Hex(0x363B47), Rgba::Hex(0x5B6270), Rgba::Hex(0xE4E7EC),
     Rgba::Hex(0x20232B)},
    {Rgba::Hex(0xE0A06A), Rgba::Hex(0x6B3416), Rgba::Hex(0xA8652F), Rgba::Hex(0xFFF1DE),
     Rgba::Hex(0x3E1C0A)},
    {Rgba::Hex(0xE8F0FA), Rgba::Hex(0x56708F), Rgba::Hex(0xA9BBD0), Rgba::Hex(0xFFFFFF),
     Rgba::Hex(0x27374D)},
    {Rgba::Hex(0xFFE58A), Rgba::Hex(0xA8680C), Rgba::Hex(0xF2C14E), Rgba::Hex(0xFFFFFF),
     Rgba::Hex(0x6A3E00)},
    {Rgba::Hex(0xFFA3D6), Rgba::Hex(0x7A1F7E), Rgba::Hex(0xFFD36E), Rgba::Hex(0xFFFFFF),
     Rgba::Hex(0x4A0B4F)},
    {Rgba::Hex(0xB9F3FF), Rgba::Hex(0x4B3BB8), Rgba::Hex(0xFFFFFF), Rgba::Hex(0xFFFFFF),
     Rgba::Hex(0x2A1B74)},
};

// The emblem outline of each grade; the same path gives body, rim and shadow.
void EmblemPath(const Painter& p, int mark, Pt c, float r) {
  // The radii differ from shape to shape, from 0.84 to 0.98 of r. Any mark outside 0 to 4 takes
  // the four-sided shape, which in Draw means mark 5.
  switch (mark) {
    case 0: p.Circle(c, r * 0.86f); break;
    case 1: p.RegularPolygon(c, r * 0.9f, 16, 0); break;
    case 2: p.RegularPolygon(c, r * 0.92f, 6, 0); break;
    case 3: p.RegularPolygon(c, r * 0.9f, 8, 22.5f); break;
    case 4: p.Circle(c, r * 0.84f); break;
    default: p.RegularPolygon(c, r * 0.98f, 4, 0); break;
  }
}

}  // namespace

void ScoreMark::LetterPath(const Painter& p, char letter, Pt c, float height) {
  cairo_t* cr = p.cr();
  const float h = height;
  auto X = [&](float u) { return c.x + u * h; };
  auto Y = [&](float v) { return c.y + v * h; };
  switch (letter) {
    case 'D':
      cairo_move_to(cr, X(-0.3f), Y(-0.5f));
      cairo_line_to(cr, X(-0.05f), Y(-0.5f));
      cairo_arc(cr, X(-0.05f), Y(0), 0.5 * h, -kPi / 2, kPi / 2);
      cairo_line_to(cr, X(-0.3f), Y(0.5f));
      cairo_close_path(cr);
      break;
    case 'C':
      // A new sub-path stops cairo from joining the arc to an earlier point. The arc leaves a gap
      // of 0.46 pi, about 83 degrees, open to the right.
      cairo_new_sub_path(cr);
      cairo_arc(cr, X(0.04f), Y(0), 0.5 * h, 0.23 * kPi, 1.77 * kPi);
      break;
    case 'B':
      cairo_move_to(cr, X(-0.3f), Y(0.5f));
      cairo_line_to(cr, X(-0.3f), Y(-0.5f));
      cairo_line_to(cr, X(0.0f), Y(-0.5f));
      cairo_arc(cr, X(0.0f), Y(-0.25f), 0.25 * h, -kPi / 2, kPi / 2);
      cairo_line_to(cr, X(-0.3f), Y(0));
      // The lower bowl is a separate sub-path that starts at the middle and runs back to the foot
      // of the stem.
      cairo_move_to(cr, X(0.02f), Y(0));
      cairo_arc(cr, X(0.02f), Y(0.25f), 0.25 * h, -kPi / 2, kPi / 2);
      cairo_line_to(cr, X(-0.3f), Y(0.5f));
      break;
    case 'A':
      cairo_move_to(cr, X(-0.4f), Y(0.5f));
      cairo_line_to(cr, X(0), Y(-0.5f));
      cairo_line_to(cr, X(0.4f), Y(0.5f));
      // The bar stops at 0.22 where the legs are about 0.26 from the centre; the thickness of the
      // strokes in Draw closes that gap.
      cairo_move_to(cr, X(-0.22f), Y(0.16f));
      cairo_line_to(cr, X(0.22f), Y(0.16f));
      break;
    case 'S':
      cairo_move_to(cr, X(0.32f), Y(-0.36f));
      cairo_curve_to(cr, X(0.2f), Y(-0.56f), X(-0.4f), Y(-0.56f), X(-0.33f), Y(-0.22f));
      cairo_curve_to(cr, X(-0.28f), Y(0.02f), X(0.33f), Y(-0.04f), X(0.35f), Y(0.24f));
      cairo_curve_to(cr, X(0.38f), Y(0.58f), X(-0.22f), Y(0.6f), X(-0.36f), Y(0.34f));
      break;
    default:  // 'V'
      cairo_move_to(cr, X(-0.4f), Y(-0.5f));
      cairo_line_to(cr, X(0), Y(0.5f));
      cairo_line_to(cr, X(0.4f), Y(-0.5f));
      break;
  }
}

// mark must be a valid index into kGrades and kLetters, as both are read directly. The order of
// the steps is the order of the layers, so moving one changes what covers what.
Painter ScoreMark::Draw(int mark, int size) {
  Painter p(size, size);
  cairo_t* cr = p.cr();
  const Grade& g = kGrades[mark];
  const float s = static_cast<float>(size);
  const Pt c{s / 2, s / 2};
  const float r = s * 0.4f;

  // Behind the emblem: rays from gold up, quill wings from rose up, and a
  // halo on the highest grade.
  if (mark == 5)
    Ornament::Glow(p, s * 0.05f, 0.9f, CAIRO_OPERATOR_OVER, [&](const Painter& l) {
      l.Circle(c, r * 1.05f);
      l.Radial(c, 0, r * 1.1f,
               {{0, Rgba::Hex(0xFFFFFF, 0.9f)},
                {0.6f, Rgba::Hex(0xA8E8FF, 0.6f)},
                {1, Rgba::Hex(0x8F7BFF, 0)}});
      l.Fill();
    });
  if (mark >= 3)
    Ornament::Rays(p, c, s * 0.5f, mark == 3 ? 16 : 24, 0,
                   mark == 5 ? Rgba::Hex(0xFFFFFF, 0.85f) : g.rim.WithAlpha(0.8f));
  if (mark >= 4) {
    const Rgba fl = mark == 5 ? Rgba::Hex(0xE9FBFF) : Rgba::Hex(0xFFE9F4);
    const Rgba fd = mark == 5 ? Rgba::Hex(0x7C8CF0) : Rgba::Hex(0xC4589A);
    // Each side gets three feathers from one root, at 48, 68 and 88 degrees, sized 1.05, 0.93 and
    // 0.81 of r. The emblem drawn later hides the roots.
    for (int side = -1; side <= 1; side += 2)
      for (int k = 0; k < 3; ++k)
        Ornament::Feather(p, {c.x + side * r * 0.35f, c.y + r * 0.55f}, side * (48.0f + 20.0f * k),
                          r * (1.05f - 0.12f * k), r * 0.36f, fl, fd);
  }

  Ornament::Shadow(p, s * 0.025f, 0.55f, 0, s * 0.02f, [&](const Painter& l) {
    EmblemPath(l, mark, c, r);
    l.Colour({0, 0, 0, 1});
    l.Fill();
  });

  // Body: a metal disc lit from the top left.
  EmblemPath(p, mark, c, r);
  if (mark == 5) {
    p.Linear({c.x - r, c.y - r}, {c.x + r, c.y + r},
             {{0, Rgba::Hex(0xFFB3E6)},
              {0.25f, Rgba::Hex(0xB5A8FF)},
              {0.5f, Rgba::Hex(0x7FE3FF)},
              {0.75f, Rgba::Hex(0x9CFFC9)},
              {1, Rgba::Hex(0xFFE98A)}});
  } else {
    // The gradient centre is shifted up and left, and its radius of 1.5 r carries it past the far
    // edge, so the lower right is darkest.
    p.Radial({c.x - r * 0.35f, c.y - r * 0.45f}, 0, r * 1.5f,
             {{0, g.light}, {0.55f, Rgba::Mix(g.light, g.dark, 0.5f)}, {1, g.dark}});
  }
  // The path is kept so that the rim stroke follows exactly the edge just filled.
  cairo_fill_preserve(cr);
  // Rim: bright at the top, dark at the bottom, like an embossed edge.
  p.Linear({c.x, c.y - r}, {c.x, c.y + r},
           {{0, g.rim.Lighter(0.5f)}, {0.5f, g.rim}, {1, g.rim.Darker(0.45f)}});
  p.Stroke(s * 0.035f);
  // An inner ring and, on the crystal, facets.
  cairo_save(cr);
  // Moving c to the origin, scaling and moving back shrinks the outline about its own centre. The
  // restore comes before the stroke, so the ring's line width is not scaled.
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, 0.8, 0.8);
  cairo_translate(cr, -c.x, -c.y);
  EmblemPath(p, mark, c, r);
  cairo_restore(cr);
  p.Colour(g.rim.Lighter(0.3f).WithAlpha(0.55f));
  p.Stroke(s * 0.012f);
  if (mark == 5) {
    for (int i = 0; i < 4; ++i) {
      // The four lines point up, right, down and left, and end at 0.98 r, the radius EmblemPath
      // uses for this mark.
      const double a = i * kPi / 2;
      cairo_move_to(cr, c.x, c.y);
      cairo_line_to(cr, c.x + r * 0.98 * std::sin(a), c.y - r * 0.98 * std::cos(a));
    }
    p.Colour(Rgba::Hex(0xFFFFFF, 0.45f));
    p.Stroke(s * 0.008f);
  }
  // A soft sheen across the upper half.
  cairo_save(cr);
  // The outline serves as a clip here, so the sheen cannot spill past the emblem. The restore
  // afterwards removes the clip; without that, sparkles placed over the edge would be cut.
  EmblemPath(p, mark, c, r);
  cairo_clip(cr);
  p.Ellipse({c.x - r * 0.15f, c.y - r * 0.55f}, r * 0.85f, r * 0.45f, -12);
  // The fade reaches zero at 0.1 r above the centre, about where the ellipse ends, so no hard
  // lower edge shows.
  p.Linear({c.x, c.y - r}, {c.x, c.y - r * 0.1f},
           {{0, Rgba::Hex(0xFFFFFF, 0.45f)}, {1, Rgba::Hex(0xFFFFFF, 0)}});
  p.Fill();
  cairo_restore(cr);
  // Grain comes before the letter, which keeps the letter smooth; adding mark gives each grade its
  // own seed.
  p.Grain(0x5C0E + mark, 0.03f, 2);

  // The letter: a dark outline under a light stroke, so it reads on any
  // emblem and at a quarter of its drawn size.
  const float lh = r * 0.95f;
  // D and B move left by 4 percent of the letter height. At size 100, r is 40, lh is 38 and the
  // shift is about 1.5 pixels.
  const Pt lc{c.x + (kLetters[mark] == 'D' || kLetters[mark] == 'B' ? -lh * 0.04f : 0), c.y};
  Ornament::Shadow(p, s * 0.012f, 0.6f, 0, s * 0.012f, [&](const Painter& l) {
    LetterPath(l, kLetters[mark], lc, lh);
    l.Colour({0, 0, 0, 1});
    // The shadow uses the width of the dark outline, not of the light stroke, so that it matches
    // the letter's full shape.
    l.Stroke(lh * 0.3f);
  });
  LetterPath(p, kLetters[mark], lc, lh);
  p.Colour(g.outline);
  cairo_set_line_width(cr, lh * 0.3f);
  // The same path is stroked twice, wide then narrow, so it must survive the first stroke. At an
  // lh of 38 the widths are 11.4 and about 6.5, leaving some 2.5 pixels of outline on each side.
  cairo_stroke_preserve(cr);
  p.Linear({c.x, c.y - lh / 2}, {c.x, c.y + lh / 2},
           {{0, g.letter}, {1, Rgba::Mix(g.letter, g.light, 0.45f)}});
  cairo_set_line_width(cr, lh * 0.17f);
  cairo_stroke(cr);

  // Sparkles go on last, over the emblem's edge: two for the top mark, one for marks 3 and 4, none
  // below.
  if (mark == 5) {
    Ornament::Sparkle(p, {c.x + r * 0.72f, c.y - r * 0.7f}, s * 0.09f, Rgba::Hex(0xFFFFFF));
    Ornament::Sparkle(p, {c.x - r * 0.8f, c.y + r * 0.55f}, s * 0.06f, Rgba::Hex(0xE8FBFF));
  } else if (mark >= 3) {
    Ornament::Sparkle(p, {c.x + r * 0.7f, c.y - r * 0.68f}, s * 0.06f, Rgba::Hex(0xFFFFFF, 0.9f));
  }
  return p;
}

}  // namespace qvtools
