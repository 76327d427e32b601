#include "tools/sprites/SpriteSet.h"

#include <cmath>
#include <numbers>

#include "tools/common/Random.h"
#include "tools/sprites/Illustration.h"
#include "tools/sprites/Portrait.h"
#include "tools/sprites/ScoreMark.h"

namespace qvtools {

namespace fs = std::filesystem;

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
const Rgba kWhite = {1, 1, 1, 1};
const Rgba kGold = Rgba::Hex(0xFFD34D);

// One look per note kind. Shapes differ as much as colours so that a
// colour-blind player still tells them apart.
struct NoteLook {
  const char* name;
  Rgba colour;
};
const NoteLook kLooks[] = {
    {"Tap", Rgba::Hex(0x4FC3F7)},  {"Flick", Rgba::Hex(0xFF7043)}, {"Slick", Rgba::Hex(0x66BB6A)},
    {"Hold", Rgba::Hex(0xAB47BC)}, {"Drag", Rgba::Hex(0xF06292)},  {"Select", Rgba::Hex(0x26A69A)},
};

Rgba Lighter(const Rgba& c, float t) { return Rgba::Mix(c, kWhite, t); }
Rgba Darker(const Rgba& c, float t) { return Rgba::Mix(c, {0, 0, 0, c.a}, t); }

Canvas::Distance NoteShape(const std::string& kind, Pt c, float s) {
  if (kind == "Tap") return Canvas::Circle(c, s);
  if (kind == "Flick")  // an upward arrow head: flick away from the arc
    return Canvas::Triangle({c.x, c.y - s * 1.05f}, {c.x + s * 1.0f, c.y + s * 0.75f},
                            {c.x - s * 1.0f, c.y + s * 0.75f});
  if (kind == "Slick") return Canvas::RegularPolygon(c, s * 1.1f, 4, 0);
  if (kind == "Hold") return Canvas::RoundedRect(c, s * 1.15f, s * 0.55f, s * 0.5f);
  if (kind == "Drag") return Canvas::Circle(c, s * 0.62f);
  return Canvas::RegularPolygon(c, s * 1.02f, 6, 30);  // Select
}

}  // namespace

SpriteSet::SpriteSet(fs::path outRoot, const Catalogue& catalogue)
    : resources_(std::move(outRoot) / "Resources"), catalogue_(catalogue) {}

bool SpriteSet::Save(const Canvas& canvas, const std::string& resourcePath) {
  if (!canvas.SavePng(resources_ / (resourcePath + ".png"), &error_)) return false;
  written_.push_back(resourcePath);
  return true;
}

bool SpriteSet::Save(const Painter& picture, const std::string& resourcePath) {
  if (!picture.SavePng(resources_ / (resourcePath + ".png"), &error_)) return false;
  written_.push_back(resourcePath);
  return true;
}

bool SpriteSet::WriteAll(std::string* error) {
  const bool ok = Notes() && Bonds() && HitEffects() && Backgrounds() && JudgementArc() &&
                  Interface() && CataloguePictures() && ScoreMarks();
  if (!ok && error) *error = error_;
  return ok;
}

