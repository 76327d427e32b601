/*
 * Measures the files under the asset folder directly, with libsndfile and SDL_image and not
 * through the game's loaders. Sounds are decoded to float samples and checked for format, length
 * and level. Pictures are converted to one pixel layout and reduced to a mean colour and two
 * coverage shares, which the sprite tests compare. The catalogue adds its own pictures to a fixed
 * list of names. A loaded surface belongs to the test that asked for it, which frees it after
 * measuring.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <sndfile.h>

#include "game/chart/QvTqv.h"
#include "tools/common/Catalogue.h"

namespace fs = std::filesystem;
using qvtools::Catalogue;

namespace {

const fs::path kAssets = QV_ASSETS_DIR;
const fs::path kResources = kAssets / "Resources";


// Samples are interleaved by channel, so their count is frames times channels; an empty list means
// nothing could be decoded.
struct Sound {
  SF_INFO info{};
  std::vector<float> samples;
};

Sound Decode(const fs::path& file) {
  Sound s;
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &s.info);
  if (!sf) return s;
  s.samples.resize(static_cast<size_t>(s.info.frames * s.info.channels));
  // The header's frame count sizes the buffer, but the read returns the frames it really got, so
  // the second resize drops any unread tail.
  s.samples.resize(
      static_cast<size_t>(sf_readf_float(sf, s.samples.data(), s.info.frames) * s.info.channels));
  sf_close(sf);
  return s;
}

const Catalogue& Cat() {
  static const Catalogue cat = Catalogue::Read(QV_CATALOGUE_DIR);
  return cat;
}

// Hit sounds: short, 48 kHz 16-bit, audible, and with no click at the start
// (the player hears each one hundreds of times a song).
TEST(ToolsShippedSounds, HitSoundsAreShortCleanWavs) {
  std::vector<fs::path> clips;
  for (const auto& e : fs::directory_iterator(kResources / "Audio/ClickClip"))
    clips.push_back(e.path());
  ASSERT_GE(clips.size(), 4u);
  for (const fs::path& clip : clips) {
    SCOPED_TRACE(clip.string());
    EXPECT_EQ(clip.extension(), ".wav");
    const Sound s = Decode(clip);
    ASSERT_FALSE(s.samples.empty());
    EXPECT_EQ(s.info.samplerate, 48000);
    // The format word joins container and sample encoding, so both are checked at once.
    EXPECT_EQ(s.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const double seconds = static_cast<double>(s.info.frames) / s.info.samplerate;
    // The slack absorbs rounding at the limits: at 48 kHz, 0.05 s is 2400 frames and 0.2 s is
    // 9600.
    EXPECT_GE(seconds, 0.05 - 1e-6);
    EXPECT_LE(seconds, 0.2 + 1e-6);
    float peak = 0;
    // libsndfile scales 16-bit samples to between -1 and 1 when reading floats, so 0.5 is half of
    // full scale.
    for (float v : s.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(std::fabs(s.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(s.samples.back()), 0.05f);
  }
}

TEST(ToolsShippedAssets, FitTheSizeBudget) {
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(kAssets))
    if (e.is_regular_file()) total += e.file_size();
  EXPECT_LT(total, 60'000'000u);
}

SDL_Surface* LoadRgba(const fs::path& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return nullptr;
  // RGBA32 puts the bytes in the order R, G, B, A on any machine, which lets Measure and the peak
  // loop read alpha at offset 3.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return s;
}

// Mean straight colour of the opaque-ish pixels and the covered share.
struct Look {
  float r = 0, g = 0, b = 0, covered = 0;
  float visible = 0;  // share of pixels with any opacity
};

Look Measure(SDL_Surface* s) {
  Look l;
  double n = 0, any = 0;
  const auto* px = static_cast<const unsigned char*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // Rows start pitch bytes apart, which may be more than w * 4 where SDL pads them.
      const unsigned char* p = px + y * s->pitch + x * 4;
      if (p[3] > 0) ++any;
      if (p[3] < 128) continue;
      l.r += p[0], l.g += p[1], l.b += p[2];
      ++n;
    }
  // Dividing by n * 255 brings the mean to 0..1: red 255 and 127 over two pixels gives 382 / 510,
  // about 0.75. With no pixel counted the colour stays black.
  if (n > 0) l.r /= n * 255, l.g /= n * 255, l.b /= n * 255;
  l.covered = static_cast<float>(n / (s->w * s->h));
  l.visible = static_cast<float>(any / (s->w * s->h));
  return l;
}

// Six kinds that a player tells apart at a glance: each pair differs in
// colour or in outline, and each multiple form differs from its single form.
TEST(ToolsShippedSprites, NoteKindsAndMultipleFormsAreDistinct) {
  const char* kinds[] = {"Tap", "Flick", "Slick", "Hold", "Drag", "Select"};
  std::vector<Look> looks;
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    SDL_Surface* single = LoadRgba(kResources / "PlayImage" / (std::string(kind) + ".png"));
    SDL_Surface* multiple =
        LoadRgba(kResources / "PlayImage" / (std::string(kind) + "Multiple.png"));
    ASSERT_TRUE(single && multiple);
    const Look a = Measure(single), b = Measure(multiple);
    looks.push_back(a);
    EXPECT_GT(a.covered, 0.05f);
    EXPECT_GT(b.covered, a.covered * 1.1f) << "the multiple form should add a visible outline";
    // The outline is gold: more red and green than blue.
    EXPECT_GT(b.r + b.g - 2 * b.b, a.r + a.g - 2 * a.b);
    SDL_FreeSurface(single);
    SDL_FreeSurface(multiple);
  }
  // looks holds the single forms in the order of kinds, so one index serves both; starting j at i
  // + 1 takes each pair once.
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      const float colour = std::fabs(looks[i].r - looks[j].r) + std::fabs(looks[i].g - looks[j].g) +
                           std::fabs(looks[i].b - looks[j].b);
      const float shape = std::fabs(looks[i].covered - looks[j].covered);
      // Either difference is enough: two kinds 0.04 apart in each channel reach 0.12, and pass
      // only if their covered shares differ by more than 0.1.
      EXPECT_TRUE(colour > 0.15f || shape > 0.1f)
          << kinds[i] << " and " << kinds[j] << " look alike";
    }
}

// Every picture the game asks for by name exists, in the shape its screen needs.
TEST(ToolsShippedSprites, NamedPicturesExistWithTheirAspect) {
  struct Case {
    std::string path;
    float aspect;  // 0: any
  };
  std::vector<Case> cases = {
      {"PlayImage/Background16", 16 / 9.0f},
      {"PlayImage/Background4", 4 / 3.0f},
      {"PlayImage/DarkBackground16", 16 / 9.0f},
      {"PlayImage/DarkBackground4", 4 / 3.0f},
      {"PlayImage/SparkLight16", 16 / 9.0f},
      {"PlayImage/SparkLight4", 4 / 3.0f},
      {"PlayImage/DarkTriangle16", 16 / 9.0f},
      {"Themed/Background/Light", 0},
      {"Themed/Background/Dark", 0},
      {"Themed/Background/SparkLight", 0},
      {"PlayImage/HoldBody", 0},
      {"PlayImage/DragBody", 0},
      {"PlayImage/HoldBodyMultiple", 0},
      {"PlayImage/DragBodyMultiple", 0},
      {"Themed/HitEffect/Light", 1},
      {"Themed/HitEffect/Dark", 1},
      {"Themed/HitEffect/SparkLight", 1},
      {"PlayImage/JudgementArc", 0},
  };
  for (const char* theme : {"Light", "Dark", "SparkLight"})
    for (int f = 0; f < 8; ++f)
      cases.push_back({std::string("Effect/") + theme + "/Hit" + std::to_string(f), 1});
  // Catalogue paths are taken relative to Resources and without an extension, like the fixed ones;
  // .png is added on loading.
  for (const auto& ch : Cat().chapters) {
    cases.push_back({ch.illustration, 0});
    for (const auto& l : ch.levels) {
      cases.push_back({l.illustration, 16 / 9.0f});
      cases.push_back({l.selectIll, 16 / 9.0f});
    }
  }
  for (const auto& c : Cat().characters) cases.push_back({c.illustration, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SDL_Surface* s = LoadRgba(kResources / (c.path + ".png"));
    ASSERT_TRUE(s);
    if (c.aspect > 0) {
      // Leaves room for whole-pixel sizes: 1366 x 768 gives 1.7786 against 1.7778 and passes.
      EXPECT_NEAR(static_cast<float>(s->w) / s->h, c.aspect, 0.01f);
    }
    // Counts faint pixels too, since a soft glow may have none at half opacity.
    EXPECT_GT(Measure(s).visible, 0.01f) << "blank picture";
    SDL_FreeSurface(s);
  }
}

// Hit-effect frames play as a burst: the strongest pixel of each theme's
// frames fades from frame to frame, and the burst grows outwards.
TEST(ToolsShippedSprites, HitEffectFramesFadeOut) {
  for (const char* theme : {"Light", "Dark", "SparkLight"}) {
    SCOPED_TRACE(theme);
    // One above the highest alpha, so the first frame passes; a later one may equal the peak
    // before it but not exceed it.
    int previousPeak = 256;
    float firstSpread = 0, lastSpread = 0;
    for (int frame = 0; frame < 8; ++frame) {
      SDL_Surface* s =
          LoadRgba(kResources / "Effect" / theme / ("Hit" + std::to_string(frame) + ".png"));
      ASSERT_TRUE(s);
      int peak = 0;
      const auto* px = static_cast<const unsigned char*>(s->pixels);
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) peak = std::max<int>(peak, px[y * s->pitch + x * 4 + 3]);
      EXPECT_LE(peak, previousPeak) << "frame " << frame;
      previousPeak = peak;
      // The share is `visible` and not `covered`, because a last frame peaking below 128 has no
      // pixel that Measure counts as covered.
      const float spread = Measure(s).visible;
      if (frame == 0) firstSpread = spread;
      lastSpread = spread;
      SDL_FreeSurface(s);
    }
    EXPECT_LT(previousPeak, 128);
    EXPECT_GT(lastSpread, firstSpread);
  }
}

}  // namespace
