// Plays a three-minute, 2,000-note chart with `quillverse play --headless
// --auto` and times the whole command: a chart check in CI is only useful if
// it is far quicker than listening to the song.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/chart/QvTqv.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNotes = 2000;
constexpr int kTracks = 8;
constexpr float kSongSeconds = 180.0f;
constexpr double kMinRatio = 200.0;
constexpr double kMaxWallSeconds = 0.9;

// Taps, flicks and slicks spread over the whole song and the whole arc; the
// song file is left out, so the command plays silence as long as the chart.
Map::QvTqv MakeChart() {
  Map::QvTqv map = Map::QvTqv::MakeNew("", "missing-song.ogg");
  map.MainQv.NeregolDreamLevel = 13.5f;
  map.MainQv.Speed = 1.0f;
  for (int k = 0; k < kTracks; ++k) {
    Map::TrackController_QV track;
    track.TrackKeyNum = k;
    track.TrackValue = static_cast<float>(k * 20 - 70);
    map.TrackQv.push_back(track);
  }
  const float first = 2.0f;
  const float last = kSongSeconds - 2.0f;
  for (int i = 0; i < kNotes; ++i) {
    Map::IntegralNote_QV group;
    Map::Note_QV& n = group.MasterNote;
    n.JudgeTime = first + (last - first) * static_cast<float>(i) / (kNotes - 1);
    n.TrackValue = static_cast<float>((i * 7) % 11) - 5.0f;
    static constexpr Map::NoteType kinds[] = {Map::NoteType::Tap, Map::NoteType::Tap,
                                              Map::NoteType::Flick, Map::NoteType::Slick};
    n.Type = kinds[i % 4];
    n.ParentTrackKeyNum = i % kTracks;
    map.TrackQv[static_cast<std::size_t>(i % kTracks)].NoteList.push_back(group);
  }
  return map;
}

}  // namespace

int main() {
  const fs::path dir =
      fs::temp_directory_path() / ("qv-bench-autoplay-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  const fs::path chart = dir / "chart.json";
  {
    std::ofstream out(chart);
    out << MakeChart().Save();
  }
  const fs::path result = dir / "result.json";
  const std::string command = std::string("\"") + QV_QUILLVERSE + "\" play \"" + chart.string() +
                              "\" --headless --auto --json --data-dir \"" +
                              (dir / "data").string() + "\" > \"" + result.string() +
                              "\" 2>/dev/null";

  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::string text;
  {
    std::ifstream in(result);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);

  const double ratio = kSongSeconds / wall;
  std::printf("autoplay: %d notes, %.0f s of chart, headless at 60 fps\n", kNotes,
              static_cast<double>(kSongSeconds));
  std::printf("  wall time of the command: %.3f s (target under %.1f s)\n", wall, kMaxWallSeconds);
  std::printf("  faster than real time: %.0fx (target %.0fx)\n", ratio, kMinRatio);

  bool ok = true;
  if (status != 0) {
    std::printf("  FAIL: the command exited with status %d\n", status);
    ok = false;
  }
  if (text.find("\"ended\": true") == std::string::npos ||
      text.find("\"score\": 1000000,") == std::string::npos ||
      text.find("\"Ruin\": " + std::to_string(kNotes) + ",") == std::string::npos) {
    std::printf(
        "  FAIL: an automatic play must end with every note in Ruin and 1,000,000: %.200s\n",
        text.c_str());
    ok = false;
  }
  if (ratio < kMinRatio || wall >= kMaxWallSeconds) {
    std::printf("  FAIL: too slow\n");
    ok = false;
  }
  return ok ? 0 : 1;
}
