// Writes a chart per level and tier of the catalogue, the demo chart set, or
// (with --bench) large charts for benchmarks.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "game/chart/QvTqv.h"
#include "tools/charts/ChartPlanner.h"
#include "tools/common/AtomicFile.h"
#include "tools/common/Catalogue.h"
#include "tools/common/SongPlan.h"

namespace fs = std::filesystem;

namespace {

// Every chart we ship must come back unchanged through the full reader and
// load in the play reader; a chart the game cannot read is a build failure.
bool WriteChecked(const Map::QvTqv& chart, const fs::path& file) {
  const std::string text = chart.Save();
  Map::ChartParseResult full = Map::QvTqv::ParseJson(text);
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

bool ParseCount(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < 1 || v > 10'000'000) return false;
  value = static_cast<int>(v);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: make_charts [--catalogue DIR] OUT_DIR\n"
               "         writes OUT_DIR/Resources/Chart/<chapter>/<song>/<tier>.json and the demo "
               "chart set\n"
               "       make_charts --bench NOTES [--tracks N] OUT_DIR\n"
               "         writes OUT_DIR/bench_<NOTES>.json (N tracks, default 8)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, catalogueDir = QV_CATALOGUE_DIR;
  int benchNotes = 0, benchTracks = 8;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--catalogue" && i + 1 < argc) {
      catalogueDir = argv[++i];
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

  if (benchNotes > 0) {
    const fs::path file = root / ("bench_" + std::to_string(benchNotes) + ".json");
    if (!WriteChecked(qvtools::ChartPlanner::Bench(benchNotes, benchTracks), file)) return 1;
    std::printf("make_charts: %s\n", file.string().c_str());
    return 0;
  }

  try {
    const qvtools::Catalogue cat = qvtools::Catalogue::Read(catalogueDir);
    int charts = 0;
    for (const auto& chapter : cat.chapters) {
      for (const auto& level : chapter.levels) {
        const qvtools::SongPlan song = qvtools::SongPlan::For(level.songID);
        for (const std::string& tierName : level.tiers) {
          const int tier = qvtools::Catalogue::TierIndex(tierName);
          qvtools::ChartPlanner::Header h;
          if (tier < static_cast<int>(level.chartArtist.size()))
            h.chartArtist = level.chartArtist[tier];
          if (tier < static_cast<int>(level.levelDifficulty.size()))
            h.difficulty = level.levelDifficulty[tier];
          h.songArtist = level.songArtist;
          h.audioFile = fs::path(level.musicClip).filename().string() + ".ogg";
          const fs::path file = root / "Resources" / "Chart" / level.chapterID / level.songName /
                                (tierName + ".json");
          if (!WriteChecked(qvtools::ChartPlanner::Build(song, tier, h), file)) return 1;
          ++charts;
        }
      }
    }
    qvtools::ChartPlanner::Header demo;
    demo.chartArtist = "Quill Verse Team";
    demo.songArtist = "Quill Verse Sound Team";
    demo.audioFile = std::string(qvtools::SongPlan::kDemoName) + ".ogg";
    demo.difficulty = 8;
    const fs::path demoFile = root / "StreamingAssets" / qvtools::SongPlan::kDemoFolder /
                              (std::string(qvtools::SongPlan::kDemoName) + ".json");
    if (!WriteChecked(qvtools::ChartPlanner::Build(
                          qvtools::SongPlan::For(qvtools::SongPlan::kDemoSongID), 2, demo),
                      demoFile))
      return 1;
    std::printf("make_charts: %d charts and the demo chart set\n", charts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_charts: %s\n", e.what());
    return 1;
  }
  return 0;
}
