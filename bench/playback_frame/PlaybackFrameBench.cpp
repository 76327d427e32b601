// One headless frame of a dense chart in full flight: 5,000 notes on 8
// tracks, every note object switched on (memory-pool mode off), the music
// running on the null device. The frame's 99th percentile has to stay under
// half of 5% of a 240 Hz frame in each of five runs (a figure at the edge of
// its budget is no margin) and, once play has started, allocate nothing.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chart/QvTqv.h"
#include "game/playback/AudioClipController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/SpriteController.h"
#include "game/playback/TrackController.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/Percentile.h"

namespace {

constexpr int kNotes = 5000;
constexpr int kTracks = 8;
constexpr float kChartSeconds = 150.0f;
constexpr int kWarmFrames = 120;
constexpr int kFrames = 1200;
constexpr int kWindows = 3;
constexpr double kBudgetMs = 1000.0 / 240.0 * 0.05;  // 5% of a 240 Hz frame
constexpr double kTargetMs = kBudgetMs / 2;
constexpr int kRuns = 5;

// Taps, flicks and slicks between Hold and Drag chains of three, evenly
// spread so every stretch of the song has notes in the air.
std::shared_ptr<Map::QvTqv> MakeChart() {
  auto map = std::make_shared<Map::QvTqv>(Map::QvTqv::MakeNew("", "song.ogg"));
  map->TrackQv.resize(kTracks);
  for (int t = 0; t < kTracks; ++t) {
    map->TrackQv[t].TrackKeyNum = t;
    map->TrackQv[t].TrackValue = -70.0f + 20.0f * static_cast<float>(t);
  }
  for (int i = 0; i < kNotes; ++i) {
    const int track = i % kTracks;
    Map::IntegralNote_QV g;
    Map::Note_QV& n = g.MasterNote;
    n.ParentTrackKeyNum = track;
    n.JudgeTime = 1.0f + static_cast<float>(i) * (kChartSeconds / kNotes);
    n.TrackValue = static_cast<float>((i * 7) % 11) - 5.0f;
    const int slot = (i / kTracks) % 12;
    if (slot < 3) {
      n.Type = Map::NoteType::Hold;
      n.IsHoldBody = slot != 0;
    } else if (slot < 6) {
      n.Type = Map::NoteType::Drag;
      n.IsHoldBody = slot != 3;
    } else {
      n.Type = static_cast<Map::NoteType>(slot % 3);  // Tap, Flick, Slick
    }
    map->TrackQv[track].NoteList.push_back(std::move(g));
  }
  return map;
}

// Stands in for the judgement, which retires every note by the end of its
// window: here each note is missed 0.14 s after its time, the way an
// untouched note leaves play. Without it passed notes would drift on for ever.
class Retirer : public Base::UnderlyingObject {
public:
  std::vector<std::size_t> next;  // per track: the next note still in play
  void UpdateObject() override {
    const float now = Main::MainCommander::TimeWithOffset();
    next.resize(Main::MainCommander::tracks.size(), 0);
    for (std::size_t t = 0; t < Main::MainCommander::tracks.size(); ++t) {
      Track::NoteQueue* q = Main::MainCommander::tracks[t]->noteQueue;
      while (!q->noteList.empty()) {
        Note::NoteController* n = q->noteList.front();
        if (now < n->note->JudgeTime + Note::NoteController::Bad) break;
        n->_canPlay = false;
        n->carrier->state = Base::State::Destroy;  // its timing ended at the hand-over
        q->RealPlay_DynamicProcessManagement_End(n);
      }
    }
  }
};

struct Window {
  double median, p99, start;
};

struct RunFigures {
  double median = 0, p99 = 0;
  long allocations = 0;
  int flyingMax = 0;
  bool built = false;
  std::vector<Window> windows;
};

// One run on a freshly built stage.
RunFigures Run() {
  RunFigures f;
  qv::HeadlessRunLoop loop(1.0 / 60.0);

  // The gameplay scene's stage, with the circle's centre low on the screen.
  qv::content::PlaybackStageOptions options;
  options.centre = qv::Vector3(0, -3, 0);
  options.chart = MakeChart();
  qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(options);
  stage.camera->SetAspect(16.0f / 9.0f);
  Main::MainCommander* main = stage.conductor;

  loop.RunFrame();  // music player, conductor and clips start
  loop.RunFrame();  // the game start builds the tracks
  qv::GameObject::Create("Judgement")->AddComponent<Retirer>();
  std::size_t built = 0;
  for (const auto& t : Main::MainCommander::tracks)
    if (t && t->noteQueue) built += t->noteQueue->noteList.size();
  f.built = built == kNotes;
  if (!f.built) {
    std::printf("playback_frame: built %zu notes, expected %d\n", built, kNotes);
    return f;
  }

  SourcePlayer::SourcePlayer::SetClip(qv::AudioClip::Create("song", 48000LL * 200, 1, 48000));
  SourcePlayer::SourcePlayer::source->Play();
  // Past the first notes, where the approach window is full.
  SourcePlayer::SourcePlayer::source->SetTime(20.0f);
  for (int i = 0; i < kWarmFrames; ++i) loop.RunFrame();

  // Three windows of play, one after another along the song, so a cost that
  // grows as the song goes on shows; the figures judged are over all frames.
  std::vector<double> ms, all;
  ms.reserve(kFrames);
  all.reserve(kFrames * kWindows);
  for (int w = 0; w < kWindows; ++w) {
    ms.clear();
    const double start = main->DoTimeClock;
    for (int i = 0; i < kFrames; ++i) {
      const long before = qv::testing::HeapAllocations();
      const auto t0 = std::chrono::steady_clock::now();
      loop.RunFrame();
      const auto t1 = std::chrono::steady_clock::now();
      f.allocations += qv::testing::HeapAllocations() - before;
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      all.push_back(ms.back());
      if (i % 200 == 0) {
        int flying = 0;
        for (const auto& t : Main::MainCommander::tracks)
          for (const auto& n : t->noteQueue->noteList) flying += n && n->isVisible ? 1 : 0;
        f.flyingMax = std::max(f.flyingMax, flying);
      }
    }
    f.windows.push_back(
        {qv::testing::Percentile(ms, 0.5), qv::testing::Percentile(ms, 0.99), start});
  }
  f.median = qv::testing::Percentile(all, 0.5);
  f.p99 = qv::testing::Percentile(all, 0.99);
  qv::Engine::Reset();
  return f;
}

}  // namespace

int main() {
  qv::AudioSettings::UseNullDevice();
  std::printf("playback_frame: %d notes on %d tracks, memory pool off, %d runs of %d frames\n",
              kNotes, kTracks, kRuns, kFrames * kWindows);
  bool ok = true;
  for (int r = 0; r < kRuns; ++r) {
    const RunFigures f = Run();
    if (!f.built) return 1;
    std::printf(
        "  run %d: up to %d notes in flight, median %.4f ms, p99 %.4f ms (%.2f of budget "
        "%.3f ms), %ld allocations\n",
        r + 1, f.flyingMax, f.median, f.p99, f.p99 / kBudgetMs, kBudgetMs, f.allocations);
    for (const Window& w : f.windows)
      std::printf("    window from chart time %5.1f s: median %.4f ms, p99 %.4f ms\n", w.start,
                  w.median, w.p99);
    ok = ok && f.median <= kTargetMs && f.p99 <= kTargetMs && f.allocations == 0;
  }
  if (!ok)
    std::printf("playback_frame: MISSED the target (p99 at most %.3f ms in every run)\n",
                kTargetMs);
  return ok ? 0 : 1;
}
