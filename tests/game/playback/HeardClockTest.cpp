// The chart clock follows the sound coming out of the speaker, not the mixer:
// on SDL's dummy output it reads the mixer's position less the latency the
// opened device reports (the buffer SDL granted, and a queue of none), for a
// small and a large buffer, and a new buffer size moves the correction with
// it. The null output plays nothing and takes nothing off.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "game/playback/MainCommander.h"
#include "game/playback/SourcePlayer.h"

namespace {

using namespace std::chrono_literals;
constexpr int kRate = 48000;

TEST(HeardClock, ChartClockIsTheMixerPositionLessTheReportedLatency) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the test run's own choice, also when run by hand
  qv::HeadlessRunLoop loop;
  qv::AudioSettings::UseNullDevice(false);
  ASSERT_FALSE(qv::AudioSettings::usingNullDevice()) << "needs SDL's dummy output";
  qv::content::PlaybackStageOptions options;
  options.conductor = false;
  [[maybe_unused]] qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(options);
  loop.RunFrame();  // the music player makes its source
  qv::AudioSource* music = SourcePlayer::SourcePlayer::source;
  ASSERT_TRUE(music);
  SourcePlayer::SourcePlayer::SetClip(qv::AudioClip::Create("silence", kRate * 60, 2, kRate));
  music->Play();

  std::vector<double> corrections;
  for (int buffer : {256, 1024}) {
    SCOPED_TRACE("buffer " + std::to_string(buffer));
    ASSERT_TRUE(qv::AudioSettings::Reset({kRate, buffer}));
    // What SDL granted for the device it opened, and what the clock takes off.
    EXPECT_EQ(qv::AudioSettings::GetConfiguration().dspBufferSize, buffer);
    ASSERT_EQ(qv::AudioSettings::outputLatencyFrames(), buffer);
    std::this_thread::sleep_for(150ms);  // a good many blocks into the new device
    ASSERT_TRUE(music->isPlaying());
    const double latency = static_cast<double>(buffer) / kRate;
    double correction = 0;
    for (int i = 0; i < 20; ++i) {
      const double before = music->positionFrames() / kRate;
      const double chart = Main::MainCommander::TimeWithOffset();
      const double after = music->positionFrames() / kRate;
      ASSERT_GT(before, latency) << "the song has been heard for a while";
      EXPECT_GE(chart, before - latency - 1e-4);
      EXPECT_LE(chart, after - latency + 1e-4);
      correction = (before + after) / 2 - chart;
      std::this_thread::sleep_for(2ms);
    }
    corrections.push_back(correction);
    std::printf("buffer %d: SDL reports %d frames (%.3f ms), the clock takes off %.3f ms\n", buffer,
                qv::AudioSettings::outputLatencyFrames(), latency * 1000, correction * 1000);
  }
  EXPECT_NEAR(corrections[1] - corrections[0], (1024.0 - 256.0) / kRate, 0.3e-3)
      << "a bigger buffer is heard later";

  qv::AudioSettings::UseNullDevice(true);
  EXPECT_EQ(qv::AudioSettings::outputLatencyFrames(), 0);
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_FLOAT_EQ(Main::MainCommander::TimeWithOffset(),
                  static_cast<float>(music->positionFrames() / kRate));
  qv::Engine::Reset();
}

}  // namespace
