#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "tools/common/Catalogue.h"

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

float Difference(const Mean& a, const Mean& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Mean absolute difference per channel of two pictures of the same size.
float PixelDifference(const Picture& a, const Picture& b) {
  if (a.w != b.w || a.h != b.h) return 1;
  double sum = 0;
  for (size_t i = 0; i < a.px.size(); ++i) sum += std::abs(a.px[i] - b.px[i]);
  return static_cast<float>(sum / a.px.size() / 255);
}

bool Opaque(const Picture& p) {
  for (size_t i = 3; i < p.px.size(); i += 4)
    if (p.px[i] != 255) return false;
  return true;
}

const qvtools::Catalogue& Cat() {
  static const qvtools::Catalogue cat = qvtools::Catalogue::Read(QV_CATALOGUE_DIR);
  return cat;
}

// Every song has its own scene: two songs sharing a picture (a lookup that
// fell through to the same composition) would show here. The thumbnail is
// the same scene scaled down, not another picture.
TEST(ToolsShippedPictures, EverySongHasItsOwnIllustration) {
  std::vector<std::pair<std::string, Picture>> thumbs;
  for (const auto& ch : Cat().chapters)
    for (const auto& l : ch.levels) {
      SCOPED_TRACE(l.songName);
      const Picture full = Load(l.illustration), thumb = Load(l.selectIll);
      ASSERT_TRUE(full && thumb);
      EXPECT_EQ(full.w, 1280);
      EXPECT_EQ(full.h, 720);
      EXPECT_EQ(thumb.w, 512);
      EXPECT_EQ(thumb.h, 288);
      EXPECT_TRUE(Opaque(full) && Opaque(thumb));
      EXPECT_LT(Difference(MeanColour(full), MeanColour(thumb)), 0.03f);
      for (const auto& [other, picture] : thumbs)
        EXPECT_GT(PixelDifference(thumb, picture), 0.04f) << "looks like " << other;
      thumbs.emplace_back(l.songName, thumb);
    }
  EXPECT_GE(thumbs.size(), 2u);
}

// Portraits fill the character cards (2:3) and are told apart by their
// colours, which follow each character's name box.
TEST(ToolsShippedPictures, EveryCharacterHasAPortraitInTheirColour) {
  std::vector<Mean> means;
  for (const auto& c : Cat().characters) {
    SCOPED_TRACE(c.name);
    const Picture p = Load(c.illustration);
    ASSERT_TRUE(p);
    EXPECT_NEAR(static_cast<float>(p.w) / p.h, 2 / 3.0f, 0.01f);
    EXPECT_GE(p.h, 512);
    EXPECT_TRUE(Opaque(p));
    // The top of the card carries the name-box colour: its strongest channel
    // is the name box's strongest one.
    Picture top = p;
    top.h = p.h / 8;
    top.px.resize(static_cast<size_t>(top.w) * top.h * 4);
    const Mean m = MeanColour(top);
    const float box[3] = {c.nameBoxColor[0], c.nameBoxColor[1], c.nameBoxColor[2]};
    const float got[3] = {m.r, m.g, m.b};
    const int boxMax = static_cast<int>(std::max_element(box, box + 3) - box);
    EXPECT_EQ(std::max_element(got, got + 3) - got, boxMax);
    means.push_back(MeanColour(p));
  }
  for (size_t i = 0; i < means.size(); ++i)
    for (size_t j = i + 1; j < means.size(); ++j)
      EXPECT_GT(Difference(means[i], means[j]), 0.1f) << i << " and " << j << " look alike";
}

// The chapter select lays cards and text over a chapter's backdrop, so it
// is the chapter's scene, dimmer than the card picture itself.
TEST(ToolsShippedPictures, EveryChapterHasADimmerBackdrop) {
  for (const auto& ch : Cat().chapters) {
    SCOPED_TRACE(ch.identifier);
    const Picture card = Load(ch.illustration);
    const Picture back = Load("Background/Chapter/" + ch.identifier);
    ASSERT_TRUE(card && back);
    EXPECT_NEAR(static_cast<float>(back.w) / back.h, 16 / 9.0f, 0.01f);
    const Mean a = MeanColour(card), b = MeanColour(back);
    EXPECT_LT(b.r + b.g + b.b, (a.r + a.g + a.b) * 0.9f);
  }
}

TEST(ToolsShippedPictures, PicturesFitTheirShareOfTheBudget) {
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(kResources))
    if (e.is_regular_file() && e.path().extension() == ".png") total += e.file_size();
  // The music takes the larger part of the 60 MB.
  EXPECT_LT(total, 15'000'000u);
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The README's contact sheet is the shipped pictures as they are now.
TEST(ToolsShippedPictures, ContactSheetIsUpToDate) {
  const fs::path out =
      fs::temp_directory_path() / ("qv_contact_" + std::to_string(::getpid()) + ".png");
  ASSERT_EQ(std::system(("'" + std::string(QV_MAKE_CONTACT_SHEET) + "' '" + QV_ASSETS_DIR + "' '" +
                         out.string() + "'")
                            .c_str()),
            0);
  const std::string fresh = ReadBytes(out);
  fs::remove(out);
  EXPECT_FALSE(fresh.empty());
  EXPECT_TRUE(fresh == ReadBytes(QV_CONTACT_SHEET))
      << "docs/contact-sheet.png is stale; run make_contact_sheet assets docs/contact-sheet.png";
}

}  // namespace