bool SpriteSet::Notes() {
  constexpr int kSize = 128;
  const Pt c{kSize / 2.0f, kSize / 2.0f};
  const float s = 40.0f;
  for (const NoteLook& look : kLooks) {
    for (int multiple = 0; multiple < 2; ++multiple) {
      Canvas canvas(kSize, kSize);
      const Canvas::Distance shape = NoteShape(look.name, c, s);
      if (multiple) {
        // Notes sharing a time wear a gold halo around the same body.
        canvas.Fill(Canvas::Grow(shape, 10), kGold.WithAlpha(0.35f), 8.0f);
        canvas.Fill(Canvas::Outline(shape, 6, 5), kGold);
      }
      canvas.Fill(Canvas::Grow(shape, 1.5f), Darker(look.colour, 0.45f));
      canvas.Fill(
          shape, Canvas::LinearGradient({c.x, c.y - s}, {c.x, c.y + s}, Lighter(look.colour, 0.35f),
                                        Darker(look.colour, 0.15f)));
      canvas.Fill(Canvas::Outline(shape, -5, 3), kWhite.WithAlpha(0.9f));
      const std::string kind = look.name;
      if (kind == "Drag") {
        // Drags are small and hollow-centred: they are slid over, not struck.
        canvas.Fill(Canvas::Circle(c, 7), kWhite);
      } else if (kind == "Flick") {
        // A chevron, so the flick reads as a direction and not as a warning.
        canvas.Fill(Canvas::Union(Canvas::Bar({c.x - 15, c.y + 12}, {c.x, c.y - 4}, 4),
                                  Canvas::Bar({c.x + 15, c.y + 12}, {c.x, c.y - 4}, 4)),
                    kWhite);
      } else if (kind == "Hold") {
        canvas.Fill(Canvas::Bar({c.x - 22, c.y}, {c.x + 22, c.y}, 4), kWhite);
      } else if (kind == "Select") {
        canvas.Fill(Canvas::RegularPolygon(c, 12, 6, 30), kWhite);
      } else if (kind == "Tap") {
        canvas.Fill(Canvas::Circle(c, 12), kWhite.WithAlpha(0.85f));
      } else if (kind == "Slick") {
        canvas.Fill(Canvas::Bar({c.x - 14, c.y + 6}, {c.x + 14, c.y - 6}, 3.5f), kWhite);
      }
      if (!Save(canvas, std::string("PlayImage/") + look.name + (multiple ? "Multiple" : "")))
        return false;
    }
  }
  return true;
}

bool SpriteSet::Bonds() {
  // A bond is scaled to (0.15, d / 14.5 * 0.95) of its picture, so at 100
  // pixels per unit a picture 1526 px tall spans exactly the distance d
  // between its two notes, and 256 px across comes out about 0.38 units wide.
  constexpr int kW = 256, kH = 1526;
  for (const char* kind : {"Hold", "Drag"}) {
    const bool hold = std::string(kind) == "Hold";
    const Rgba base = hold ? kLooks[3].colour : kLooks[4].colour;
    for (int multiple = 0; multiple < 2; ++multiple) {
      Canvas canvas(kW, kH);
      const float half = hold ? 88.0f : 48.0f;
      const Canvas::Distance body =
          Canvas::RoundedRect({kW / 2.0f, kH / 2.0f}, half, kH / 2.0f - 2, half * 0.6f);
      if (multiple) canvas.Fill(Canvas::Outline(body, 8, 14), kGold);
      canvas.Fill(body, Canvas::LinearGradient({kW / 2.0f - half, 0}, {kW / 2.0f + half, 0},
                                               Darker(base, 0.2f).WithAlpha(0.75f),
                                               Lighter(base, 0.2f).WithAlpha(0.75f)));
      if (hold) {
        canvas.Fill(Canvas::Bar({kW / 2.0f, 40}, {kW / 2.0f, kH - 40.0f}, 12),
                    kWhite.WithAlpha(0.8f));
      } else {
        // Drag bodies are a dotted trail, so a chain of drags reads as a path.
        for (int y = 80; y < kH - 60; y += 120)
          canvas.Fill(Canvas::Circle({kW / 2.0f, float(y)}, 18), kWhite);
      }
      if (!Save(canvas, std::string("PlayImage/") + kind + "Body" + (multiple ? "Multiple" : "")))
        return false;
    }
  }
  return true;
}

