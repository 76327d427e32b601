// Plays a three-minute, 2,000-note chart with `quillverse play --headless
// --auto` and times the whole command: a chart check in CI is only useful if
// it is far quicker than listening to the song. Then plays a chart of 50,000
// notes, as dense and 25 times as long: a play must cost the same per note
// however many notes come before, so its time per note may be no worse.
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
constexpr int kLongNotes = 50000;
constexpr float kLongSongSeconds = kSongSeconds * kLongNotes / kNotes;
// The short chart is timed a few times and its best run kept, so one slow
// start of the machine does not flatter the long chart.
constexpr int kShortRuns = 3;

// Taps, flicks and slicks spread over the whole song and the whole arc; the
// song file is left out, so the command plays silence as long as the chart.
Map::QvTqv MakeChart(int notes, float seconds) {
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
  const float last = seconds - 2.0f;
  for (int i = 0; i < notes; ++i) {
    Map::IntegralNote_QV group;
    Map::Note_QV& n = group.MasterNote;
    n.JudgeTime = first + (last - first) * static_cast<float>(i) / static_cast<float>(notes - 1);
    n.TrackValue = static_cast<float>((i * 7) % 11) - 5.0f;
    static constexpr Map::NoteType kinds[] = {Map::NoteType::Tap, Map::NoteType::Tap,
                                              Map::NoteType::Flick, Map::NoteType::Slick};
    n.Type = kinds[i % 4];
    n.ParentTrackKeyNum = i % kTracks;
    map.TrackQv[static_cast<std::size_t>(i % kTracks)].NoteList.push_back(group);
  }
  return map;
}

struct Run {
  int status = 0;
  double wall = 0;
  std::string text;
};

// Writes the chart, plays it with the real command and times the command.
Run Play(const fs::path& dir, const std::string& name, const Map::QvTqv& map, int times) {
  const fs::path chart = dir / (name + ".json");
  {
    std::ofstream out(chart);
    out << map.Save();
  }
  const fs::path result = dir / (name + "-result.json");
  const std::string command = std::string("\"") + QV_QUILLVERSE + "\" play \"" + chart.string() +
                              "\" --headless --auto --json --data-dir \"" +
                              (dir / "data").string() + "\" > \"" + result.string() +
                              "\" 2>/dev/null";
  Run best;
  for (int i = 0; i < times; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (i == 0 || wall < best.wall) {
      best.status = status;
      best.wall = wall;
    }
  }
  std::ifstream in(result);
  best.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return best;
}

// An automatic play ends with every note in Ruin and the full score.
bool Complete(const Run& run, int notes, const char* what) {
  bool ok = true;
  if (run.status != 0) {
    std::printf("  FAIL: the command exited with status %d (%s)\n", run.status, what);
    ok = false;
  }
  if (run.text.find("\"ended\": true") == std::string::npos ||
      run.text.find("\"score\": 1000000,") == std::string::npos ||
      run.text.find("\"Ruin\": " + std::to_string(notes) + ",") == std::string::npos) {
    std::printf(
        "  FAIL: an automatic play must end with every note in Ruin and 1,000,000 (%s): %.200s\n",
        what, run.text.c_str());
    ok = false;
  }
  return ok;
}

}  // namespace

int main() {
  const fs::path dir =
      fs::temp_directory_path() / ("qv-bench-autoplay-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  const Run shortRun = Play(dir, "short", MakeChart(kNotes, kSongSeconds), kShortRuns);
  const Run longRun = Play(dir, "long", MakeChart(kLongNotes, kLongSongSeconds), 1);
  std::error_code ec;
  fs::remove_all(dir, ec);

  const double ratio = kSongSeconds / shortRun.wall;
  std::printf("autoplay: %d notes, %.0f s of chart, headless at 60 fps\n", kNotes,
              static_cast<double>(kSongSeconds));
  std::printf("  wall time of the command: %.3f s (target under %.1f s)\n", shortRun.wall,
              kMaxWallSeconds);
  std::printf("  faster than real time: %.0fx (target %.0fx)\n", ratio, kMinRatio);
  const double perNoteShort = shortRun.wall / kNotes * 1e6;
  const double perNoteLong = longRun.wall / kLongNotes * 1e6;
  std::printf("autoplay: %d notes, %.0f s of chart: %.3f s\n", kLongNotes,
              static_cast<double>(kLongSongSeconds), longRun.wall);
  std::printf(
      "  time per note: %.1f us at %d notes, %.1f us at %d notes (ratio %.2f, limit 1.00)\n",
      perNoteShort, kNotes, perNoteLong, kLongNotes, perNoteLong / perNoteShort);

  bool ok = Complete(shortRun, kNotes, "short chart");
  ok = Complete(longRun, kLongNotes, "long chart") && ok;
  if (ratio < kMinRatio || shortRun.wall >= kMaxWallSeconds) {
    std::printf("  FAIL: too slow\n");
    ok = false;
  }
  if (perNoteLong > perNoteShort) {
    std::printf("  FAIL: a long chart costs more per note than a short one\n");
    ok = false;
  }
  return ok ? 0 : 1;
}
