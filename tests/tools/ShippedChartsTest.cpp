#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/chart/QvTqv.h"
#include "tools/charts/ChartPlanner.h"
#include "tools/charts/Difficulty.h"
#include "tools/common/Catalogue.h"
#include "tools/common/SongEvents.h"
#include "tools/sounds/SongBook.h"

namespace fs = std::filesystem;
using Map::NoteType;
using qvtools::Catalogue;
using qvtools::Difficulty;
using qvtools::SongEvents;

namespace {

const fs::path kAssets = QV_ASSETS_DIR;
const fs::path kResources = kAssets / "Resources";

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::unique_ptr<Map::QvTqv> ReadChart(const fs::path& file) {
  const std::string text = ReadBytes(file);
  Map::ChartParseResult r = Map::QvTqv::ParseJson(text);
  EXPECT_TRUE(r.map) << file << ": " << (r.error ? r.error->ToString() : "");
  EXPECT_TRUE(r.recovered.empty()) << file << " has unreadable note members";
  EXPECT_TRUE(Map::QvTqv::ParseForPlay(text)) << file << " is refused by the play reader";
  return std::move(r.map);
}

const Catalogue& Cat() {
  static const Catalogue cat = Catalogue::Read(QV_CATALOGUE_DIR);
  return cat;
}

struct Facts {
  int notes = 0, chords = 0, longestChain = 0, chains = 0;
  std::set<NoteType> kinds;
  float lowest = 1000, highest = -1000;
};

// Checks one chart against its song's events and returns what tiers compare.
Facts CheckChart(const Map::QvTqv& chart, const SongEvents& song) {
  Facts f;
  std::vector<double> onsets;
  for (const auto& n : song.notes) onsets.push_back(n.time);
  std::sort(onsets.begin(), onsets.end());
  std::map<float, int> atTime;
  for (const auto& track : chart.TrackQv) {
    float previous = -1;
    const Map::Note_QV* lastChainNote = nullptr;
    int chain = 0;
    for (const auto& group : track.NoteList) {
      const Map::Note_QV& n = group.MasterNote;
      ++f.notes;
      f.kinds.insert(n.Type);
      ++atTime[n.JudgeTime];
      f.lowest = std::min(f.lowest, n.TrackValue);
      f.highest = std::max(f.highest, n.TrackValue);
      EXPECT_GT(n.JudgeTime, previous)
          << "track " << track.TrackKeyNum << " is out of order or stacks two notes";
      previous = n.JudgeTime;
      EXPECT_NE(n.Type, NoteType::Select)
          << "a Select note at " << n.JudgeTime << " can never be hit";
      // Every note is on something the player hears.
      auto it = std::lower_bound(onsets.begin(), onsets.end(), n.JudgeTime - 0.002);
      EXPECT_TRUE(it != onsets.end() && *it <= n.JudgeTime + 0.002)
          << n.JudgeTime << " s is on no onset of the song";
      EXPECT_LE(std::abs(n.TrackValue), 90.0f) << "off the arc";
      EXPECT_EQ(n.ParentTrackKeyNum, track.TrackKeyNum);
      if (n.IsHoldBody) {
        EXPECT_TRUE(n.Type == NoteType::Hold || n.Type == NoteType::Drag);
        EXPECT_NE(lastChainNote, nullptr) << "a body with nothing to continue at " << n.JudgeTime;
        if (lastChainNote) {
          EXPECT_EQ(lastChainNote->Type, n.Type) << "a body continues a chain of the other kind";
        }
        f.longestChain = std::max(f.longestChain, ++chain);
      } else if (n.Type == NoteType::Hold || n.Type == NoteType::Drag) {
        chain = 0;
        ++f.chains;
      }
      if (n.Type == NoteType::Hold || n.Type == NoteType::Drag) lastChainNote = &n;
    }
  }
  for (const auto& [t, count] : atTime)
    if (count > 1) f.chords += count;
  return f;
}

}  // namespace