bool SpriteSet::HitEffects() {
  constexpr int kSize = 256, kFrames = 8;
  const Pt c{kSize / 2.0f, kSize / 2.0f};
  for (const char* theme : {"Light", "Dark", "SparkLight"}) {
    const std::string t = theme;
    const Rgba main = t == "Light"  ? Rgba::Hex(0x9BE7FF)
                      : t == "Dark" ? Rgba::Hex(0xB388FF)
                                    : Rgba::Hex(0xFFE082);
    const Rgba core = t == "Dark" ? Rgba::Hex(0x311B92) : kWhite;
    for (int f = 0; f < kFrames; ++f) {
      // Progress of the burst; the last frame is still faintly visible, a blank one would be
      // wasted.
      const float p = static_cast<float>(f) / kFrames;
      const float fade = 1.0f - p * p;
      Canvas canvas(kSize, kSize);
      canvas.Fill(Canvas::Circle(c, 30 + 40 * p),
                  Canvas::RadialGradient(c, 30 + 40 * p, core.WithAlpha(0.8f * fade),
                                         main.WithAlpha(0.0f)));
      canvas.Fill(Canvas::Ring(c, 36 + 80 * p, 10 * (1 - p) + 2), main.WithAlpha(fade));
      Random r(Random::Hash(t));
      const int sparks = t == "SparkLight" ? 12 : 8;
      for (int i = 0; i < sparks; ++i) {
        const float a = (360.0f * i / sparks + r.Range(-8, 8)) * kDeg;
        const float reach = r.Range(0.8f, 1.0f) * (40 + 75 * p);
        const Pt tip{c.x + reach * std::sin(a), c.y - reach * std::cos(a)};
        if (t == "SparkLight") {
          canvas.Fill(Canvas::Star(tip, 10 * (1 - p) + 3, 4 * (1 - p) + 1.5f, 4, 45.0f * f),
                      kGold.WithAlpha(fade));
        } else if (t == "Dark") {
          const Pt back{c.x + (reach - 18) * std::sin(a), c.y - (reach - 18) * std::cos(a)};
          const Pt side{c.x + reach * 0.9f * std::sin(a + 0.12f),
                        c.y - reach * 0.9f * std::cos(a + 0.12f)};
          canvas.Fill(Canvas::Triangle(tip, back, side), main.WithAlpha(fade));
        } else {
          canvas.Fill(Canvas::Circle(tip, 6 * (1 - p) + 2), kWhite.WithAlpha(fade));
        }
      }
      if (!Save(canvas, "Effect/" + t + "/Hit" + std::to_string(f))) return false;
      // The hit-effect templates show one still picture: the burst near its brightest.
      if (f == 2 && !Save(canvas, "Themed/HitEffect/" + t)) return false;
    }
  }
  return true;
}

namespace {

// A quiet, abstract stage picture: a vertical gradient, a soft glow where the
// judgement arc sits, and drifting circles. Kept low in contrast so notes stay
// readable on top of it.
Canvas StagePicture(int w, int h, Rgba top, Rgba bottom, Rgba accent, uint64_t seed) {
  Canvas canvas(w, h);
  canvas.Paint(Canvas::LinearGradient({0, 0}, {0, float(h)}, top, bottom));
  const Pt glow{w / 2.0f, h * 0.78f};
  canvas.Fill(
      Canvas::Circle(glow, h * 0.55f),
      Canvas::RadialGradient(glow, h * 0.55f, accent.WithAlpha(0.35f), accent.WithAlpha(0.0f)));
  Random r(seed);
  for (int i = 0; i < 14; ++i) {
    const Pt c{r.Range(0, float(w)), r.Range(0, float(h))};
    const float rad = r.Range(h * 0.02f, h * 0.12f);
    canvas.Fill(Canvas::Circle(c, rad), accent.WithAlpha(r.Range(0.05f, 0.14f)), 6.0f);
  }
  for (int i = 0; i < 5; ++i) {
    const float y = r.Range(0.1f, 0.6f) * h;
    canvas.Fill(Canvas::Bar({-10, y}, {w + 10.0f, y + r.Range(-0.2f, 0.2f) * h}, 1.2f),
                accent.WithAlpha(0.12f));
  }
  return canvas;
}

}  // namespace

