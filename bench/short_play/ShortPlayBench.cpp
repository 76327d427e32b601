// A ten-note chart played headless with `quillverse play --auto`, timed as a
// whole process: what checking one small chart costs, start-up included.
#include <cstdio>

#include "bench/support/CommandPlay.h"
#include "tests/support/ChartShapes.h"

namespace {
constexpr int kNotes = 10;
constexpr float kSeconds = 8.0f;
constexpr double kMaxSeconds = 0.050;
constexpr int kRuns = 7;
}  // namespace

int main() {
  qv::bench::CommandPlay player("short-play");
  const auto path = player.Write(qv::testing::ChartShapes::Plain(kNotes, 4, kSeconds), "short");
  const auto run = player.Median(path, kRuns);
  std::printf("short_play: %d notes over %.0f s, headless --auto, whole process\n", kNotes,
              static_cast<double>(kSeconds));
  std::printf("  median of %d runs: %.1f ms (target under %.0f ms)\n", kRuns, run.seconds * 1e3,
              kMaxSeconds * 1e3);
  bool ok = run.Perfect(kNotes) && run.seconds < kMaxSeconds;
  if (!run.Perfect(kNotes))
    std::printf("  FAIL: not every note judged on time: %.200s\n", run.json.c_str());
  if (!ok) std::printf("short_play: MISSED the target\n");
  return ok ? 0 : 1;
}
