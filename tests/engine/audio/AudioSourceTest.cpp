/*
 * Checks the playback position, state and voices of AudioSource against a clock the tests control.
 * On the null device, Frame advances engine time and runs the BeginFrame hooks; 1/60 s at 48000 Hz
 * is 800 device frames, so positions can be compared to the sample. The last test instead runs
 * SDL's dummy driver in real time and compares within tolerances. The device is chosen through
 * static AudioSettings calls, so each test selects it before it makes a source.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/TimeState.h"

namespace qv {
namespace {

// One frame of the headless run loop as audio sees it.
void Frame(double delta = 1.0 / 60.0) {
  TimeState::Get().Advance(delta);
  FrameHooks::Run(FramePhase::BeginFrame);
}

// The length is cut to whole frames: 0.5 s at 48000 Hz gives 24000, which the loop test counts on.
// samples() counts frames, so the buffer needs that number times the channels.
std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds, int rate = 48000,
                                int channels = 2) {
  auto clip = AudioClip::Create(name, static_cast<int64_t>(seconds * rate), channels, rate);
  std::vector<float> pcm(static_cast<size_t>(clip->samples() * channels));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.2f * std::sin(static_cast<float>(i) * 0.01f);
  clip->SetData(pcm, 0);
  return clip;
}

// The source belongs to the GameObject created here, so callers must not delete the returned
// pointer.
AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
  auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
  source->SetClip(std::move(clip));
  return source;
}

class AudioSourceTest : public ::testing::Test {
protected:
  void SetUp() override { AudioSettings::UseNullDevice(); }
};

TEST_F(AudioSourceTest, PositionIsExactToTheSampleAfterEveryVirtualFrame) {
  struct Case {
    int clipRate;
    float pitch;
    int startSample;
    // Clip frames moved per virtual frame: 800 * pitch * clipRate / 48000. Pitch 1.5 gives 1200,
    // and pitch -0.1 gives -80, which runs backwards.
    int perFrame;
  } cases[] = {
      {48000, 1.0f, 0, 800},
      {48000, 1.5f, 0, 1200},
      {44100, 1.0f, 0, 735},  // resampled: 800 device frames hold 735 clip frames
      {48000, -0.1f, 48000, -80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " at " << c.clipRate << " Hz");
    AudioSource* source = MakeSource(Tone("song", 20.0, c.clipRate));
    source->SetPitch(c.pitch);
    if (c.startSample) source->SetTimeSamples(c.startSample);
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    // Ends at 599 because the reverse case is then at 48000 - 599 * 80 = 80, one frame short of
    // stopping. The fastest case reaches 718800, still inside its 960000 frames.
    for (int k = 1; k <= 599; ++k) {
      Frame();
      const int want = c.startSample + k * c.perFrame;
      ASSERT_EQ(source->timeSamples(), want) << "frame " << k;
      ASSERT_NEAR(source->time(), static_cast<double>(want) / c.clipRate, 1e-5) << "frame " << k;
    }
    if (c.pitch < 0) {
      // 48000 back at 80 a frame reaches the start on frame 600 and stops there.
      for (int k = 0; k < 3; ++k) Frame();
      EXPECT_FALSE(source->isPlaying());
      EXPECT_EQ(source->timeSamples(), 0);
      EXPECT_EQ(source->time(), 0.0f);
    } else {
      EXPECT_TRUE(source->isPlaying());
    }
    source->Stop();
  }
}

TEST_F(AudioSourceTest, ScheduledPlayStartsOnTheExactFrame) {
  AudioSource* source = MakeSource(Tone("hit", 5.0));
  for (int k = 0; k < 10; ++k) Frame();
  // The clock does not start at zero if a real device ran before the null
  // one took over; everything here is relative to where it stands.
  const double now = AudioSettings::dspTime();
  // The null device's clock stands on a whole frame, so rounding only strips floating-point noise;
  // the assertion confirms that before integers are used below.
  const int64_t mixedNow = std::llround(now * 48000.0);
  ASSERT_NEAR(now * 48000.0, static_cast<double>(mixedNow), 1e-6);
  // The 37 extra frames put the start inside a block instead of on its edge. After 30 virtual
  // frames the position is still 0, and after 31 it is 24800 - 24037 = 763.
  const int64_t startFrame = mixedNow + 24000 + 37;
  source->PlayScheduled(now + (24000 + 37) / 48000.0);
  EXPECT_TRUE(source->isPlaying()) << "a scheduled source counts as playing";
  for (int k = 1; k <= 60; ++k) {
    Frame();
    const int64_t mixed = mixedNow + 800 * k;
    ASSERT_EQ(source->timeSamples(), std::max<int64_t>(0, mixed - startFrame)) << "frame " << k;
  }
}

TEST_F(AudioSourceTest, LoopWrapsAndAClipThatPlaysOutStops) {
  AudioSource* looped = MakeSource(Tone("loop", 0.5));
  looped->SetLoop(true);
  AudioSource* once = MakeSource(Tone("once", 0.5));
  looped->Play();
  once->Play();
  for (int k = 1; k <= 45; ++k) {
    Frame();
    // A lap is 24000 frames, or 30 virtual frames, so at k = 45 the position is 36000 % 24000 =
    // 12000.
    ASSERT_EQ(looped->timeSamples(), (800 * k) % 24000) << "frame " << k;
    // At k = 30 the clip has used up its 24000 frames; the checks after the loop cover the stopped
    // state.
    if (k < 30) ASSERT_EQ(once->timeSamples(), 800 * k);
  }
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->timeSamples(), 0);
}

TEST_F(AudioSourceTest, PausesHoldThePositionAndResumeFromIt) {
  AudioSource* source = MakeSource(Tone("song", 10.0));
  source->Play();
  for (int k = 0; k < 10; ++k) Frame();
  EXPECT_EQ(source->timeSamples(), 8000);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  for (int k = 0; k < 10; ++k) Frame();
  EXPECT_EQ(source->timeSamples(), 8000);
  // Playback goes on from 8000, and five frames of 800 bring it to 12000; the ten paused frames
  // add nothing.
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  for (int k = 0; k < 5; ++k) Frame();
  EXPECT_EQ(source->timeSamples(), 12000);

  // The listener's pause holds the source without any call on the source itself, and lifting it
  // resumes from the held position.
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  for (int k = 0; k < 10; ++k) Frame();
  EXPECT_EQ(source->timeSamples(), 12000);
  const double dspWhilePaused = AudioSettings::dspTime();
  AudioListener::SetPause(false);
  for (int k = 0; k < 5; ++k) Frame();
  EXPECT_EQ(source->timeSamples(), 16000);
  EXPECT_GT(AudioSettings::dspTime(), dspWhilePaused) << "the audio clock runs on through a pause";
}

TEST_F(AudioSourceTest, TimeSetBeforeOrDuringPlayMovesThePlayhead) {
  AudioSource* source = MakeSource(Tone("song", 10.0));
  // The position is kept until Play, which starts from 2 * 48000 = 96000 instead of from 0.
  source->SetTime(2.0f);
  EXPECT_EQ(source->timeSamples(), 96000);
  source->Play();
  Frame();
  EXPECT_EQ(source->timeSamples(), 96800);
  source->SetTime(0.5f);
  EXPECT_EQ(source->timeSamples(), 24000) << "reads the new place at once";
  Frame();
  EXPECT_EQ(source->timeSamples(), 24800);
  source->SetTime(100.0f);  // past the end: clamped, and the clip ends
  Frame();
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  Frame();
  EXPECT_EQ(source->timeSamples(), 800) << "Play after the end starts over";
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  source->Play();
  Frame();
  EXPECT_EQ(source->timeSamples(), 800) << "Play after Stop starts from the beginning";
}

TEST_F(AudioSourceTest, DisablingOrSwappingTheClipStopsTheVoice) {
  AudioSource* source = MakeSource(Tone("a", 10.0));
  source->Play();
  // The one-shot gets a voice of its own beside the main clip, which makes two. Disabling the
  // source must end both; isPlaying shows it at once, while the voice count is read after the next
  // Frame.
  source->PlayOneShot(Tone("hit", 2.0), 0.5f);
  Frame();
  EXPECT_EQ(AudioSystem::Get().mixer().activeVoices(), 2);
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  Frame();
  EXPECT_EQ(AudioSystem::Get().mixer().activeVoices(), 0);

  source->SetEnabled(true);
  source->Play();
  Frame();
  // A swap while playing stops the source and returns it to 0, so the new clip needs its own Play.
  source->SetClip(Tone("b", 1.0));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

// The chart clock is read every frame; with a real device it must move with
// the frame's real time, not in device-buffer steps.
TEST(AudioSourceSdl, PositionReadEveryFrameAdvancesSmoothly) {
  // The final 0 leaves a driver already chosen in the environment alone. The variable has to be
  // set before the device opens, because SDL reads it when audio starts.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioSettings::UseNullDevice(false);
  ASSERT_FALSE(AudioSettings::usingNullDevice()) << "the SDL dummy audio driver should open";
  // The dummy driver sleeps whole milliseconds per buffer, so at 256 frames
  // its clock runs 7% fast; at 480 frames (10 ms) it keeps time, and any
  // reading in buffer-sized steps would be off by up to 10 ms.
  ASSERT_TRUE(AudioSettings::Reset({48000, 480, AudioSpeakerMode::Stereo}));
  AudioSource* source = MakeSource(Tone("song", 30.0));
  source->Play();
  auto now = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  // The first reading after Play waits for the block the voice starts in.
  for (int k = 0; k < 3; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    // Engine time is not advanced here; only the hooks run, and the position moves with the
    // device.
    FrameHooks::Run(FramePhase::BeginFrame);
  }
  double lastPos = source->time(), lastReal = now();
  const double firstPos = lastPos, firstReal = lastReal;
  // Holds the largest gap between a position step and the real time of that step. The 2 ms limit
  // catches single jumps, while the ratio at the end catches a clock that drifts by more than 10%
  // overall.
  double worst = 0.0;
  for (int frame = 0; frame < 120; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    FrameHooks::Run(FramePhase::BeginFrame);
    // Both clocks are read back to back, since any delay between the readings would count as
    // error.
    double pos = source->time(), real = now();
    ASSERT_GE(pos, lastPos) << "the position ran backwards at frame " << frame;
    worst = std::max(worst, std::abs((pos - lastPos) - (real - lastReal)));
    lastPos = pos;
    lastReal = real;
  }
  RecordProperty("worst_step_error_us", static_cast<int>(worst * 1e6));
  EXPECT_LE(worst, 0.002) << "a frame's step strayed from its real time by " << worst * 1000
                          << " ms";
  EXPECT_NEAR((lastPos - firstPos) / (lastReal - firstReal), 1.0, 0.1);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace qv
