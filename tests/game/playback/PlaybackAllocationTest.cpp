/*
 * Plays a song under the conductor with six small executors attached and requires that, after a
 * warm-up, 300 more frames make no heap allocation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game/playback/PlaybackFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Main::MainCommander;

class Counter : public Base::UnderlyingObject {
public:
  int frames = 0, steps = 0;
  void Frame(Base::Carrier& c) { ++frames, ++c.Rank; }
  void Step(Base::Carrier& c) { ++steps, --c.Rank; }
};

class PlaybackAllocationTest : public playback_test::PlaybackFixture {};

// The conductor's clock and the executor passes run every frame of a play.
TEST_F(PlaybackAllocationTest, SteadyFramesOfPlayAllocateNothing) {
  MainCommander* c = MakeConductor(true);
  MainCommander::Map = Chart(0.5f);
  auto* counter = qv::GameObject::Create("counter")->AddComponent<Counter>();
  // Adding an equal executor again makes another entry, so Frame runs four times a frame.
  for (int i = 0; i < 4; ++i) counter->Add(counter, &Counter::Frame);
  counter->AddF(counter, &Counter::Step);
  counter->AddF(counter, &Counter::Step);
  Frames(1);
  SourcePlayer::SourcePlayer::SetClip(Song(30, 48000));
  SourcePlayer::SourcePlayer::source->Play();
  Frames(30);  // warm-up: lazily made state exists before counting

  const long before = qv::testing::HeapAllocations();
  Frames(300);
  // Read before the checks below, which may allocate themselves.
  const long during = qv::testing::HeapAllocations() - before;
  EXPECT_EQ(during, 0);
  // 331 is 1 frame before the music, 30 of warm-up and 300 counted.
  EXPECT_EQ(counter->frames, 4 * 331);
  EXPECT_GT(counter->steps, 0);
  // The music runs for about 330 frames, 5.5 s, less the chart's offset of 0.5 s.
  EXPECT_GT(c->DoTimeClock, 4.0f);
}

}  // namespace
