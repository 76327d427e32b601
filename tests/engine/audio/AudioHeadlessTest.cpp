#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "tests/support/AllocationCounter.h"

namespace qv {
namespace {

// Reads the music position from Update, as the chart clock does.
class PositionProbe : public Behaviour {
public:
  AudioSource* source = nullptr;
  std::vector<int> seen;
  void Update() override { seen.push_back(source->timeSamples()); }
};

TEST(AudioHeadless, UpdateReadsTheSamplePositionOfTheVirtualClock) {
  AudioSettings::UseNullDevice();
  for (double delta : {1.0 / 60.0, 1.0 / 120.0, 0.0175}) {
    SCOPED_TRACE(delta);
    HeadlessRunLoop loop(delta);
    GameObject* go = GameObject::Create("Music");
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Create("song", 48000 * 10, 2, 48000));
    auto* probe = go->AddComponent<PositionProbe>();
    probe->source = source;
    source->Play();
    loop.Run(240);
    ASSERT_EQ(probe->seen.size(), 240u);
    // Frame n's Update sees the sound that n frames of virtual time have
    // played, to the sample, however the delta splits into frames.
    for (size_t n = 1; n <= probe->seen.size(); ++n) {
      const auto want =
          static_cast<int>(std::floor(static_cast<double>(n) * delta * 48000.0 + 1e-6));
      ASSERT_EQ(probe->seen[n - 1], want) << "frame " << n;
    }
    source->Stop();
    Object::Destroy(go);
    loop.RunFrame();
  }
}

// Reads the position into storage it owns, so the only allocations left are
// the engine's own.
class QuietProbe : public Behaviour {
public:
  AudioSource* source = nullptr;
  double sum = 0.0;
  void Update() override {
    sum += source->time() + source->timeSamples() + (source->isPlaying() ? 1 : 0);
  }
};

TEST(AudioHeadless, FramesWithPlayingSourcesAllocateNothing) {
  AudioSettings::UseNullDevice();
  HeadlessRunLoop loop;
  GameObject* go = GameObject::Create("Music");
  auto* music = go->AddComponent<AudioSource>();
  music->SetClip(AudioClip::Create("song", 48000 * 10, 2, 44100));
  music->SetLoop(true);
  auto* hits = go->AddComponent<AudioSource>();
  hits->SetClip(AudioClip::Create("hit", 4800, 1, 48000));
  auto* probe = go->AddComponent<QuietProbe>();
  probe->source = music;
  music->Play();
  hits->Play();
  loop.Run(10);
  const long long allocationsBefore = qv::testing::HeapAllocations();
  for (int i = 0; i < 300; ++i) {
    if (i % 20 == 0) hits->Play();
    if (i == 100) music->Pause();
    if (i == 120) music->UnPause();
    loop.RunFrame();
  }
  EXPECT_EQ(qv::testing::HeapAllocations() - allocationsBefore, 0);
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace qv
