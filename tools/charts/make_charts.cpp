// Writes a chart per level and tier of the catalogue from each song's note
// events, the demo chart set, or (with --bench) large charts for benchmarks.
// With --update-catalogue it also writes the constants it measured back into
// the catalogue, with the song table of its README and the tutorial banners.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/chart/QvTqv.h"
#include "tools/charts/ChartPlanner.h"
#include "tools/charts/Difficulty.h"
#include "tools/common/AtomicFile.h"
#include "tools/common/Catalogue.h"
#include "tools/common/SongEvents.h"
#include "tools/sounds/SongBook.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Every chart we ship must come back unchanged through the full reader and
// load in the play reader; a chart the game cannot read is a build failure.
bool WriteChecked(const Map::QvTqv& chart, const fs::path& file) {
  // All checks run on the text in memory and the write comes last, so a chart that fails them
  // never replaces the file on disk. Each failure prints its own message, and the caller only has
  // to turn false into an exit code.
  const std::string text = chart.Save();
  Map::ChartParseResult full = Map::QvTqv::ParseJson(text);
  // Equal values are not enough: a chart that the reader had to recover in some way is refused
  // too. In that case, or when only the values differ, there may be no error object, hence the
  // fallback text.
  if (!full || !(*full.map == chart) || !full.recovered.empty()) {
    std::fprintf(stderr, "make_charts: %s does not read back: %s\n", file.string().c_str(),
                 full.error ? full.error->ToString().c_str() : "values differ");
    return false;
  }
  if (!Map::QvTqv::ParseForPlay(text)) {
    std::fprintf(stderr, "make_charts: %s is refused by the play reader\n", file.string().c_str());
    return false;
  }
  std::string error;
  if (!qvtools::AtomicFile::Write(file, text, &error)) {
    std::fprintf(stderr, "make_charts: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Accepts a whole decimal number from 1 to 10,000,000 and leaves `value` alone on failure. Empty
// text gives 0 and fails the lower bound, "8x" fails because parsing stops before the end, and a
// number too large for long comes back as the largest long, which fails the upper bound.
bool ParseCount(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < 1 || v > 10'000'000) return false;
  value = static_cast<int>(v);
  return true;
}

// Returns 2 so that main can end with it directly and a wrong command line differs from a failed
// run, which gives 1.
int Usage() {
  std::fprintf(stderr,
               "usage: make_charts [--catalogue DIR] [--assets DIR] [--update-catalogue] OUT_DIR\n"
               "         writes OUT_DIR/Resources/Chart/<chapter>/<song>/<tier>.json and the demo "
               "chart set,\n"
               "         from the songs' events under the assets folder (default: the committed "
               "one)\n"
               "       make_charts --bench NOTES [--tracks N] OUT_DIR\n"
               "         writes OUT_DIR/bench_<NOTES>.json (N tracks, default 8)\n");
  return 2;
}

// Binary mode keeps line endings as they are, which matters for the README, since it is read,
// edited and written back. A file that won't open throws, and main's catch reports it.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rounds to the given number of decimals: 128.4 with 0 digits gives "128", 7 with 1 digit gives
// "7.0".
std::string Fixed(double v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// The constants the charts measured, written back where the menus read them.
struct Measured {
  std::string chapterFile;
  std::string songName;
  // Indexed by tier. A tier without a chart keeps 0, which no measured chart can have because
  // Difficulty::Constant starts at 1.
  std::array<float, 5> constants{};
  std::string chapter;
  qvtools::SongEvents song;
};

// Works in three steps: chapter files, README table, tutorial banners. The first failure throws
// and ends the run, with the files written before it already replaced.
void UpdateCatalogue(const fs::path& folder, const std::vector<Measured>& levels,
                     const std::vector<qvtools::ChartPlanner::Lesson>& lessons) {
  std::string error;
  std::map<std::string, Json> files;
  for (const Measured& m : levels) {
    // Several levels can share a chapter file, so each file is parsed once, collects the changes
    // of all its levels and is written once afterwards. The ordered Json type keeps the keys in
    // the order they had.
    if (!files.count(m.chapterFile))
      files[m.chapterFile] = Json::parse(ReadText(folder / m.chapterFile));
    for (Json& level : files[m.chapterFile]["levels"])
      if (level["songName"] == m.songName) {
        Json values = Json::array();
        // A level that lists one difficulty stores only the first constant; the others store all
        // five, with 0 where a tier has no chart.
        const size_t count = level["levelDiffs"].size() == 1 ? 1 : 5;
        for (size_t i = 0; i < count; ++i) values.push_back(m.constants[i]);
        level["levelDifficulty"] = values;
      }
  }
  for (const auto& [name, doc] : files)
    if (!qvtools::AtomicFile::Write(folder / name, doc.dump(2) + "\n", &error))
      throw std::runtime_error(error);

  // The song table of the catalogue's README, between its two markers.
  const std::string begin = "<!-- song table: written by make_charts --update-catalogue -->";
  const std::string end = "<!-- end of song table -->";
  std::string table = begin +
                      "\n\n| song | chapter | tempo (BPM) | key | style | lead | length | "
                      "Reality | Illusion | Twist | Ruin | Neregol |\n"
                      "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
  for (const Measured& m : levels) {
    std::string tempo;
    // A song that changes tempo shows each one in turn, such as "120 → 140".
    for (const auto& t : m.song.tempo) tempo += (tempo.empty() ? "" : " → ") + Fixed(t.bpm, 0);
    const int lead = m.song.PartWithRole("lead");
    // Rounds to the nearest second: an end at 125.6 becomes 126 and is shown as 2:06, with the
    // zero added by hand below.
    const int seconds = static_cast<int>(m.song.sections.back().end + 0.5);
    table += "| " + m.songName + " | " + m.chapter + " | " + tempo + " | " + m.song.key + " | " +
             m.song.style + " | " +
             (lead >= 0 ? m.song.parts[static_cast<size_t>(lead)].name : "") + " | " +
             std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
             std::to_string(seconds % 60) + " |";
    for (float c : m.constants) table += " " + (c > 0 ? Fixed(c, 1) : std::string("–")) + " |";
    table += "\n";
  }
  table += "\n" + end;
  std::string readme = ReadText(folder / "README.md");
  const size_t a = readme.find(begin), b = readme.find(end);
  if (a == std::string::npos || b == std::string::npos)
    throw std::runtime_error("README.md has no song table markers");
  // The replaced span includes both markers, and `table` carries both again, so the next run can
  // find them. Changing the text of either marker means changing the README along with it.
  readme.replace(a, b + end.size() - a, table);
  if (!qvtools::AtomicFile::Write(folder / "README.md", readme, &error))
    throw std::runtime_error(error);

  // The tutorial's banners: each shows from its lesson's start until a few
  // seconds after the first note of its kind, fading in and out.
  const std::map<std::string, std::pair<const char*, const char*>> captions = {
      {"tap", {"Tap: touch the arc where the note lands, as it lands", "PlayImage/Tap"}},
      {"flick", {"Flick: swipe your finger across the note as it lands", "PlayImage/Flick"}},
      {"slick", {"Slick: just keep a finger on the arc where it lands", "PlayImage/Slick"}},
      {"hold", {"Hold: press on the first note and stay until the chain ends", "PlayImage/Hold"}},
      {"drag", {"Drag: slide along the chain as it sweeps across the arc", "PlayImage/Drag"}},
      {"chords", {"Two at once: use one finger for each note", "PlayImage/TapMultiple"}},
  };
  Json banners = Json::array();
  for (const auto& l : lessons) {
    // Throws if a lesson has no caption, so a section added to ChartPlanner::Lessons needs an
    // entry above as well.
    const auto& [text, sprite] = captions.at(l.section);
    // For a lesson from 10 to 30 s whose first note comes at 14.5, the banner ends at 18.5 and its
    // span is 8.5 s. The lesson's own end caps this, so a banner never runs into the next lesson's
    // time.
    const double endTime = std::min(l.first + 4.0, l.end);
    Json curve = Json::array();
    const double span = endTime - l.start;
    // Curve times are fractions of the span, not seconds. The fade in takes 0.6 s and the fade out
    // 0.8 s whatever the length: with a span of 8.5 s, full strength is reached at 0.071 and held
    // until 0.906.
    curve.push_back({{"time", 0.0}, {"value", 0.0}, {"inTangent", 0.0}, {"outTangent", 0.0}});
    curve.push_back({{"time", std::round(0.6 / span * 1000) / 1000},
                     {"value", 1.0},
                     {"inTangent", 0.0},
                     {"outTangent", 0.0}});
    curve.push_back({{"time", std::round((1 - 0.8 / span) * 1000) / 1000},
                     {"value", 1.0},
                     {"inTangent", 0.0},
                     {"outTangent", 0.0}});
    curve.push_back({{"time", 1.0}, {"value", 0.0}, {"inTangent", 0.0}, {"outTangent", 0.0}});
    // Under the combo counter and above the circle's centre, where notes start.
    banners.push_back({{"StartTime", std::round(l.start * 1000) / 1000},
                       {"EndTime", std::round(endTime * 1000) / 1000},
                       {"Pos", {0.0, 210.0}},
                       {"Size", {1.0, 1.0, 1.0}},
                       {"Rotation", {0.0, 0.0, 0.0}},
                       {"text", text},
                       {"sprite", sprite},
                       {"color", {1.0, 1.0, 1.0, 1.0}},
                       {"curve", curve}});
  }
  if (!qvtools::AtomicFile::Write(folder / "activities/tutorial.json", banners.dump(2) + "\n",
                                  &error))
    throw std::runtime_error(error);
}

}  // namespace

// Returns 0 on success, 1 when reading, checking or writing fails, and 2 for a wrong command line.
int main(int argc, char** argv) {
  std::string out, catalogueDir = QV_CATALOGUE_DIR, assetsDir = QV_ASSETS_DIR;
  int benchNotes = 0, benchTracks = 8;
  bool update = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but comes last fails this test and those like it, then reaches
    // Usage because it starts with a dash. A second output folder ends there too.
    if (a == "--catalogue" && i + 1 < argc) {
      catalogueDir = argv[++i];
    } else if (a == "--assets" && i + 1 < argc) {
      assetsDir = argv[++i];
    } else if (a == "--update-catalogue") {
      update = true;
    } else if (a == "--bench" && i + 1 < argc) {
      if (!ParseCount(argv[++i], benchNotes)) return Usage();
    } else if (a == "--tracks" && i + 1 < argc) {
      if (!ParseCount(argv[++i], benchTracks)) return Usage();
    } else if (!a.empty() && a[0] != '-' && out.empty()) {
      out = a;
    } else {
      return Usage();
    }
  }
  if (out.empty()) return Usage();
  const fs::path root = out;

  // ParseCount lets no count below 1 through, so 0 means that --bench was not given. This branch
  // returns before the catalogue or any song is read, so benchmarks need neither.
  if (benchNotes > 0) {
    const fs::path file = root / ("bench_" + std::to_string(benchNotes) + ".json");
    if (!WriteChecked(qvtools::ChartPlanner::Bench(benchNotes, benchTracks), file)) return 1;
    std::printf("make_charts: %s\n", file.string().c_str());
    return 0;
  }

  try {
    const qvtools::Catalogue cat = qvtools::Catalogue::Read(catalogueDir);
    const fs::path assets = assetsDir;
    int charts = 0;
    std::vector<Measured> measured;
    std::vector<qvtools::ChartPlanner::Lesson> lessons;
    for (size_t c = 0; c < cat.chapters.size(); ++c) {
      const auto& chapter = cat.chapters[c];
      for (const auto& level : chapter.levels) {
        // Read once per level and shared by all its tiers.
        const qvtools::SongEvents song =
            qvtools::SongEvents::Read(assets / "Resources" / (level.musicClip + ".events.json"));
        // Keeps its own copy of the song, because the README table is built after this loop's
        // `song` is gone.
        Measured m{chapter.file, level.songName, {}, chapter.identifier, song};
        for (const std::string& tierName : level.tiers) {
          const int tier = qvtools::Catalogue::TierIndex(tierName);
          qvtools::ChartPlanner::Header h;
          // The artist list may be shorter than the tiers. The name then stays empty, and the
          // planner leaves the chart's default author in place.
          if (tier < static_cast<int>(level.chartArtist.size()))
            h.chartArtist = level.chartArtist[static_cast<size_t>(tier)];
          h.songArtist = level.songArtist;
          // Keeps only the last part of the clip's path, since the header wants a path relative to
          // the chart-set folder: "a/b" becomes "b.ogg".
          h.audioFile = fs::path(level.musicClip).filename().string() + ".ogg";
          // Both conditions must hold: the first chapter in the catalogue, and this identifier.
          // Tutorial takes no tier, so its chart depends on the song and header alone.
          const bool tutorial = c == 0 && chapter.identifier == "NULL";
          const Map::QvTqv chart = tutorial ? qvtools::ChartPlanner::Tutorial(song, h)
                                            : qvtools::ChartPlanner::Build(song, tier, h);
          // Lessons looks up first notes in the chart just built, so it has to follow Tutorial.
          if (tutorial) lessons = qvtools::ChartPlanner::Lessons(song, chart);
          m.constants[static_cast<size_t>(tier)] = chart.MainQv.NeregolDreamLevel;
          const fs::path file = root / "Resources" / "Chart" / level.chapterID / level.songName /
                                (tierName + ".json");
          // The first bad chart ends the whole run, before the catalogue is touched.
          if (!WriteChecked(chart, file)) return 1;
          ++charts;
        }
        measured.push_back(std::move(m));
      }
    }
    // The demo is built like any other song at tier 2, but it is neither counted in `charts` nor
    // added to `measured`, so it gets no row in the README.
    qvtools::ChartPlanner::Header demo;
    demo.chartArtist = "Quill Verse";
    demo.songArtist = "Quill Verse";
    demo.audioFile = std::string(qvtools::SongBook::kDemoName) + ".ogg";
    const fs::path demoFolder = fs::path("StreamingAssets") / qvtools::SongBook::kDemoFolder;
    const qvtools::SongEvents demoSong = qvtools::SongEvents::Read(
        assets / demoFolder / (std::string(qvtools::SongBook::kDemoName) + ".events.json"));
    if (!WriteChecked(qvtools::ChartPlanner::Build(demoSong, 2, demo),
                      root / demoFolder / (std::string(qvtools::SongBook::kDemoName) + ".json")))
      return 1;
    // Comes last so that constants are written back only once every chart, the demo included, has
    // passed its checks and been saved.
    if (update) UpdateCatalogue(catalogueDir, measured, lessons);
    std::printf("make_charts: %d charts and the demo chart set\n", charts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_charts: %s\n", e.what());
    return 1;
  }
  return 0;
}
