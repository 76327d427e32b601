// Chart shapes that once blew play time up, each played with the real
// `quillverse play --headless --auto` beside a plain chart with the same
// number of notes over the same song: a huge track key, thousands of tracks,
// tens of thousands of taps at one instant and one long drag chain. None
// may cost more than twice its plain twin.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/CommandPlay.h"
#include "tests/support/ChartShapes.h"

namespace {
constexpr float kSeconds = 60.0f;
constexpr double kMaxRatio = 2.0;
constexpr int kRuns = 3;
using qv::testing::ChartShapes;

struct Case {
  const char* name;
  int notes;
  Map::QvTqv shape;
};
}  // namespace

int main() {
  qv::bench::CommandPlay player("pathological");
  std::vector<Case> cases;
  cases.push_back(
      {"one track keyed 2,000,000,000", 400, ChartShapes::HugeKey(400, 8, kSeconds, 2000000000)});
  cases.push_back({"16,000 tracks of 2 notes", 32000, ChartShapes::Plain(32000, 16000, kSeconds)});
  cases.push_back(
      {"32,000 taps at one instant", 32000, ChartShapes::Simultaneous(32000, 8, kSeconds)});
  cases.push_back({"a 40,000-note drag chain", 40000, ChartShapes::DragChain(40000, kSeconds)});
  std::printf(
      "pathological: each shape beside a plain chart of as many notes, %.0f s, played in turn, "
      "median of %d pairs\n",
      static_cast<double>(kSeconds), kRuns);
  bool ok = true;
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (const Case& c : cases) {
    const auto shapePath = player.Write(c.shape, "shape");
    const auto plainPath = player.Write(ChartShapes::Plain(c.notes, 8, kSeconds), "plain");
    // In turn, each shape play right beside a plain one: this machine's speed
    // drifts between minutes, and three of one then three of the other
    // compared the minutes as much as the charts.
    std::vector<double> shapeSeconds, plainSeconds, ratios;
    bool played = true;
    for (int i = 0; i < kRuns; ++i) {
      const auto shape = player.Play(shapePath);
      const auto plain = player.Play(plainPath);
      played = played && shape.Perfect(c.notes) && plain.Perfect(c.notes);
      shapeSeconds.push_back(shape.seconds);
      plainSeconds.push_back(plain.seconds);
      ratios.push_back(shape.seconds / plain.seconds);
    }
    const double ratio = median(ratios);
    std::printf("  %-32s %6d notes: %.3f s against %.3f s plain, ratio %.2f%s\n", c.name, c.notes,
                median(shapeSeconds), median(plainSeconds), ratio,
                played ? "" : "  FAIL: not every note judged on time");
    ok = ok && played && ratio <= kMaxRatio;
  }
  if (!ok) std::printf("pathological: MISSED the target (ratio at most %.1f)\n", kMaxRatio);
  return ok ? 0 : 1;
}