// Every level and tier the catalogue offers has its chart at the path the
// game builds; it reads back cleanly, every note sits within 2 ms of an onset
// of its song, no note is a Select note, notes spread over the whole arc, and
// from tier to tier the chart grows: more notes, more played at once, longer
// chains, and a higher constant, which is the documented formula's value and
// the one the catalogue shows.
TEST(ToolsShippedCharts, EveryTierSitsOnItsSongAndGrowsWithTheTier) {
  int charts = 0, neregol = 0;
  float lowest = 100, highest = 0;
  for (const auto& ch : Cat().chapters)
    for (const auto& level : ch.levels) {
      const SongEvents song = SongEvents::Read(kResources / (level.musicClip + ".events.json"));
      if (ch.identifier != "NULL") {
        EXPECT_EQ(level.tiers.size() >= 4 ? level.tiers[3] : "", "Ruin") << level.songName;
      }
      Facts previous;
      float previousConstant = 0;
      for (const std::string& tier : level.tiers) {
        const fs::path file =
            kResources / "Chart" / level.chapterID / level.songName / (tier + ".json");
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(fs::exists(file));
        auto chart = ReadChart(file);
        ASSERT_TRUE(chart);
        ++charts;
        if (tier == "Neregol") ++neregol;
        const int index = Catalogue::TierIndex(tier);
        const float constant = chart->MainQv.NeregolDreamLevel;
        EXPECT_EQ(constant, Difficulty::Of(*chart)) << "the constant is not the formula's";
        ASSERT_LT(index, static_cast<int>(level.levelDifficulty.size()));
        EXPECT_EQ(level.levelDifficulty[static_cast<size_t>(index)], constant)
            << "the catalogue shows another constant; run make_charts --update-catalogue";
        ASSERT_EQ(chart->TimingPoints.size(), song.tempo.size());
        EXPECT_EQ(chart->TimingPoints[0].Bpm, static_cast<float>(song.tempo[0].bpm));
        const Facts f = CheckChart(*chart, song);
        EXPECT_GE(f.kinds.size(), 4u) << "too few kinds";
        EXPECT_GT(f.chains, 0) << "no Hold or Drag chain";
        EXPECT_LT(f.lowest, -60.0f) << "the left of the arc is unused";
        EXPECT_GT(f.highest, 60.0f) << "the right of the arc is unused";
        if (previous.notes > 0) {
          EXPECT_GT(f.notes, previous.notes) << "not denser than the tier below";
          EXPECT_GE(f.chords, previous.chords) << "fewer notes at once than the tier below";
          EXPECT_GE(f.longestChain, previous.longestChain);
          EXPECT_GT(constant, previousConstant) << "constant does not rise with the tier";
        }
        if (index >= 1 && ch.identifier != "NULL") {
          EXPECT_GT(f.chords, 0) << "no notes sharing a time";
        }
        lowest = std::min(lowest, constant), highest = std::max(highest, constant);
        previous = f;
        previousConstant = constant;
      }
    }
  EXPECT_GE(charts, 12 * 4 + 3);
  EXPECT_GE(neregol, 3);
  EXPECT_LE(lowest, 1.5f);
  EXPECT_GE(highest, 14.0f);
}

