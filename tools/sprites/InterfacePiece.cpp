/*
 * Draws the bitmaps of the user interface with cairo and pairs each with its "UI/..." name.
 * InterfacePiece::All calls one drawing function per piece, and each starts its own Painter, so
 * the pieces share only the two constants and can be drawn in any order. Most shapes are white or
 * light grey so that a tint can colour them, while the panel and the shade carry their own dark,
 * translucent colours. Within a piece the order matters, because later strokes and fills land on
 * top of earlier ones.
 */
#include "tools/sprites/InterfacePiece.h"

#include <cmath>
#include <numbers>

#include "tools/sprites/Ornament.h"

namespace qvtools {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
const Rgba kWhite = {1, 1, 1, 1};

Painter Button() {
  Painter p(256, 96);
  // The lambda repeats the outline of the body drawn next, so a change of size or radius has to be
  // made in both places.
  Ornament::Shadow(p, 3, 0.35f, 0, 3, [](const Painter& l) {
    l.RoundedRect(4, 4, 248, 86, 22);
    l.Fill();
  });
  p.RoundedRect(4, 4, 248, 86, 22);
  p.Linear({0, 4}, {0, 90}, {{0, kWhite}, {1, Rgba::Hex(0xD8D8D8)}});
  // Preserving the path lets the border stroke reuse the outline; a plain cairo fill would clear
  // it.
  cairo_fill_preserve(p.cr());
  p.Colour(Rgba::Hex(0x999999));
  p.Stroke(2);
  p.RoundedRect(10, 8, 236, 36, 18);
  p.Linear({0, 8}, {0, 44}, {{0, kWhite.WithAlpha(0.9f)}, {1, kWhite.WithAlpha(0)}});
  p.Fill();
  return p;
}

Painter Panel() {
  Painter p(512, 512);
  p.RoundedRect(2, 2, 508, 508, 28);
  p.Linear({0, 0}, {0, 512}, {{0, Rgba::Hex(0x22253A, 0.86f)}, {1, Rgba::Hex(0x14161F, 0.86f)}});
  cairo_fill_preserve(p.cr());
  p.Colour(kWhite.WithAlpha(0.35f));
  // Centred on an outline 2 px from the edge, the 3 px stroke reaches out 1.5 px and stays inside
  // the bitmap.
  p.Stroke(3);
  // A faint quill watermark in the corner.
  Ornament::Feather(p, {470, 500}, -35, 200, 50, kWhite.WithAlpha(0.06f), kWhite.WithAlpha(0.03f));
  return p;
}

Painter SliderTrack() {
  Painter p(512, 24);
  cairo_move_to(p.cr(), 12, 12);
  cairo_line_to(p.cr(), 500, 12);
  p.Colour(kWhite);
  p.Stroke(18);
  return p;
}

Painter SliderHandle() {
  Painter p(64, 64);
  Ornament::Shadow(p, 3, 0.4f, 0, 2, [](const Painter& l) {
    l.Circle({32, 32}, 26);
    l.Fill();
  });
  p.Circle({32, 32}, 26);
  // The gradient centre sits up and left of the disc's centre at 32,32, which places the brightest
  // spot there and makes the knob look round.
  p.Radial({26, 24}, 0, 30, {{0, kWhite}, {1, Rgba::Hex(0xDDDDDD)}});
  p.Fill();
  p.Circle({32, 32}, 24);
  p.Colour(Rgba::Hex(0xBBBBBB));
  p.Stroke(2);
  return p;
}

Painter RoundedRect() {
  Painter p(128, 128);
  p.RoundedRect(2, 2, 124, 124, 20);
  p.Colour(kWhite);
  p.Fill();
  return p;
}

// A shade that darkens from its top edge down to nothing: laid behind the
// play's heads-up display, white text stays readable over a light background.
Painter Shade() {
  // The shade varies only from top to bottom, so 8 columns are enough however wide it is
  // stretched.
  Painter p(8, 256);
  cairo_rectangle(p.cr(), 0, 0, 8, 256);
  p.Linear({0, 0}, {0, 256},
           {{0, Rgba::Hex(0x000000, 0.62f)},
            {0.55f, Rgba::Hex(0x000000, 0.42f)},
            {1, Rgba::Hex(0x000000, 0)}});
  p.Fill();
  return p;
}

// Cards and name boxes: white with a soft inner light, for tinting.
Painter Card() {
  Painter p(384, 512);
  Ornament::Shadow(p, 10, 0.45f, 0, 8, [](const Painter& l) {
    l.RoundedRect(16, 12, 352, 480, 26);
    l.Fill();
  });
  p.RoundedRect(16, 12, 352, 480, 26);
  p.Linear({0, 12}, {0, 492}, {{0, kWhite}, {1, Rgba::Hex(0xE6E6E6)}});
  cairo_fill_preserve(p.cr());
  p.Colour(Rgba::Hex(0xC8C8C8));
  p.Stroke(2);
  return p;
}

Painter NameBox() {
  Painter p(320, 80);
  // Top and bottom edges are both 296 px long, but the bottom one is shifted 12 px left, which
  // gives the slant.
  p.Polygon({{18, 6}, {314, 6}, {302, 74}, {6, 74}});
  p.Linear({0, 6}, {0, 74}, {{0, kWhite}, {1, Rgba::Hex(0xDADADA)}});
  p.Fill();
  cairo_move_to(p.cr(), 26, 14);
  cairo_line_to(p.cr(), 300, 14);
  p.Colour(kWhite.WithAlpha(0.8f));
  p.Stroke(3);
  return p;
}

// A name that matches no branch draws nothing and raises no error, so the strings here must equal
// those listed in All.
Painter Icon(const std::string& name) {
  Painter p(96, 96);
  cairo_t* cr = p.cr();
  p.Colour(kWhite);
  if (name == "Pause") {
    p.RoundedRect(25, 18, 18, 60, 4);
    p.RoundedRect(53, 18, 18, 60, 4);
    p.Fill();
  } else if (name == "Back") {
    p.Polygon({{14, 48}, {46, 20}, {46, 76}});
    p.RoundedRect(36, 40, 48, 16, 4);
    p.Fill();
  } else if (name == "Settings") {
    const Pt m{48, 48};
    p.Circle(m, 28);
    p.Fill();
    for (int i = 0; i < 8; ++i) {
      // Angles run clockwise from straight up: i = 2 gives 90 degrees, a tooth from 74,48 to
      // 84,48. Teeth start at radius 26, inside the disc of 28, so no gap shows.
      const float a = 45.0f * i * kDeg;
      cairo_move_to(cr, m.x + 26 * std::sin(a), m.y - 26 * std::cos(a));
      cairo_line_to(cr, m.x + 36 * std::sin(a), m.y - 36 * std::cos(a));
    }
    p.Stroke(12);
    // CLEAR erases to transparency, so the background shows through the hub; OVER must be restored
    // for later drawing to appear.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    p.Circle(m, 12);
    p.Fill();
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  } else if (name == "Play") {
    p.Polygon({{30, 16}, {80, 48}, {30, 80}});
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    p.Fill();
  } else if (name == "Retry") {
    cairo_new_path(cr);
    // With y pointing down this sweeps 300 degrees clockwise and leaves a gap at the top; the
    // arrowhead covers the starting end near 62,26.
    cairo_arc(cr, 48, 50, 28, -60 * kDeg, 240 * kDeg);
    p.Stroke(10);
    p.Polygon({{58, 8}, {78, 30}, {50, 36}});
    p.Fill();
  } else if (name == "Next" || name == "Previous") {
    // The sign mirrors the chevron: its tip is at x = 64 for Next and 32 for Previous.
    const float d = name == "Next" ? 1.0f : -1.0f;
    cairo_move_to(cr, 48 - d * 14, 18);
    cairo_line_to(cr, 48 + d * 16, 48);
    cairo_line_to(cr, 48 - d * 14, 78);
    p.Stroke(12);
  } else if (name == "Character") {
    p.Circle({48, 32}, 17);
    p.Fill();
    p.SmoothLoop({{16, 86}, {22, 62}, {48, 52}, {74, 62}, {80, 86}});
    p.Fill();
  }
  return p;
}

}  // namespace

std::vector<InterfacePiece::Piece> InterfacePiece::All() {
  std::vector<Piece> pieces;
  pieces.push_back({"UI/Button", Button()});
  pieces.push_back({"UI/Panel", Panel()});
  pieces.push_back({"UI/SliderTrack", SliderTrack()});
  pieces.push_back({"UI/SliderHandle", SliderHandle()});
  pieces.push_back({"UI/RoundedRect", RoundedRect()});
  pieces.push_back({"UI/Shade", Shade()});
  pieces.push_back({"UI/Card", Card()});
  pieces.push_back({"UI/NameBox", NameBox()});
  for (const char* icon :
       {"Pause", "Back", "Settings", "Play", "Retry", "Next", "Previous", "Character"})
    pieces.push_back({std::string("UI/Icon/") + icon, Icon(icon)});
  return pieces;
}

}  // namespace qvtools
