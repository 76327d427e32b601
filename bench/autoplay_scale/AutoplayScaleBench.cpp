// Plays 2,000, 50,000 and 200,000 notes over two minutes with the real
// `quillverse play --headless --auto` and compares the time per note: a
// chart check must cost the same per note however dense the chart is. The
// fixed cost of a play (start-up, the two minutes of frames themselves) is
// measured on a chart of two notes a track over the same length and taken
// off first, so what is compared is what the notes cost. Two, not one: a
// track is heard from only as its notes settle, and a play whose every track
// holds a single note ends with the first of them, two minutes early.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/CommandPlay.h"
#include "tests/support/ChartShapes.h"

namespace {
constexpr float kSeconds = 120.0f;
constexpr int kTracks = 8;
constexpr double kMaxRatio = 1.5;
constexpr int kBaseNotes = 2 * kTracks;
constexpr int kRounds = 3;
}  // namespace

int main() {
  qv::bench::CommandPlay player("autoplay-scale");
  using qv::testing::ChartShapes;
  const auto basePath = player.Write(ChartShapes::Plain(kBaseNotes, kTracks, kSeconds), "base");
  std::printf("autoplay_scale: headless --auto, %.0f s of chart on %d tracks, 60 fps\n",
              static_cast<double>(kSeconds), kTracks);
  struct Row {
    int notes, runs;
    std::filesystem::path path;
    std::vector<double> perNoteUs;  // one a round
  };
  std::vector<Row> rows = {{2000, 5, {}, {}}, {50000, 3, {}, {}}, {200000, 1, {}, {}}};
  for (Row& r : rows)
    r.path = player.Write(ChartShapes::Plain(r.notes, kTracks, kSeconds), std::to_string(r.notes));
  bool ok = true;
  // The machine's speed drifts from one minute to the next, and a play of
  // 200,000 notes takes seconds: each round measures every size (and the
  // fixed cost before each) side by side, so a round's ratio compares
  // minutes alike; the median round is the figure.
  std::vector<double> ratios;
  for (int round = 1; round <= kRounds; ++round) {
    std::printf("  round %d:\n", round);
    for (Row& r : rows) {
      const auto base = player.Median(basePath, 5);
      ok = ok && base.Perfect(kBaseNotes);
      const auto run = player.Median(r.path, r.runs);
      const double perNote = (run.seconds - base.seconds) / r.notes * 1e6;
      r.perNoteUs.push_back(perNote);
      std::printf("    %6d notes: %.3f s whole command (fixed cost %.3f s), %.2f us per note%s\n",
                  r.notes, run.seconds, base.seconds, perNote,
                  run.Perfect(r.notes) ? "" : "  FAIL: not every note judged on time");
      ok = ok && run.Perfect(r.notes);
    }
    ratios.push_back(rows.back().perNoteUs.back() / rows.front().perNoteUs.back());
    std::printf("    per note, 200,000 against 2,000: %.2fx\n", ratios.back());
  }
  std::sort(ratios.begin(), ratios.end());
  const double ratio = ratios[ratios.size() / 2];
  std::printf("  per note, 200,000 against 2,000, median of %d rounds: %.2fx (target at most %.1fx)\n",
              kRounds, ratio, kMaxRatio);
  if (!(ratio <= kMaxRatio)) ok = false;
  if (!ok) std::printf("autoplay_scale: MISSED the target\n");
  return ok ? 0 : 1;
}