// The formula, worked by hand on small charts: a chart's constant is only
// fair if it is the documented rule and not whatever the planner does today.
TEST(ToolsShippedCharts, DifficultyIsTheDocumentedFormula) {
  struct Note {
    float time;
    NoteType type;
    bool body;
  };
  struct Case {
    const char* what;
    std::vector<Note> notes;
    float constant;
  };
  std::vector<Note> taps20, chords;
  for (int i = 0; i < 20; ++i) taps20.push_back({1.0f + i, NoteType::Tap, false});
  for (int i = 0; i < 10; ++i) {
    chords.push_back({1.0f + 2 * i, NoteType::Tap, false});
    chords.push_back({1.0f + 2 * i, NoteType::Flick, false});
  }
  const Case cases[] = {
      // 20 taps a second apart: E = 20/19, P = 4/4 = 1, C = 0, K = 1:
      // -0.8 + 1.9 * 1.0526 + 0.35 * (1 - 1.0526) + 0.1 = 1.2816
      {"steady taps", taps20, 1.3f},
      // 10 pairs two seconds apart: weight 2.2 a pair, E = 22/18 = 1.2222,
      // P = 2 pairs in 4 s = 4.4/4 = 1.1, C = 1, K = 2:
      // -0.8 + 2.3222 - 0.0428 + 6 + 0.2 = 7.6794
      {"pairs", chords, 7.7f},
      // Two notes: the playing time counts as 10 s. E = 1.5/10, P = 1.5/4,
      // K = 1: -0.8 + 0.285 + 0.07875 + 0 + 0.1 = -0.336, raised to 1.
      {"almost empty", {{1, NoteType::Hold, false}, {2, NoteType::Hold, true}}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Map::TrackController_QV> tracks(2);
    for (size_t i = 0; i < c.notes.size(); ++i) {
      Map::IntegralNote_QV g;
      g.MasterNote.JudgeTime = c.notes[i].time;
      g.MasterNote.Type = c.notes[i].type;
      g.MasterNote.IsHoldBody = c.notes[i].body;
      tracks[i % 2 == 1 && c.notes[i].type == NoteType::Flick ? 1 : 0].NoteList.push_back(g);
    }
    Map::QvTqv chart(Map::MainCommander_QV{}, std::move(tracks), std::vector<int32_t>{},
                     std::nullopt);
    EXPECT_FLOAT_EQ(Difficulty::Of(chart), c.constant);
  }
}

// The tutorial meets each kind in its own lesson, slowly, and its banners
// show a caption and a picture from the start of each lesson until after the
// first note of that kind, fading in and out.
TEST(ToolsShippedCharts, TutorialIntroducesEachKindUnderItsBanner) {
  const auto& tutorial = Cat().chapters.at(0);
  ASSERT_EQ(tutorial.identifier, "NULL");
  const auto& level = tutorial.levels.at(0);
  EXPECT_EQ(level.songName, "新手教程");
  auto chart = ReadChart(kResources / "Chart" / level.chapterID / level.songName / "Reality.json");
  ASSERT_TRUE(chart);
  const SongEvents song = SongEvents::Read(kResources / (level.musicClip + ".events.json"));
  const auto lessons = qvtools::ChartPlanner::Lessons(song, *chart);
  ASSERT_EQ(lessons.size(), 6u) << "tap, flick, slick, hold, drag and two at once";
  std::map<NoteType, float> firstOfKind;
  std::vector<float> times;
  for (const auto& t : chart->TrackQv)
    for (const auto& g : t.NoteList) {
      const auto& n = g.MasterNote;
      if (n.Type != NoteType::Hold && n.Type != NoteType::Drag) times.push_back(n.JudgeTime);
      if (!firstOfKind.count(n.Type) || n.JudgeTime < firstOfKind[n.Type])
        firstOfKind[n.Type] = n.JudgeTime;
    }
  std::sort(times.begin(), times.end());
  // Each kind first appears in its own lesson, in the order taught.
  double previous = 0;
  for (const auto& l : lessons) {
    SCOPED_TRACE(l.section);
    if (!l.chord) {
      EXPECT_FLOAT_EQ(firstOfKind[l.kind], static_cast<float>(l.first));
    }
    EXPECT_GT(l.first, previous);
    EXPECT_GE(l.first - l.start, 2.0) << "no time to read the banner first";
    previous = l.first;
  }
  // Slowly: no two single notes closer than 0.3 s (pairs land together, chains glide).
  for (size_t i = 1; i < times.size(); ++i) {
    if (times[i] != times[i - 1]) {
      EXPECT_GE(times[i] - times[i - 1], 0.3f) << times[i];
    }
  }

  const nlohmann::json banners =
      nlohmann::json::parse(ReadBytes(fs::path(QV_CATALOGUE_DIR) / "activities/tutorial.json"));
  ASSERT_EQ(banners.size(), lessons.size());
  for (size_t i = 0; i < lessons.size(); ++i) {
    SCOPED_TRACE(lessons[i].section);
    const auto& b = banners[i];
    EXPECT_LE(b["StartTime"].get<double>(), lessons[i].first);
    EXPECT_GE(b["EndTime"].get<double>(), lessons[i].first + 1.0) << "gone before the note lands";
    EXPECT_FALSE(b["text"].get<std::string>().empty());
    EXPECT_TRUE(fs::exists(kResources / (b["sprite"].get<std::string>() + ".png")));
    const auto& curve = b["curve"];
    ASSERT_GE(curve.size(), 3u);
    EXPECT_EQ(curve.front()["value"], 0.0);
    EXPECT_EQ(curve.back()["value"], 0.0) << "a banner must fade out to vanish";
    double peak = 0;
    for (const auto& k : curve) peak = std::max(peak, k["value"].get<double>());
    EXPECT_EQ(peak, 1.0);
  }
}

// The catalogue's constants, song table and banners are what make_charts
// writes today.
TEST(ToolsShippedCharts, CatalogueIsUpToDateWithTheCharts) {
  const fs::path dir =
      fs::temp_directory_path() / ("qv_tools_catalogue_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "catalogue");
  fs::copy(QV_CATALOGUE_DIR, dir / "catalogue", fs::copy_options::recursive);
  ASSERT_EQ(
      std::system(("'" + std::string(QV_MAKE_CHARTS) + "' --update-catalogue --catalogue '" +
                   (dir / "catalogue").string() + "' '" + (dir / "out").string() + "' >/dev/null")
                      .c_str()),
      0);
  for (const auto& e : fs::recursive_directory_iterator(dir / "catalogue")) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), dir / "catalogue");
    EXPECT_TRUE(ReadBytes(e.path()) == ReadBytes(fs::path(QV_CATALOGUE_DIR) / rel))
        << rel << " is stale; run make_charts --update-catalogue";
  }
  fs::remove_all(dir);
}

