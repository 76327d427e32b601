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
#include "tools/common/SongPlan.h"

namespace fs = std::filesystem;
using qvtools::Catalogue;
using qvtools::SongPlan;

namespace {

const fs::path kAssets = QV_ASSETS_DIR;
const fs::path kResources = kAssets / "Resources";

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Sound {
  SF_INFO info{};
  std::vector<float> samples;
};

Sound Decode(const fs::path& file) {
  Sound s;
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &s.info);
  if (!sf) return s;
  s.samples.resize(static_cast<size_t>(s.info.frames * s.info.channels));
  s.samples.resize(
      static_cast<size_t>(sf_readf_float(sf, s.samples.data(), s.info.frames) * s.info.channels));
  sf_close(sf);
  return s;
}

float Rms(const std::vector<float>& v, size_t from, size_t count) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i < from + count && i < v.size(); ++i, ++n) sum += v[i] * v[i];
  return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

std::unique_ptr<Map::QvTqv> ReadChart(const fs::path& file) {
  Map::ChartParseResult r = Map::QvTqv::ParseJson(ReadBytes(file));
  EXPECT_TRUE(r.map) << file << ": " << (r.error ? r.error->ToString() : "");
  EXPECT_TRUE(r.recovered.empty()) << file << " has unreadable note members";
  EXPECT_TRUE(Map::QvTqv::ParseForPlay(ReadBytes(file)))
      << file << " is refused by the play reader";
  return std::move(r.map);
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
    EXPECT_EQ(s.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const double seconds = static_cast<double>(s.info.frames) / s.info.samplerate;
    EXPECT_GE(seconds, 0.05 - 1e-6);
    EXPECT_LE(seconds, 0.2 + 1e-6);
    float peak = 0;
    for (float v : s.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(std::fabs(s.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(s.samples.back()), 0.05f);
  }
}

// Each level's song decodes as Ogg Vorbis, is 60-120 s long, fits the size
// budget, and has its beats where the charts put the notes: the energy right
// after each beat is clearly above the energy just before it.
TEST(ToolsShippedSounds, SongsAreOggWithTheirBeatOnTheGrid) {
  std::set<std::string> seen;
  for (const auto& ch : Cat().chapters)
    for (const auto& level : ch.levels) {
      if (!seen.insert(level.musicClip).second) continue;
      SCOPED_TRACE(level.musicClip);
      const fs::path file = kResources / (level.musicClip + ".ogg");
      ASSERT_TRUE(fs::exists(file));
      EXPECT_LT(fs::file_size(file), 1'500'000u);
      const Sound s = Decode(file);
      ASSERT_FALSE(s.samples.empty());
      EXPECT_EQ(s.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
      EXPECT_EQ(s.info.channels, 1);
      const double seconds = static_cast<double>(s.info.frames) / s.info.samplerate;
      EXPECT_GE(seconds, 60.0);
      EXPECT_LE(seconds, 120.0);

      const SongPlan plan = SongPlan::For(level.songID);
      const size_t window = static_cast<size_t>(0.02 * s.info.samplerate);
      int louder = 0;
      for (int beat = 1; beat < plan.Beats(); ++beat) {
        const size_t at =
            static_cast<size_t>(plan.BeatTime(static_cast<float>(beat)) * s.info.samplerate);
        if (Rms(s.samples, at, window) > 2.0f * Rms(s.samples, at - window, window)) ++louder;
      }
      EXPECT_GE(louder, (plan.Beats() - 1) * 9 / 10)
          << "beats do not stand out at " << plan.bpm << " BPM";
      // Half a beat off the grid there is no such jump, so the test above
      // really measures the grid and not just a loud song.
      int offGrid = 0;
      for (int beat = 1; beat < plan.Beats(); ++beat) {
        const size_t at = static_cast<size_t>(plan.BeatTime(beat + 0.25f) * s.info.samplerate);
        if (Rms(s.samples, at, window) > 2.0f * Rms(s.samples, at - window, window)) ++offGrid;
      }
      EXPECT_LT(offGrid, (plan.Beats() - 1) / 4);
    }
  EXPECT_FALSE(seen.empty());
}

TEST(ToolsShippedAssets, FitTheSizeBudget) {
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(kAssets))
    if (e.is_regular_file()) total += e.file_size();
  EXPECT_LT(total, 60'000'000u);
}

struct ChartFacts {
  int notes = 0;
  std::set<Map::NoteType> kinds;
  int chords = 0;
  int bodies = 0;
};

// Checks one chart against its song and returns what the tier comparisons need.
ChartFacts CheckChart(const Map::QvTqv& chart, const SongPlan& plan) {
  ChartFacts f;
  std::map<float, int> atTime;
  for (const auto& track : chart.TrackQv) {
    float previous = -1;
    const Map::Note_QV* lastChainNote = nullptr;
    for (const auto& group : track.NoteList) {
      const Map::Note_QV& n = group.MasterNote;
      ++f.notes;
      f.kinds.insert(n.Type);
      ++atTime[n.JudgeTime];
      EXPECT_GT(n.JudgeTime, previous)
          << "track " << track.TrackKeyNum << " is out of order or stacks two notes";
      previous = n.JudgeTime;
      EXPECT_GT(n.JudgeTime, 0.0f);
      EXPECT_LT(n.JudgeTime, plan.LengthSeconds());
      const float beats = n.JudgeTime / plan.BeatSeconds();
      EXPECT_NEAR(beats * 4, std::round(beats * 4), 0.01f)
          << n.JudgeTime << " s is off the quarter-beat grid";
      EXPECT_EQ(n.ParentTrackKeyNum, track.TrackKeyNum);
      EXPECT_NE(n.VisibleNoteLength, 0.0f);
      if (n.IsHoldBody) {
        ++f.bodies;
        EXPECT_TRUE(n.Type == Map::NoteType::Hold || n.Type == Map::NoteType::Drag);
        EXPECT_NE(lastChainNote, nullptr) << "a body with nothing to continue at " << n.JudgeTime;
        if (lastChainNote) {
          EXPECT_EQ(lastChainNote->Type, n.Type) << "a body continues a chain of the other kind";
        }
      }
      if (n.Type == Map::NoteType::Hold || n.Type == Map::NoteType::Drag) lastChainNote = &n;
    }
  }
  for (const auto& [t, count] : atTime)
    if (count > 1) ++f.chords;
  return f;
}

// Every level and tier the catalogue offers has its chart at the path the
// game builds, it reads back cleanly, sits on its song's beats, and the
// tiers grow denser from easiest to hardest.
TEST(ToolsShippedCharts, EveryCatalogueTierHasAPlayableChartOnTheBeat) {
  int charts = 0;
  for (const auto& ch : Cat().chapters)
    for (const auto& level : ch.levels) {
      const SongPlan plan = SongPlan::For(level.songID);
      int previousNotes = 0;
      for (const std::string& tier : level.tiers) {
        const fs::path file =
            kResources / "Chart" / level.chapterID / level.songName / (tier + ".json");
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(fs::exists(file));
        auto chart = ReadChart(file);
        ASSERT_TRUE(chart);
        ++charts;
        const int index = Catalogue::TierIndex(tier);
        if (index < static_cast<int>(level.levelDifficulty.size())) {
          EXPECT_EQ(chart->MainQv.NeregolDreamLevel, level.levelDifficulty[index]);
        }
        ASSERT_EQ(chart->TimingPoints.size(), 1u);
        EXPECT_EQ(chart->TimingPoints[0].Bpm, plan.bpm);
        const ChartFacts f = CheckChart(*chart, plan);
        EXPECT_EQ(f.kinds.size(), 6u) << "every tier shows all six kinds";
        EXPECT_GT(f.bodies, 0) << "no Hold or Drag chain";
        EXPECT_GT(f.notes, previousNotes) << tier << " is not denser than the tier below";
        if (index >= 2) {
          EXPECT_GT(f.chords, 0) << "no notes sharing a time";
        }
        previousNotes = f.notes;
      }
    }
  EXPECT_GT(charts, 0);
}

TEST(ToolsShippedCharts, DemoChartSetPointsAtItsSong) {
  const fs::path folder = kAssets / "StreamingAssets" / SongPlan::kDemoFolder;
  auto chart = ReadChart(folder / (std::string(SongPlan::kDemoName) + ".json"));
  ASSERT_TRUE(chart);
  chart->MainQv.MapSetFolder = folder.string();
  EXPECT_TRUE(fs::exists(chart->MainQv.AbsoluteAudioPath())) << chart->MainQv.AbsoluteAudioPath();
  CheckChart(*chart, SongPlan::For(SongPlan::kDemoSongID));
}

// Benchmark charts have exactly the asked number of notes on the asked tracks.
TEST(ToolsShippedCharts, BenchChartsHaveTheAskedSize) {
  const fs::path out = fs::temp_directory_path() / ("qv_tools_bench_" + std::to_string(::getpid()));
  fs::remove_all(out);
  ASSERT_EQ(std::system(("'" + std::string(QV_MAKE_CHARTS) + "' --bench 5000 --tracks 8 '" +
                         out.string() + "' >/dev/null")
                            .c_str()),
            0);
  auto chart = ReadChart(out / "bench_5000.json");
  fs::remove_all(out);
  ASSERT_TRUE(chart);
  ASSERT_EQ(chart->TrackQv.size(), 8u);
  int notes = 0;
  std::set<Map::NoteType> kinds;
  for (const auto& t : chart->TrackQv) {
    EXPECT_EQ(t.NoteList.size(), 625u);
    for (const auto& g : t.NoteList) {
      kinds.insert(g.MasterNote.Type);
      ++notes;
    }
  }
  EXPECT_EQ(notes, 5000);
  EXPECT_EQ(kinds.size(), 6u);
}

SDL_Surface* LoadRgba(const fs::path& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return nullptr;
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
      const unsigned char* p = px + y * s->pitch + x * 4;
      if (p[3] > 0) ++any;
      if (p[3] < 128) continue;
      l.r += p[0], l.g += p[1], l.b += p[2];
      ++n;
    }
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
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      const float colour = std::fabs(looks[i].r - looks[j].r) + std::fabs(looks[i].g - looks[j].g) +
                           std::fabs(looks[i].b - looks[j].b);
      const float shape = std::fabs(looks[i].covered - looks[j].covered);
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
      EXPECT_NEAR(static_cast<float>(s->w) / s->h, c.aspect, 0.01f);
    }
    EXPECT_GT(Measure(s).visible, 0.01f) << "blank picture";
    SDL_FreeSurface(s);
  }
}

// Hit-effect frames play as a burst: the strongest pixel of each theme's
// frames fades from frame to frame, and the burst grows outwards.
TEST(ToolsShippedSprites, HitEffectFramesFadeOut) {
  for (const char* theme : {"Light", "Dark", "SparkLight"}) {
    SCOPED_TRACE(theme);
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
