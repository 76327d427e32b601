// Counts heap allocations per frame of the headless loop, by replacing the
// global allocation functions. An empty world must allocate nothing; a world
// of live behaviours, routines, tweens and events must settle to nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "tests/support/AllocationCounter.h"

namespace {
constexpr int kFrames = 600;

// A bit of everything a gameplay object does each frame.
struct Busy : qv::Behaviour {
  qv::Event<int> hit;
  int sum = 0;
  void OnHit(int n) { sum += n; }
  void Start() override {
    hit.Add(this, &Busy::OnHit);
    StartRoutine(Pulse());
    // Made once, advanced every frame: advancing must not allocate.
    qv::Tween::To<float>(
        this, [this] { return tweenValue; }, [this](float v) { tweenValue = v; }, 1000.0f, 1000.0f)
        .SetEase(qv::Ease::InOutSine);
  }
  void Update() override {
    hit.Invoke(1);
    transform().SetLocalPosition(transform().localPosition() + qv::Vector3(0.01f, 0, 0));
  }
  void LateUpdate() override { sum += static_cast<int>(transform().position().x); }
  qv::Routine Pulse() {
    for (;;) {
      co_await qv::WaitForNextFrame{};
      co_await qv::WaitForSeconds(0.05f);
      co_await qv::WaitForEndOfFrame{};
    }
  }
  float tweenValue = 0.0f;
};

long CountFrames(qv::HeadlessRunLoop& loop, int frames) {
  const long before = qv::testing::HeapAllocations();
  loop.Run(frames);
  return qv::testing::HeapAllocations() - before;
}

void BM_EmptyFrame(benchmark::State& state) {
  qv::HeadlessRunLoop loop;
  for (auto _ : state) loop.RunFrame();
}
BENCHMARK(BM_EmptyFrame);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  qv::HeadlessRunLoop loop;
  loop.Run(10);  // first frames may size the engine's lists
  const long empty = CountFrames(loop, kFrames);

  for (int i = 0; i < 1000; ++i) qv::GameObject::Create("busy")->AddComponent<Busy>();
  loop.Run(120);  // everything started, every list at its working size
  const long live = CountFrames(loop, kFrames);

  std::printf("frame_alloc: %ld allocations in %d empty headless frames (limit 0)\n", empty,
              kFrames);
  std::printf(
      "frame_alloc: %ld allocations in %d frames of 1000 live behaviours with %d routines, %d "
      "tweens and events (limit 0)\n",
      live, kFrames, qv::RoutineScheduler::activeCount(), qv::Tween::activeCount());
  return empty == 0 && live == 0 ? 0 : 1;
}