bool SpriteSet::Backgrounds() {
  struct Theme {
    const char* wide;
    const char* narrow;
    const char* themed;
    Rgba top, bottom, accent;
  };
  const Theme themes[] = {
      {"Background16", "Background4", "Light", Rgba::Hex(0xF4F1EA), Rgba::Hex(0xC9D8E8),
       Rgba::Hex(0x5C8DBF)},
      {"DarkBackground16", "DarkBackground4", "Dark", Rgba::Hex(0x10121C), Rgba::Hex(0x272144),
       Rgba::Hex(0x8E7CFF)},
      {"SparkLight16", "SparkLight4", "SparkLight", Rgba::Hex(0x1B1530), Rgba::Hex(0x4A2A3A),
       Rgba::Hex(0xFFC857)},
  };
  for (const Theme& t : themes) {
    const uint64_t seed = Random::Hash(t.themed);
    if (!Save(StagePicture(1280, 720, t.top, t.bottom, t.accent, seed),
              std::string("PlayImage/") + t.wide) ||
        !Save(StagePicture(1024, 768, t.top, t.bottom, t.accent, seed),
              std::string("PlayImage/") + t.narrow) ||
        !Save(StagePicture(1280, 720, t.bottom, t.top, t.accent, seed + 1),
              std::string("Themed/Background/") + t.themed))
      return false;
  }
  // The dark themes lay a broad downward wedge over the stage that points the
  // eye at the arc.
  Canvas tri(1280, 720);
  tri.Fill(Canvas::Triangle({0, 0}, {1280, 0}, {640, 700}),
           Canvas::LinearGradient({0, 0}, {0, 700}, Rgba::Hex(0x000000, 0.55f),
                                  Rgba::Hex(0x2A1F55, 0.15f)),
           3.0f);
  tri.Fill(Canvas::Outline(Canvas::Triangle({0, 0}, {1280, 0}, {640, 700}), 0, 3),
           Rgba::Hex(0x8E7CFF, 0.5f));
  return Save(tri, "PlayImage/DarkTriangle16");
}

bool SpriteSet::JudgementArc() {
  // The bottom of a circle, a little wider than the ±45° the notes can reach.
  constexpr int kSize = 1024;
  const Pt c{kSize / 2.0f, kSize / 2.0f};
  const float r = kSize / 2.0f - 24;
  Canvas canvas(kSize, kSize);
  canvas.Fill(Canvas::Arc(c, r, 26, -50, 50), kWhite.WithAlpha(0.18f), 10.0f);
  canvas.Fill(Canvas::Arc(c, r, 8, -50, 50), kWhite);
  for (int deg = -45; deg <= 45; deg += 15)
    canvas.Fill(
        Canvas::Bar({c.x + (r - 14) * std::sin(deg * kDeg), c.y + (r - 14) * std::cos(deg * kDeg)},
                    {c.x + (r + 14) * std::sin(deg * kDeg), c.y + (r + 14) * std::cos(deg * kDeg)},
                    2.5f),
        kWhite.WithAlpha(0.7f));
  return Save(canvas, "PlayImage/JudgementArc");
}

bool SpriteSet::ScoreMarks() {
  // Drawn at twice the size the screens show them, so they stay crisp when
  // scaled down.
  for (int mark = 0; mark < ScoreMark::kCount; ++mark)
    if (!Save(ScoreMark::Draw(mark, 256), "UI/ScoreMark/Mark" + std::to_string(mark))) return false;
  return true;
}

