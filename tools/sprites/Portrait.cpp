/*
 * Paints a head-and-shoulders figure in layers, back to front, on one fixed-size canvas. The name
 * is first turned into a Look, a plain record of hair, colours and keepsake that the painting
 * helpers read and none of them changes. The name's hash also seeds the random details, with a
 * different offset for each layer, so a name and box colour repeat the same picture. The helpers
 * share fixed coordinates around the centre line kCx, so moving one feature means checking those
 * drawn over and under it.
 */
#include "tools/sprites/Portrait.h"

#include <cmath>
#include <numbers>

#include "tools/common/Random.h"
#include "tools/sprites/Ornament.h"
#include "tools/sprites/Scenery.h"

namespace qvtools {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
constexpr float kW = Portrait::kWidth, kH = Portrait::kHeight;
constexpr float kCx = kW / 2;
Rgba H(unsigned hex, float a = 1.0f) { return Rgba::Hex(hex, a); }

enum class Hair { Short, Long, Bun, Tousled };
enum class Keepsake { Quill, InkDrop, Reeds, Glasses };

// The initialisers in LookFor fill these fields by position, so the order here matters. skin comes
// last with a default, which lets them leave it out.
struct Look {
  Hair hair;
  Rgba hairColour, eyes, clothes, trim;
  bool eyesClosed;
  Keepsake keepsake;
  Rgba skin = H(0xFBE1CF);
};

// Four names have fixed looks; the comparison is exact, so a different spelling or case falls
// through to the generated look.
Look LookFor(const std::string& name, Rgba box) {
  if (name == "Quill")
    return {Hair::Tousled, H(0xE8A23A), H(0xC66A12),    H(0x3A2E5C),
            H(0xFFD46B),   false,       Keepsake::Quill};
  if (name == "Sumi")
    return {Hair::Long,  H(0x1E2A5A), H(0x3A6FD8),      H(0x232B44),
            H(0x6C8EF0), true,        Keepsake::InkDrop};
  if (name == "Reed")
    return {Hair::Short, H(0x3D6E52), H(0x2E9E78),    H(0xF2F0E6),
            H(0x2F7FA8), false,       Keepsake::Reeds};
  if (name == "Vellum")
    return {Hair::Bun,   H(0xB8506E), H(0x8E3558),      H(0x5A2440),
            H(0xF2C1D2), false,       Keepsake::Glasses};
  // The draws run in a fixed order, because a braced list is evaluated left to right: hue, hair,
  // closed eyes, keepsake. Adding or moving a draw, or reordering the two arrays, changes the
  // figures of generated names.
  Random r(Random::Hash(name));
  const Hair hairs[] = {Hair::Short, Hair::Long, Hair::Bun, Hair::Tousled};
  const Keepsake things[] = {Keepsake::Quill, Keepsake::InkDrop, Keepsake::Reeds,
                             Keepsake::Glasses};
  const float hue = r.Unit();
  return {hairs[r.Below(4)],
          Rgba::Hsv(hue, 0.5f, 0.45f),
          Rgba::Mix(box, H(0x000000), 0.3f),
          Rgba::Hsv(hue + 0.5f, 0.35f, 0.3f),
          box,
          r.Chance(0.3f),
          things[r.Below(4)]};
}

// Fills the card from light at the top to dark at the bottom, then adds a halo, 16 faint motifs
// and white motes. The keepsake picks the motif, so the card matches the item the figure carries.
void Backdrop(Painter& p, const Look& look, Rgba box, uint64_t seed) {
  p.Linear({0, 0}, {0, kH}, {{0, box.Lighter(0.55f)}, {0.55f, box}, {1, box.Darker(0.55f)}});
  p.Flood();
  // Halo behind the head and a pattern of the character's motif.
  Scenery::Sun(p, {kCx, 300}, 120, box.Lighter(0.8f).WithAlpha(0.0f),
               box.Lighter(0.7f).WithAlpha(0.9f));
  // Some motifs take an extra draw for their angle, so positions after the first depend on the
  // keepsake as well as the seed. A name always has the same keepsake, so its card still repeats.
  Random r(seed);
  for (int i = 0; i < 16; ++i) {
    const Pt c{r.Range(0, kW), r.Range(0, kH)};
    const float size = r.Range(30, 90);
    const Rgba tint = box.Lighter(0.6f).WithAlpha(0.25f);
    switch (look.keepsake) {
      case Keepsake::Quill:
        Ornament::Feather(p, c, r.Range(-60, 60), size, size * 0.3f, tint, tint.Darker(0.1f));
        break;
      case Keepsake::InkDrop:
        cairo_move_to(p.cr(), c.x, c.y - size * 0.5f);
        cairo_curve_to(p.cr(), c.x + size * 0.35f, c.y, c.x + size * 0.3f, c.y + size * 0.3f, c.x,
                       c.y + size * 0.3f);
        cairo_curve_to(p.cr(), c.x - size * 0.3f, c.y + size * 0.3f, c.x - size * 0.35f, c.y, c.x,
                       c.y - size * 0.5f);
        p.Colour(tint);
        p.Fill();
        break;
      case Keepsake::Reeds:
        p.SmoothOpen({{c.x - size, c.y},
                      {c.x - size / 2, c.y - size * 0.2f},
                      {c.x, c.y},
                      {c.x + size / 2, c.y + size * 0.2f},
                      {c.x + size, c.y}});
        p.Colour(tint);
        p.Stroke(4);
        break;
      case Keepsake::Glasses:
        // cairo keeps the current path across a restore. The rectangle is therefore built turned
        // about its own centre, then stroked under the normal transform.
        cairo_save(p.cr());
        cairo_translate(p.cr(), c.x, c.y);
        cairo_rotate(p.cr(), r.Range(-0.4f, 0.4f));
        cairo_rectangle(p.cr(), -size * 0.4f, -size * 0.5f, size * 0.8f, size);
        cairo_restore(p.cr());
        p.Colour(tint);
        p.Stroke(3);
        break;
    }
  }
  Scenery::Motes(p, seed + 1, 40, H(0xFFFFFF), 0, kH);
}

// Lays down the hair mass that shows around the head and neck. Body and Face must be painted after
// it, since each outline also covers the area where the face goes.
void HairBack(const Painter& p, const Look& look) {
  std::vector<Pt> shape;
  switch (look.hair) {
    case Hair::Long:
      shape = {{kCx - 128, 300}, {kCx - 120, 180}, {kCx, 130},       {kCx + 120, 180},
               {kCx + 128, 300}, {kCx + 150, 520}, {kCx + 170, 680}, {kCx + 60, 650},
               {kCx - 60, 650},  {kCx - 170, 680}, {kCx - 150, 520}};
      break;
    case Hair::Bun:
      // The bun is filled on its own first, so the main hair shape overlaps its lower part and it
      // seems to sit behind the crown.
      p.Circle({kCx + 20, 135}, 62);
      p.Linear({0, 70}, {0, 200}, {{0, look.hairColour.Lighter(0.2f)}, {1, look.hairColour}});
      p.Fill();
      shape = {{kCx - 118, 330}, {kCx - 118, 190}, {kCx, 140},     {kCx + 118, 190},
               {kCx + 118, 330}, {kCx + 80, 400},  {kCx - 80, 400}};
      break;
    case Hair::Short:
      shape = {{kCx - 120, 340}, {kCx - 116, 190}, {kCx, 135},     {kCx + 116, 190},
               {kCx + 120, 340}, {kCx + 95, 420},  {kCx - 95, 420}};
      break;
    case Hair::Tousled:
      shape = {{kCx - 135, 360}, {kCx - 140, 230}, {kCx - 90, 150},  {kCx - 10, 115},
               {kCx + 90, 140},  {kCx + 140, 220}, {kCx + 138, 360}, {kCx + 150, 450},
               {kCx + 90, 430},  {kCx - 90, 430},  {kCx - 150, 450}};
      break;
  }
  p.SmoothLoop(shape);
  // The gradient spans the longest style, so shorter hair stops partway down it: at y 420 a short
  // cut is about 53 percent of the way to the dark end.
  p.Linear({0, 130}, {0, 680},
           {{0, look.hairColour.Lighter(0.15f)}, {1, look.hairColour.Darker(0.35f)}});
  p.Fill();
}

void Body(const Painter& p, const Look& look) {
  // Neck, then shoulders in the character's clothes.
  p.RoundedRect(kCx - 34, 390, 68, 110, 20);
  // The neck is darkest at the top, where the chin would shade it. Its two ends are hidden later,
  // by the face above and the torso below.
  p.Linear({0, 390}, {0, 500}, {{0, look.skin.Darker(0.18f)}, {1, look.skin.Darker(0.05f)}});
  p.Fill();
  // The lowest points lie 20 pixels under the picture, so the rounded bottom of the loop is cut
  // off by the edge.
  const std::vector<Pt> torso = {{kCx - 215, kH + 20}, {kCx - 190, 560}, {kCx - 120, 482},
                                 {kCx, 466},           {kCx + 120, 482}, {kCx + 190, 560},
                                 {kCx + 215, kH + 20}};
  p.SmoothLoop(torso);
  p.Linear(
      {kCx - 200, 480}, {kCx + 200, kH},
      {{0, look.clothes.Lighter(0.25f)}, {0.6f, look.clothes}, {1, look.clothes.Darker(0.4f)}});
  p.Fill();
  // A collar in the trim colour; the shore character wears a sailor collar.
  if (look.keepsake == Keepsake::Reeds) {
    // The collar follows the keepsake, not the name, so a generated figure that draws Reeds gets
    // this one too.
    p.Polygon({{kCx - 150, 520},
               {kCx, 610},
               {kCx + 150, 520},
               {kCx + 170, 600},
               {kCx, 700},
               {kCx - 170, 600}});
    p.Colour(look.trim);
    p.Fill();
    p.Polygon({{kCx - 30, 600}, {kCx + 30, 600}, {kCx, 660}});
    p.Colour(H(0xD8413C));
    p.Fill();
  } else {
    p.Polygon({{kCx - 70, 490},
               {kCx, 580},
               {kCx + 70, 490},
               {kCx + 40, 485},
               {kCx, 530},
               {kCx - 40, 485}});
    p.Colour(look.trim);
    p.Fill();
    // A front seam runs from the collar's lower point at y 580 to the bottom edge.
    cairo_move_to(p.cr(), kCx, 580);
    cairo_line_to(p.cr(), kCx, kH);
    p.Colour(look.clothes.Darker(0.35f));
    p.Stroke(3);
  }
}

// Draws the head shape, then features mirrored about kCx by a side of -1 or 1. Bangs later covers
// the top of the forehead, and the glasses in KeepsakeOn are placed to fit the eye positions used
// here.
void Face(const Painter& p, const Look& look) {
  const std::vector<Pt> face = {
      {kCx - 100, 250}, {kCx - 97, 320},  {kCx - 68, 385}, {kCx, 428}, {kCx + 68, 385},
      {kCx + 97, 320},  {kCx + 100, 250}, {kCx + 62, 182}, {kCx, 168}, {kCx - 62, 182}};
  p.SmoothLoop(face);
  p.Radial({kCx - 20, 280}, 10, 200,
           {{0, look.skin.Lighter(0.3f)}, {0.7f, look.skin}, {1, look.skin.Darker(0.12f)}});
  p.Fill();
  for (int side = -1; side <= 1; side += 2) {
    p.Ellipse({kCx + side * 66.0f, 372}, 24, 12);
    p.Colour(H(0xFF8FA0, 0.35f));
    p.Fill();
  }
  // Eyes: large and bright, or calmly closed.
  for (int side = -1; side <= 1; side += 2) {
    // The eyes centre on x 211 and 301 at y 328.
    const Pt e{kCx + side * 45.0f, 328};
    if (look.eyesClosed) {
      // cairo_arc joins itself to an existing current point with a line, so the path is emptied
      // first. With y pointing down, 30 to 150 degrees is the lower part of the circle, which
      // gives a lid curving downwards.
      cairo_new_path(p.cr());
      cairo_arc(p.cr(), e.x, e.y - 10, 26, 30 * kDeg, 150 * kDeg);
      p.Colour(H(0x3A2430));
      p.Stroke(5);
    } else {
      p.Ellipse(e, 25, 30);
      p.Colour(H(0xFFFFFF));
      p.Fill();
      p.Ellipse({e.x, e.y + 3}, 19, 25);
      // The gradient matches the iris exactly: its centre is 3 below the eye's and its half height
      // is 25, so it runs from e.y - 22 to e.y + 28.
      p.Linear({0, e.y - 22}, {0, e.y + 28},
               {{0, look.eyes.Darker(0.5f)}, {0.6f, look.eyes}, {1, look.eyes.Lighter(0.5f)}});
      p.Fill();
      p.Ellipse({e.x, e.y + 4}, 9, 12);
      p.Colour(look.eyes.Darker(0.7f));
      p.Fill();
      p.Circle({e.x - side * 6.0f - 3, e.y - 8}, 6.5f);
      p.Circle({e.x + 7, e.y + 12}, 3);
      p.Colour(H(0xFFFFFF));
      p.Fill();
      // Upper lid line, heavier at the outer corner.
      cairo_move_to(p.cr(), e.x - side * 28.0f, e.y - 14);
      cairo_curve_to(p.cr(), e.x - side * 16.0f, e.y - 36, e.x + side * 14.0f, e.y - 38,
                     e.x + side * 32.0f, e.y - 18);
      p.Colour(H(0x2A1A22));
      p.Stroke(6);
    }
    // The right brow has both ends at 276, while the outer end of the left brow drops to 278,
    // which keeps the face from being perfectly symmetrical.
    cairo_move_to(p.cr(), e.x - 20, 278 - (side > 0 ? 2 : 0));
    cairo_curve_to(p.cr(), e.x - 8, 270, e.x + 8, 270, e.x + 20, 276);
    p.Colour(look.hairColour.Darker(0.3f));
    p.Stroke(4);
  }
  cairo_move_to(p.cr(), kCx + 2, 362);
  cairo_line_to(p.cr(), kCx - 2, 370);
  p.Colour(look.skin.Darker(0.3f));
  p.Stroke(3);
  cairo_move_to(p.cr(), kCx - 16, 392);
  cairo_curve_to(p.cr(), kCx - 6, 402, kCx + 6, 402, kCx + 16, 392);
  p.Colour(H(0xB0485A));
  p.Stroke(4);
}

// Draws the fringe as overlapping locks from left to right. Its random source is made afresh from
// the seed on each call, so the shadow pass and the real pass in Draw get identical locks.
void Bangs(const Painter& p, const Look& look, uint64_t seed) {
  Random r(seed);
  const int strands = look.hair == Hair::Tousled ? 9 : 7;
  for (int i = 0; i < strands; ++i) {
    // With 7 strands the first u is -0.857, the fourth 0 and the last 0.857, so x runs from about
    // 93 left of centre to 93 right.
    const float u = (i + 0.5f) / strands * 2 - 1;  // -1..1 across the forehead
    const float x = kCx + u * 108;
    // Tips are placed between 250 and 290, or 20 higher with a bun, above the whites of the eyes,
    // which begin at 298.
    const float tip = 250 + r.Range(0, 40) + (look.hair == Hair::Bun ? -20 : 0) - std::fabs(u) * 0;
    // Outer locks lean outwards, by about 19 pixels at the ends for 7 strands, give or take 8.
    const float lean = u * 22 + r.Range(-8, 8);
    // The roots follow the round of the skull: their y is 160 at the centre and about 194 at the
    // outermost of 7 strands.
    p.SmoothLoop({{x - 34, 160 + std::fabs(u) * 40},
                  {x + lean * 0.4f - 14, tip - 40},
                  {x + lean, tip},
                  {x + lean * 0.4f + 16, tip - 44},
                  {x + 34, 160 + std::fabs(u) * 40},
                  {x, 130}});
    p.Linear({0, 130}, {0, tip},
             {{0, look.hairColour.Lighter(0.2f)}, {1, look.hairColour.Darker(0.1f)}});
    p.Fill();
  }
  // The crown's sheen.
  cairo_new_path(p.cr());
  // In this y-down space 270 degrees points straight up, so the arc lies mostly on the upper left
  // of the crown.
  cairo_arc(p.cr(), kCx, 250, 100, 215 * kDeg, 300 * kDeg);
  p.Colour(H(0xFFFFFF, 0.3f));
  p.Stroke(9);
}

// Adds the item after face and fringe, so it lies over both. Draw then applies the paper finish on
// top.
void KeepsakeOn(const Painter& p, const Look& look) {
  switch (look.keepsake) {
    case Keepsake::Quill:
      // A quill tucked behind the ear, and ink on the collar.
      Ornament::Feather(p, {kCx + 95, 300}, 28, 260, 70, H(0xFFFFFF), H(0xE0A040));
      break;
    case Keepsake::InkDrop: {
      // An ink-drop hair pin and a pendant ink well.
      const Pt pin{kCx - 95, 215};
      cairo_move_to(p.cr(), pin.x, pin.y - 28);
      cairo_curve_to(p.cr(), pin.x + 20, pin.y, pin.x + 18, pin.y + 18, pin.x, pin.y + 18);
      cairo_curve_to(p.cr(), pin.x - 18, pin.y + 18, pin.x - 20, pin.y, pin.x, pin.y - 28);
      p.Radial({pin.x - 5, pin.y}, 0, 28, {{0, H(0x9CB8FF)}, {1, H(0x2340A0)}});
      p.Fill();
      p.RoundedRect(kCx - 22, 560, 44, 50, 12);
      p.Linear({kCx - 22, 0}, {kCx + 22, 0},
               {{0, H(0x1A2550)}, {0.4f, H(0x5A7AE0)}, {1, H(0x101838)}});
      p.Fill();
      // The cord comes down from both sides to y 560, the top edge of the pendant.
      cairo_move_to(p.cr(), kCx - 40, 500);
      cairo_line_to(p.cr(), kCx, 560);
      cairo_line_to(p.cr(), kCx + 40, 500);
      p.Colour(H(0xD8C07A));
      p.Stroke(2.5f);
      break;
    }
    case Keepsake::Reeds:
      for (int i = 0; i < 3; ++i) {
        const float x = kCx + 190 + i * 20.0f;
        cairo_move_to(p.cr(), x, kH);
        // Each stem ends 10 pixels below the centre of its head, with the same shifts by i in
        // both: the first ends at (396, 260) and its head sits at (396, 250). Change the two
        // together.
        cairo_curve_to(p.cr(), x - 10, 600, x - 30, 400, x - 50 - i * 10.0f, 260 + i * 20.0f);
        p.Colour(H(0x6E8A4A));
        p.Stroke(6);
        p.Ellipse({x - 50 - i * 10.0f, 250 + i * 20.0f}, 9, 34, -12);
        p.Colour(H(0x7A5230));
        p.Fill();
      }
      break;
    case Keepsake::Glasses:
      for (int side = -1; side <= 1; side += 2) {
        p.Circle({kCx + side * 45.0f, 330}, 36);
        p.Colour(H(0xFFFFFF, 0.12f));
        // Keeping the path lets one circle serve as both the tinted lens and the frame.
        cairo_fill_preserve(p.cr());
        p.Colour(H(0x6A4A2A));
        p.Stroke(5);
      }
      cairo_move_to(p.cr(), kCx - 10, 322);
      cairo_curve_to(p.cr(), kCx - 4, 314, kCx + 4, 314, kCx + 10, 322);
      p.Colour(H(0x6A4A2A));
      p.Stroke(4);
      // A rolled map under the arm.
      p.RoundedRect(kCx + 70, 610, 180, 46, 23);
      p.Linear({0, 610}, {0, 656}, {{0, H(0xF6E6C6)}, {1, H(0xC9A878)}});
      p.Fill();
      // The ellipse caps the roll's left end: the body starts at kCx + 70 with a corner radius of
      // 23, which puts the centre of the round at kCx + 93.
      p.Ellipse({kCx + 93, 633}, 14, 23);
      p.Colour(H(0xB88E5A));
      p.Fill();
      break;
  }
}

}  // namespace

Painter Portrait::Draw(const std::string& name, Rgba nameBox) {
  Painter p(kWidth, kHeight);
  const uint64_t seed = Random::Hash(name);
  // The box colour's own alpha is dropped, so a translucent name box still gives a solid card.
  const Rgba box{nameBox.r, nameBox.g, nameBox.b, 1};
  const Look look = LookFor(name, box);
  Backdrop(p, look, box, seed);
  // Hair and body go into one shadow layer, painted before the figure, so neither throws a shadow
  // on the other.
  Ornament::Shadow(p, 18, 0.35f, 0, 12, [&](const Painter& l) {
    HairBack(l, look);
    Body(l, look);
  });
  HairBack(p, look);
  Body(p, look);
  Face(p, look);
  // The fringe casts a soft shadow on the forehead.
  Ornament::Shadow(p, 6, 0.25f, 0, 9, [&](const Painter& l) { Bangs(l, look, seed + 2); });
  // This must use the same seed as the shadow above, or the locks and their shadow would not line
  // up.
  Bangs(p, look, seed + 2);
  KeepsakeOn(p, look);
  Scenery::Finish(p, seed + 3, 0.35f);
  return p;
}

}  // namespace qvtools