TEST(ToolsShippedCharts, DemoChartSetPointsAtItsSong) {
  const fs::path folder = kAssets / "StreamingAssets" / qvtools::SongBook::kDemoFolder;
  auto chart = ReadChart(folder / (std::string(qvtools::SongBook::kDemoName) + ".json"));
  ASSERT_TRUE(chart);
  chart->MainQv.MapSetFolder = folder.string();
  EXPECT_TRUE(fs::exists(chart->MainQv.AbsoluteAudioPath())) << chart->MainQv.AbsoluteAudioPath();
  CheckChart(*chart, SongEvents::Read(
                         folder / (std::string(qvtools::SongBook::kDemoName) + ".events.json")));
}

// Music and charts leave room for the pictures in the 60 MB budget.
TEST(ToolsShippedCharts, MusicAndChartsFitTheirShareOfTheBudget) {
  uintmax_t total = 0;
  for (const fs::path& dir :
       {kResources / "Music", kResources / "Chart", kAssets / "StreamingAssets"})
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) total += e.file_size();
  EXPECT_LT(total, 40'000'000u);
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
  std::set<NoteType> kinds;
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

// The catalogue the menus build on: three chapters after the tutorial, the
// third holding the map's two routes over its own levels, four characters
// or more with an introduction each, and every credit the game's own.
TEST(ToolsShippedCatalogue, ChaptersRoutesCharactersAndCredits) {
  const fs::path dir = QV_CATALOGUE_DIR;
  const auto index = nlohmann::json::parse(ReadBytes(dir / "index.json"));
  ASSERT_GE(index["chapters"].size(), 3u);
  const auto map = nlohmann::json::parse(ReadBytes(dir / index["chapters"][2].get<std::string>()));
  std::set<std::string> songs, routed;
  for (const auto& l : map["levels"]) songs.insert(l["songName"].get<std::string>());
  ASSERT_EQ(map["routes"].size(), 2u);
  for (const auto& route : map["routes"]) {
    EXPECT_FALSE(route["name"].get<std::string>().empty());
    EXPECT_GE(route["levels"].size(), 1u);
    for (const auto& s : route["levels"]) {
      EXPECT_TRUE(songs.count(s.get<std::string>())) << s << " is not a level of the map chapter";
      EXPECT_TRUE(routed.insert(s.get<std::string>()).second) << s << " is on both routes";
    }
  }
  EXPECT_GE(Cat().characters.size(), 4u);
  for (const auto& f : index["characters"]) {
    const auto c = nlohmann::json::parse(ReadBytes(dir / f.get<std::string>()));
    EXPECT_GE(c["chapterTitle"].get<std::string>().size(), 20u) << f;
    EXPECT_EQ(c["nameBoxColor"].size(), 4u) << f;
  }
  for (const auto& ch : Cat().chapters)
    for (const auto& l : ch.levels) {
      EXPECT_EQ(l.songArtist, "Quill Verse") << l.songName;
      EXPECT_EQ(l.illusArtist, "Quill Verse") << l.songName;
      for (const std::string& a : l.chartArtist) EXPECT_EQ(a, "Quill Verse") << l.songName;
    }
}
