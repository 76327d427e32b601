// Plays 2,000, 50,000 and 200,000 notes over two minutes with the real
// `quillverse play --headless --auto` and compares the time per note: a
// chart check must cost the same per note however dense the chart is. The
// fixed cost of a play (start-up, the two minutes of frames themselves) is
// measured on a chart of two notes a track over the same length and taken
// off first, so what is compared is what the notes cost. Two, not one: a
// track is heard from only as its notes settle, and a play whose every track
// holds a single note ends with the first of them, two minutes early.
#include <cstdio>
#include <vector>

#include "bench/support/CommandPlay.h"
#include "tests/support/ChartShapes.h"

namespace {
constexpr float kSeconds = 120.0f;
constexpr int kTracks = 8;
constexpr double kMaxRatio = 1.5;
constexpr int kBaseNotes = 2 * kTracks;
}  // namespace

int main() {
  qv::bench::CommandPlay player("autoplay-scale");
  using qv::testing::ChartShapes;
  const auto base =
      player.Median(player.Write(ChartShapes::Plain(kBaseNotes, kTracks, kSeconds), "base"), 5);
  std::printf("autoplay_scale: headless --auto, %.0f s of chart on %d tracks, 60 fps\n",
              static_cast<double>(kSeconds), kTracks);
  std::printf("  fixed cost (%d notes): %.3f s%s\n", kBaseNotes, base.seconds,
              base.Perfect(kBaseNotes) ? "" : "  FAIL: not every note judged on time");
  bool ok = base.Perfect(kBaseNotes);
  struct Row {
    int notes, runs;
    double seconds, perNoteUs;
  };
  std::vector<Row> rows = {{2000, 5, 0, 0}, {50000, 3, 0, 0}, {200000, 1, 0, 0}};
  for (Row& r : rows) {
    const auto path = player.Write(ChartShapes::Plain(r.notes, kTracks, kSeconds), "plain");
    const auto run = player.Median(path, r.runs);
    r.seconds = run.seconds;
    r.perNoteUs = (run.seconds - base.seconds) / r.notes * 1e6;
    std::printf("  %6d notes: %.3f s whole command, %.2f us per note past the fixed cost%s\n",
                r.notes, run.seconds, r.perNoteUs,
                run.Perfect(r.notes) ? "" : "  FAIL: not every note judged on time");
    ok = ok && run.Perfect(r.notes);
  }
  const double ratio = rows.back().perNoteUs / rows.front().perNoteUs;
  std::printf("  per note, 200,000 against 2,000: %.2fx (target at most %.1fx)\n", ratio,
              kMaxRatio);
  if (!(ratio <= kMaxRatio)) ok = false;
  if (!ok) std::printf("autoplay_scale: MISSED the target\n");
  return ok ? 0 : 1;
}
