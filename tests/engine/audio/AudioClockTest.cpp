#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/TimeState.h"

namespace qv {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One frame of the run loop as audio sees it: the clock moves, then the
// BeginFrame hooks run.
void Frame(double delta) {
  TimeState::Get().Advance(delta);
  FrameHooks::Run(FramePhase::BeginFrame);
}

TEST(AudioClock, NullDeviceCountsExactlyTheVirtualFrames) {
  AudioSettings::UseNullDevice();
  ASSERT_TRUE(AudioSettings::usingNullDevice());
  const double start = AudioSettings::dspTime();
  for (int i = 1; i <= 600; ++i) {
    Frame(1.0 / 60.0);
    ASSERT_NEAR((AudioSettings::dspTime() - start) * 48000.0, i * 800.0, 1e-6) << "frame " << i;
  }
  // A delta that is not a whole number of frames carries its remainder.
  for (double want : {333.0, 666.0, 1000.0, 1333.0}) {
    Frame(1.0 / 144.0);
    EXPECT_NEAR((AudioSettings::dspTime() - start) * 48000.0, 600 * 800.0 + want, 1e-6);
  }
}

TEST(AudioClock, ResetAppliesANewConfigurationAndRefusesBadOnes) {
  AudioSettings::UseNullDevice();
  AudioConfiguration c = AudioSettings::GetConfiguration();
  EXPECT_EQ(c.sampleRate, 48000);
  EXPECT_EQ(c.dspBufferSize, 256);
  EXPECT_EQ(c.speakerMode, AudioSpeakerMode::Stereo);
  for (int i = 0; i < 30; ++i) Frame(1.0 / 60.0);
  const double before = AudioSettings::dspTime();
  ASSERT_TRUE(AudioSettings::Reset({44100, 512, AudioSpeakerMode::Stereo}));
  c = AudioSettings::GetConfiguration();
  EXPECT_EQ(c.sampleRate, 44100);
  EXPECT_EQ(c.dspBufferSize, 512);
  // Frames are whole at either rate, so the clock may move by less than one.
  EXPECT_NEAR(AudioSettings::dspTime(), before, 1.0 / 44100)
      << "the audio clock must survive a reset";
  Frame(0.1);
  EXPECT_NEAR(AudioSettings::dspTime(), before + 0.1, 1.0 / 44100);
  EXPECT_FALSE(AudioSettings::Reset({0, 256, AudioSpeakerMode::Stereo}));
  EXPECT_FALSE(AudioSettings::Reset({48000, -4, AudioSpeakerMode::Stereo}));
  EXPECT_EQ(AudioSettings::GetConfiguration().sampleRate, 44100);
}

TEST(AudioClock, SdlDeviceClockAdvancesSmoothlyAndWithRealTime) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioSettings::UseNullDevice(false);
  ASSERT_FALSE(AudioSettings::usingNullDevice()) << "the SDL dummy audio driver should open";
  ASSERT_TRUE(AudioSettings::Reset({48000, 256, AudioSpeakerMode::Stereo}));
  // Let the device thread get going.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  double lastDsp = AudioSettings::dspTime(), lastReal = Now();
  const double firstDsp = lastDsp, firstReal = lastReal;
  double worst = 0.0;
  for (int frame = 0; frame < 120; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    double dsp = AudioSettings::dspTime(), real = Now();
    ASSERT_GE(dsp, lastDsp) << "the audio clock ran backwards at frame " << frame;
    worst = std::max(worst, std::abs((dsp - lastDsp) - (real - lastReal)));
    lastDsp = dsp;
    lastReal = real;
  }
  RecordProperty("worst_step_error_us", static_cast<int>(worst * 1e6));
  EXPECT_LE(worst, 0.002) << "a frame's clock step strayed from its real time by " << worst * 1000
                          << " ms";
  // The dummy driver sleeps whole milliseconds per buffer, so its clock may
  // run a few percent fast; it must still track real time overall.
  EXPECT_NEAR((lastDsp - firstDsp) / (lastReal - firstReal), 1.0, 0.1);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(AudioClock, SdlDeviceStartsWithTheDefaultsAndReopensWithAnotherBuffer) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioSettings::UseNullDevice(false);
  ASSERT_FALSE(AudioSettings::usingNullDevice());
  AudioConfiguration c = AudioSettings::GetConfiguration();
  EXPECT_EQ(c.sampleRate, 48000);
  EXPECT_EQ(c.dspBufferSize, 256);
  ASSERT_TRUE(AudioSettings::Reset({44100, 1024, AudioSpeakerMode::Stereo}));
  c = AudioSettings::GetConfiguration();
  EXPECT_EQ(c.sampleRate, 44100);
  EXPECT_EQ(c.dspBufferSize, 1024);
  EXPECT_FALSE(AudioSettings::usingNullDevice());
  const double before = AudioSettings::dspTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_GT(AudioSettings::dspTime(), before + 0.1) << "the reopened device must be running";
}

}  // namespace
}  // namespace qv
