// Per-frame cost of dispatching Update to 10,000 behaviours, against a plain
// loop of 10,000 virtual calls. The frame is a whole engine frame (fixed
// steps, starts, routines, tweens, late update, destruction), so the ratio
// covers everything a frame of empty behaviours costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
constexpr int kObjects = 10000;
constexpr double kTarget = 3.0;

struct World {
  std::vector<std::unique_ptr<PlainTarget>> owned = MakePlainTargets(kObjects);
  std::vector<PlainTarget*> plain;
  World() {
    for (auto& t : owned) plain.push_back(t.get());
    for (int i = 0; i < kObjects; ++i) qv::GameObject::Create("o")->AddComponent<EmptyUpdate>();
    for (int i = 0; i < 3; ++i) qv::Engine::Step(1.0 / 60);  // Start and first calls done
  }
};

World& W() {
  static World w;
  return w;
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  World& w = W();
  for (auto _ : state) RunPlainLoop(w.plain);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_EngineFrame(benchmark::State& state) {
  W();
  for (auto _ : state) qv::Engine::Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame);

// Best of several batches, interleaved so both sides see the same machine state.
double BestSeconds(void (*fn)(), int reps) {
  double best = 1e9;
  for (int r = 0; r < 15; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) fn();
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
    best = std::min(best, s);
  }
  return best;
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  W();
  const double plain = BestSeconds([] { RunPlainLoop(W().plain); }, 200);
  const double frame = BestSeconds([] { qv::Engine::Step(1.0 / 60); }, 200);
  const double ratio = frame / plain;
  std::printf(
      "dispatch: engine frame over %d behaviours %.1f us, plain loop of %d virtual calls %.1f us, "
      "ratio %.2f (limit %.1f)\n",
      kObjects, frame * 1e6, kObjects, plain * 1e6, ratio, kTarget);
  return ratio <= kTarget ? 0 : 1;
}
