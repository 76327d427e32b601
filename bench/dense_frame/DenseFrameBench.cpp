// Headless frames of dense play, judged automatically by the real touch
// controller: 5,000 notes within 30 s (about 2,000 in the air at once) and a
// 20,000-note burst with about 5,000 in the air. The game's side of a frame
// (everything but drawing) must stay within 5% of a 240 Hz frame at the 99th
// percentile and allocate nothing once play has started.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/render/Camera.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/TrackController.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ChartShapes.h"
#include "tests/support/Percentile.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 240.0 * 0.05;  // 5% of a 240 Hz frame

struct Scenario {
  const char* name;
  int notes;
  int tracks;
  float seconds;  // the notes' stretch of song, from 1 s on
};

struct Figures {
  double median = 0, p99 = 0;
  long allocations = 0;
  int inFlight = 0;
  int frames = 0;
  bool built = false;
};

int InFlight() {
  int flying = 0;
  for (const auto& t : Main::MainCommander::tracks)
    for (const auto& n : t->noteQueue->noteList) flying += n && n->isVisible ? 1 : 0;
  return flying;
}

Figures Run(const Scenario& s) {
  Figures f;
  qv::HeadlessRunLoop loop(1.0 / 60.0);
  qv::content::PlaybackStageOptions options;
  options.centre = qv::Vector3(0, -3, 0);
  options.touch = true;
  options.touchState = Message::TouchController::TouchState::InTest;
  options.chart =
      std::make_shared<Map::QvTqv>(qv::testing::ChartShapes::Mixed(s.notes, s.tracks, s.seconds));
  qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(options);
  stage.camera->SetAspect(16.0f / 9.0f);
  loop.RunFrame();  // music player, conductor and clips start
  loop.RunFrame();  // the game start builds the tracks
  std::size_t built = 0;
  for (const auto& t : Main::MainCommander::tracks)
    if (t && t->noteQueue) built += t->noteQueue->noteList.size();
  f.built = built == static_cast<std::size_t>(s.notes);

  SourcePlayer::SourcePlayer::SetClip(
      qv::AudioClip::Create("song", static_cast<long long>(48000 * (s.seconds + 10)), 1, 48000));
  SourcePlayer::SourcePlayer::source->Play();
  // The first notes' flight (about 12 s) fills the air; measured from there.
  const float from = 13.0f;
  SourcePlayer::SourcePlayer::source->SetTime(from - 1.0f);
  for (int i = 0; i < 60; ++i) loop.RunFrame();
  // Up to the last notes, whose end of play (once, not per frame) is not a frame of play.
  f.frames = static_cast<int>((s.seconds - from) * 60.0f);
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(f.frames));
  for (int i = 0; i < f.frames; ++i) {
    const long before = qv::testing::HeapAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    loop.RunFrame();
    const auto t1 = std::chrono::steady_clock::now();
    f.allocations += qv::testing::HeapAllocations() - before;
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    if (i % 120 == 0) f.inFlight = std::max(f.inFlight, InFlight());
  }
  f.median = qv::testing::Percentile(ms, 0.5);
  f.p99 = qv::testing::Percentile(ms, 0.99);
  qv::Engine::Reset();
  return f;
}

}  // namespace

int main() {
  qv::AudioSettings::UseNullDevice();
  const Scenario scenarios[] = {
      {"5,000 notes within 30 s", 5000, 8, 30.0f},
      {"a 20,000-note burst", 20000, 16, 48.0f},
  };
  bool ok = true;
  std::printf("dense_frame: headless frames judged automatically, budget %.3f ms (5%% of 240 Hz)\n",
              kBudgetMs);
  for (const Scenario& s : scenarios) {
    const Figures f = Run(s);
    std::printf(
        "  %-24s up to %4d in the air: median %.4f ms, p99 %.4f ms (%.2f of budget), "
        "%ld allocations over %d frames\n",
        s.name, f.inFlight, f.median, f.p99, f.p99 / kBudgetMs, f.allocations, f.frames);
    if (!f.built) std::printf("  FAIL: not every note was built\n");
    ok = ok && f.built && f.p99 <= kBudgetMs && f.allocations == 0;
  }
  if (!ok) std::printf("dense_frame: MISSED the target\n");
  return ok ? 0 : 1;
}
