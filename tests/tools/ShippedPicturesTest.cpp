#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(QV_ASSETS_DIR) / "Resources";

// A picture as the game's texture loader reads it: straight RGBA8.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  explicit operator bool() const { return w > 0; }
};

Picture Load(const std::string& resourcePath) {
  Picture p;
  SDL_Surface* raw = IMG_Load((kResources / (resourcePath + ".png")).c_str());
  if (!raw) return p;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  p.w = s->w;
  p.h = s->h;
  p.px.resize(static_cast<size_t>(p.w) * p.h * 4);
  for (int y = 0; y < p.h; ++y)
    std::memcpy(&p.px[static_cast<size_t>(y) * p.w * 4],
                static_cast<const unsigned char*>(s->pixels) + y * s->pitch, p.w * 4);
  SDL_FreeSurface(s);
  return p;
}

struct Mean {
  float r = 0, g = 0, b = 0, covered = 0;
};

Mean MeanColour(const Picture& p) {
  Mean m;
  double n = 0;
  for (size_t i = 0; i < p.px.size(); i += 4) {
    if (p.px[i + 3] < 128) continue;
    m.r += p.px[i], m.g += p.px[i + 1], m.b += p.px[i + 2];
    ++n;
  }
  if (n > 0) m.r /= n * 255, m.g /= n * 255, m.b /= n * 255;
  m.covered = static_cast<float>(n / (p.w * p.h));
  return m;
}

// The level select and the result screen show one of six marks by score
// band; each must exist, be square and big enough for its slot, and no two
// may be confused at a glance.
TEST(ToolsShippedPictures, SixScoreMarksTellApart) {
  std::vector<Mean> means;
  for (int mark = 0; mark < 6; ++mark) {
    SCOPED_TRACE(mark);
    const Picture p = Load("UI/ScoreMark/Mark" + std::to_string(mark));
    ASSERT_TRUE(p);
    EXPECT_EQ(p.w, p.h);
    EXPECT_GE(p.w, 128);
    means.push_back(MeanColour(p));
    EXPECT_GT(means.back().covered, 0.3f) << "the emblem should fill its slot";
    // Transparent corners, so the mark sits on any panel.
    EXPECT_EQ(p.px[3], 0);
  }
  for (size_t i = 0; i < means.size(); ++i)
    for (size_t j = i + 1; j < means.size(); ++j) {
      const float d = std::fabs(means[i].r - means[j].r) + std::fabs(means[i].g - means[j].g) +
                      std::fabs(means[i].b - means[j].b);
      EXPECT_GT(d, 0.12f) << "marks " << i << " and " << j << " look alike";
    }
}

}  // namespace
