// The whole gameplay scene headless: the play screen (HUD, flashes, banners,
// the ripple's parameters) over the stage, a 5,000-note chart played in test
// mode. The game's share of a frame must stay at 0.3 ms of CPU time at the
// 99th percentile, and a frame without a judgement must allocate nothing.
// CPU time is the thread's own: on a busy machine the wall clock also counts
// the time other programs held the core, which the game did not spend.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/scenes/PersistentObjects.h"
#include "content/scenes/PlayScreen.h"
#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Screen.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/render/Camera.h"
#include "game/chart/QvTqv.h"
#include "game/menus/ActivityCanvaController.h"
#include "game/menus/ActivityDataObject.h"
#include "game/play/MainElementController.h"
#include "game/playback/MainCommander.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Percentile.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kNotes = 5000;
constexpr int kTracks = 8;
constexpr float kChartSeconds = 150.0f;
constexpr int kWarmFrames = 600;  // through the count-in and into the song
constexpr int kFrames = 3600;
constexpr double kBudgetMs = 0.3;

// Taps spread evenly over eight tracks: in test mode each is judged at its time.
std::shared_ptr<Map::QvTqv> MakeChart() {
  auto map = std::make_shared<Map::QvTqv>(Map::QvTqv::MakeNew("", "song.ogg"));
  map->MainQv.NeregolDreamLevel = 12.5f;
  map->TrackQv.resize(kTracks);
  for (int t = 0; t < kTracks; ++t) {
    map->TrackQv[t].TrackKeyNum = t;
    map->TrackQv[t].TrackValue = -70.0f + 20.0f * static_cast<float>(t);
  }
  for (int i = 0; i < kNotes; ++i) {
    Map::IntegralNote_QV g;
    g.MasterNote.ParentTrackKeyNum = i % kTracks;
    g.MasterNote.JudgeTime = 1.0f + static_cast<float>(i) * (kChartSeconds / kNotes);
    g.MasterNote.TrackValue = static_cast<float>((i * 7) % 11) - 5.0f;
    map->TrackQv[i % kTracks].NoteList.push_back(std::move(g));
  }
  return map;
}

// A banner every ten seconds, each up for four.
std::vector<std::shared_ptr<QV::Gameplay::Activity::ActivityDataObject>> Banners() {
  std::vector<std::shared_ptr<QV::Gameplay::Activity::ActivityDataObject>> list;
  for (int i = 0; i < 15; ++i) {
    auto b = std::make_shared<QV::Gameplay::Activity::ActivityDataObject>();
    b->StartTime = 5.0f + 10.0f * static_cast<float>(i);
    b->EndTime = b->StartTime + 4.0f;
    b->Size = qv::Vector3(1, 1, 1);
    b->text = "banner";
    b->curve = qv::AnimationCurve({{0, 0}, {0.2f, 1}, {0.8f, 1}, {1, 0}});
    list.push_back(std::move(b));
  }
  return list;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

int main() {
  qv::testing::TempDir prefs;
  qv::PlayerPrefs::SetPath(prefs / "prefs.json");
  qv::AudioSettings::UseNullDevice(true);
  qv::Screen::SetResolution(1920, 1080);
  qv::HeadlessRunLoop loop(1.0 / 60.0);

  std::shared_ptr<Map::QvTqv> map = MakeChart();
  qv::content::PersistentObjects::Ensure();
  qv::content::PlaybackStageOptions options;
  options.chart = map;
  options.touch = true;
  qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(options);
  stage.camera->SetAspect(16.0f / 9.0f);
  qv::content::PlayScreen screen = qv::content::BuildPlayScreen(stage, false);
  QV::Gameplay::Play::MainElementController::AutoPlay = true;
  screen.controller->direct = QV::Gameplay::Play::DirectPlay{
      map, qv::AudioClip::Create("song", 48000LL * 170, 1, 48000), "Bench", "Nobody"};
  screen.banners->Init(Banners());

  for (int i = 0; i < kWarmFrames; ++i) loop.RunFrame();

  std::vector<double> ms, quiet, wall;
  ms.reserve(kFrames);
  wall.reserve(kFrames);
  long quietAllocations = 0;
  int quietFrames = 0;
  for (int i = 0; i < kFrames; ++i) {
    // A miss and a good hit's flash every second, as a player's would.
    if (i % 60 == 0) screen.controller->Tc = 0;
    if (i % 60 == 30) screen.controller->Tc2 = 0;
    const std::size_t judged = Main::MainCommander::JudgedDeviation.size();
    const long before = qv::testing::HeapAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuMs();
    loop.RunFrame();
    const double c1 = ThreadCpuMs();
    const auto t1 = std::chrono::steady_clock::now();
    const long made = qv::testing::HeapAllocations() - before;
    const double frame = c1 - c0;
    ms.push_back(frame);
    wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    if (Main::MainCommander::JudgedDeviation.size() == judged) {
      ++quietFrames;
      quietAllocations += made;
      quiet.push_back(frame);
    }
  }
  const std::size_t judged = Main::MainCommander::JudgedDeviation.size();
  const double median = qv::testing::Percentile(ms, 0.5), p99 = qv::testing::Percentile(ms, 0.99);
  std::printf("play_screen: %d notes on %d tracks in test mode, %zu judged so far\n", kNotes,
              kTracks, judged);
  std::printf("  frame CPU time median %.4f ms, p99 %.4f ms (budget %.2f ms)\n", median, p99,
              kBudgetMs);
  std::printf("  frame wall time median %.4f ms, p99 %.4f ms\n", qv::testing::Percentile(wall, 0.5),
              qv::testing::Percentile(wall, 0.99));
  if (!quiet.empty())
    std::printf("  frames without a judgement: %d, CPU time p99 %.4f ms\n", quietFrames,
                qv::testing::Percentile(quiet, 0.99));
  std::printf("  allocations in frames without a judgement: %ld\n", quietAllocations);
  const bool ok = p99 <= kBudgetMs && quietAllocations == 0 && judged > 1000;
  if (!ok) std::printf("play_screen: MISSED the target\n");
  return ok ? 0 : 1;
}