bool SpriteSet::Interface() {
  // Interface pieces are white so that widgets tint them with their colour.
  {
    Canvas c(256, 96);
    c.Fill(Canvas::RoundedRect({128, 48}, 126, 46, 22),
           Canvas::LinearGradient({0, 0}, {0, 96}, kWhite, Rgba::Hex(0xDDDDDD)));
    c.Fill(Canvas::Outline(Canvas::RoundedRect({128, 48}, 126, 46, 22), -2, 2),
           Rgba::Hex(0x999999));
    if (!Save(c, "UI/Button")) return false;
  }
  {
    Canvas c(512, 512);
    const auto shape = Canvas::RoundedRect({256, 256}, 254, 254, 28);
    c.Fill(shape, Rgba::Hex(0x1A1C26, 0.82f));
    c.Fill(Canvas::Outline(shape, -3, 3), kWhite.WithAlpha(0.35f));
    if (!Save(c, "UI/Panel")) return false;
  }
  {
    Canvas c(512, 24);
    c.Fill(Canvas::Bar({12, 12}, {500, 12}, 9), kWhite);
    if (!Save(c, "UI/SliderTrack")) return false;
  }
  {
    Canvas c(64, 64);
    c.Fill(Canvas::Circle({32, 32}, 29), Rgba::Hex(0x000000, 0.3f), 4.0f);
    c.Fill(Canvas::Circle({32, 32}, 26), kWhite);
    c.Fill(Canvas::Ring({32, 32}, 24, 2), Rgba::Hex(0xBBBBBB));
    if (!Save(c, "UI/SliderHandle")) return false;
  }
  {
    Canvas c(128, 128);
    c.Fill(Canvas::RoundedRect({64, 64}, 62, 62, 20), kWhite);
    if (!Save(c, "UI/RoundedRect")) return false;
  }
  {
    Canvas c(96, 96);
    c.Fill(Canvas::RoundedRect({34, 48}, 9, 30, 4), kWhite);
    c.Fill(Canvas::RoundedRect({62, 48}, 9, 30, 4), kWhite);
    if (!Save(c, "UI/Icon/Pause")) return false;
  }
  {
    Canvas c(96, 96);
    c.Fill(Canvas::Union(Canvas::Triangle({14, 48}, {46, 20}, {46, 76}),
                         Canvas::RoundedRect({60, 48}, 24, 8, 4)),
           kWhite);
    if (!Save(c, "UI/Icon/Back")) return false;
  }
  {
    Canvas c(96, 96);
    const Pt m{48, 48};
    Canvas::Distance gear = Canvas::Circle(m, 28);
    for (int i = 0; i < 8; ++i) {
      const float a = 45.0f * i * kDeg;
      gear = Canvas::Union(gear, Canvas::Bar({m.x + 26 * std::sin(a), m.y - 26 * std::cos(a)},
                                             {m.x + 36 * std::sin(a), m.y - 36 * std::cos(a)}, 6));
    }
    c.Fill(Canvas::Subtract(gear, Canvas::Circle(m, 12)), kWhite);
    if (!Save(c, "UI/Icon/Settings")) return false;
  }
  return true;
}

namespace {}  // namespace

bool SpriteSet::CataloguePictures() {
  std::vector<std::string> done;
  auto once = [&](const std::string& path) {
    if (path.empty()) return false;
    for (const std::string& d : done)
      if (d == path) return false;
    done.push_back(path);
    return true;
  };
  auto thumbnail = [](const Painter& full) {
    Painter small(512, 288);
    small.Place(full, 0, 0, 512, 288);
    return small;
  };
  for (const Catalogue::Chapter& ch : catalogue_.chapters) {
    if (once(ch.illustration) && !Save(Illustration::Draw(ch.identifier), ch.illustration))
      return false;
    if (!Save(Illustration::Backdrop(ch.identifier), "Background/Chapter/" + ch.identifier))
      return false;
    for (const Catalogue::Level& l : ch.levels) {
      if (l.illustration.empty() && l.selectIll.empty()) continue;
      const Painter full = Illustration::Draw(l.songName);
      if (once(l.illustration) && !Save(full, l.illustration)) return false;
      if (once(l.selectIll) && !Save(thumbnail(full), l.selectIll)) return false;
    }
  }
  for (const Catalogue::Character& c : catalogue_.characters)
    if (once(c.illustration) &&
        !Save(Portrait::Draw(c.name,
                             Rgba{c.nameBoxColor[0], c.nameBoxColor[1], c.nameBoxColor[2], 1}),
              c.illustration))
      return false;
  return true;
}

}  // namespace qvtools
