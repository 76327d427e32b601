/*
 * Drives a mixer by hand, with no audio device, and compares the samples it writes and the
 * positions it reports with values worked out in advance. A test fills a VoiceStart, starts it,
 * and pulls blocks with Mix, directly or through the rig, so time moves only by the frames asked
 * for. Many clips hold a ramp, so that a sample's value tells which clip frame was read. Mixing
 * alone leaves an ended voice readable; Collect is what lets its clip go and makes its handle
 * stale.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "tests/support/AllocationCounter.h"

namespace qv {
namespace {

// The rate a rig's mixer starts at. A clip of this rate at pitch 1 moves one clip frame per output
// frame, so expected positions are often plain frame counts.
constexpr int kRate = 48000;

// Mono clip whose frame i holds value f(i).
template <typename F>
std::shared_ptr<AudioClip> MonoClip(int64_t frames, int rate, F f) {
  std::vector<float> pcm(static_cast<size_t>(frames));
  for (int64_t i = 0; i < frames; ++i) pcm[static_cast<size_t>(i)] = f(i);
  return AudioClip::FromSamples("clip", std::move(pcm), 1, rate);
}

// Each rig brings a fresh mixer whose clock starts at 0, so start frames and positions can be
// written as absolute numbers.
struct Rig {
  Mixer mixer{kRate};
  std::vector<float> out;
  // Mixes `frames` in blocks of `block` and keeps the left channel.
  std::vector<float> Run(int frames, int block = 256) {
    std::vector<float> left;
    out.assign(static_cast<size_t>(block) * 2, 0.0f);
    for (int done = 0; done < frames;) {
      // The last block is cut short so that exactly the frames asked for are mixed: 600 in blocks
      // of 256 go as 256, 256 and 88.
      int n = std::min(block, frames - done);
      mixer.Mix(out.data(), n, 0);
      for (int i = 0; i < n; ++i) left.push_back(out[static_cast<size_t>(2 * i)]);
      done += n;
    }
    return left;
  }
  // Clip frame the voice has reached after everything mixed so far. The handle must still be live:
  // once Collect has retired the voice, the expectation here fails.
  double Position(VoiceHandle h) {
    VoiceSnapshot s;
    EXPECT_TRUE(mixer.Snapshot(h, s));
    return s.PositionAt(static_cast<double>(mixer.framesMixed()));
  }
};

TEST(Mixer, PlaysClipAtDeviceRateSampleForSampleWithVolume) {
  Rig rig;
  auto clip =
      AudioClip::FromSamples("st", {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f}, 2, kRate);
  VoiceStart s;
  s.clip = clip;
  s.volume = 0.5f;
  rig.mixer.Start(s);
  // Filled with ones because Mix must overwrite the buffer, not add to it: the clip has 4 frames,
  // and the 2 after its end must come out as zeros.
  rig.out.assign(12, 1.0f);
  rig.mixer.Mix(rig.out.data(), 6, 0);
  std::vector<float> want = {0.05f, -0.05f, 0.1f, -0.1f, 0.15f, -0.15f, 0.2f, -0.2f, 0, 0, 0, 0};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(rig.out[i], want[i]) << i;
}

// Voices at the device rate sum into the block sample for sample, each
// sample the same product and sum however the run is cut into fours: a mono
// and a stereo voice of lengths that leave every remainder, mixed together.
TEST(Mixer, VoicesAtTheDeviceRateSumExactlyInEveryFrame) {
  for (int frames : {1, 3, 4, 5, 38, 103}) {
    Rig rig;
    std::vector<float> mono(static_cast<size_t>(frames)), stereo(static_cast<size_t>(2 * frames));
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = std::sin(0.37f * static_cast<float>(i));
    for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = std::cos(0.53f * static_cast<float>(i));
    VoiceStart a, b;
    a.clip = AudioClip::FromSamples("mono", mono, 1, kRate);
    a.volume = 0.37f;
    b.clip = AudioClip::FromSamples("stereo", stereo, 2, kRate);
    b.volume = 0.81f;
    rig.mixer.Start(a);
    rig.mixer.Start(b);
    rig.out.assign(static_cast<size_t>(2 * (frames + 3)), 1.0f);
    rig.mixer.Mix(rig.out.data(), frames + 3, 0);
    for (int i = 0; i < frames + 3; ++i) {
      const bool sounding = i < frames;
      // A mono clip puts the same full sample into both channels; it is not halved between them.
      const float m = sounding ? mono[static_cast<size_t>(i)] * 0.37f : 0.0f;
      const float l = sounding ? stereo[static_cast<size_t>(2 * i)] * 0.81f : 0.0f;
      const float r = sounding ? stereo[static_cast<size_t>(2 * i + 1)] * 0.81f : 0.0f;
      // Compared exactly, so each product must be rounded to float before it is summed. Folding
      // both steps into one fused multiply-add could change the last bit.
      EXPECT_EQ(rig.out[static_cast<size_t>(2 * i)], (0.0f + m) + l) << frames << " frames, " << i;
      EXPECT_EQ(rig.out[static_cast<size_t>(2 * i + 1)], (0.0f + m) + r) << frames << " frames, " << i;
    }
  }
}

TEST(Mixer, ResamplesByLinearInterpolation) {
  // A ramp at half the device rate: every other output frame is a midpoint.
  Rig rig;
  VoiceStart s;
  // The step is 24000 / 48000 = 0.5 clip frames per output frame: output frame 3 sits at 1.5,
  // between 0.001 and 0.002, and reads 0.0015.
  s.clip = MonoClip(1000, kRate / 2, [](int64_t i) { return static_cast<float>(i) * 0.001f; });
  VoiceHandle h = rig.mixer.Start(s);
  auto left = rig.Run(600);
  for (int i = 0; i < 600; ++i) EXPECT_NEAR(left[static_cast<size_t>(i)], i * 0.0005f, 1e-6) << i;
  EXPECT_DOUBLE_EQ(rig.Position(h), 300.0);
}

TEST(Mixer, PositionAfterBlocksIsExactForEachPitch) {
  // The wanted position is start + frames * pitch * clipRate / kRate: 100 + 4800 * 2 * 0.5 = 4900
  // for the third case. Blocks of 300 don't divide 12345, so a short block of 45 is covered too.
  struct Case {
    float pitch;
    int clipRate;
    double start;
    int frames;
    double want;
  } cases[] = {
      {1.0f, kRate, 0, 48000, 48000},      {1.5f, kRate, 0, 12345, 18517.5},
      {2.0f, 24000, 100, 4800, 4900},      {0.5f, kRate, 0, 777, 388.5},
      {-1.0f, kRate, 30000, 10000, 20000},
  };
  for (const Case& c : cases) {
    Rig rig;
    VoiceStart s;
    // Long enough that no case reaches either end, where the position would stop following the
    // formula.
    s.clip = MonoClip(96000, c.clipRate, [](int64_t) { return 0.1f; });
    s.pitch = c.pitch;
    s.position = c.start;
    VoiceHandle h = rig.mixer.Start(s);
    rig.Run(c.frames, 300);
    EXPECT_NEAR(rig.Position(h), c.want, 1e-6) << "pitch " << c.pitch;
  }
}

TEST(Mixer, BackwardsPlayStopsOnTheFirstFrame) {
  Rig rig;
  VoiceStart s;
  s.clip = MonoClip(1000, kRate, [](int64_t) { return 0.5f; });
  s.pitch = -0.1f;
  s.position = 10.0;
  VoiceHandle h = rig.mixer.Start(s);
  auto left = rig.Run(200);
  // 10 frames back at 0.1 per output frame: about 101 frames of sound, then silence.
  EXPECT_NEAR(left[90], 0.5f, 1e-6);
  EXPECT_EQ(left[150], 0.0f);
  VoiceSnapshot snap;
  ASSERT_TRUE(rig.mixer.Snapshot(h, snap));
  EXPECT_EQ(snap.state, VoiceState::Ended);
  // The position stops at 0: 200 frames at -0.1 would otherwise lead to about -10.
  EXPECT_EQ(snap.PositionAt(rig.mixer.framesMixed()), 0.0);
}

TEST(Mixer, ScheduledStartLandsOnTheRequestedFrame) {
  // With blocks of 256 these are the very first frame, the last of a block, the first of the next,
  // one inside a block and another last one.
  for (int64_t at : {0, 255, 256, 1000, 1023}) {
    Rig rig;
    VoiceStart s;
    // The ramp begins at 1, so its first frame can't be mistaken for the silence before it.
    s.clip = MonoClip(5000, kRate, [](int64_t i) { return 1.0f + static_cast<float>(i); });
    s.startFrame = at;
    VoiceHandle h = rig.mixer.Start(s);
    auto left = rig.Run(2048);
    for (int64_t i = 0; i < 2048; ++i) {
      float want = i < at ? 0.0f : 1.0f + static_cast<float>(i - at);
      ASSERT_FLOAT_EQ(left[static_cast<size_t>(i)], want) << "start " << at << " frame " << i;
    }
    VoiceSnapshot snap;
    ASSERT_TRUE(rig.mixer.Snapshot(h, snap));
    // PositionAt takes a frame of the mixer's clock, not a distance from the voice's start; before
    // that start it holds the starting position.
    EXPECT_DOUBLE_EQ(snap.PositionAt(at + 10.0), 10.0);
    EXPECT_DOUBLE_EQ(snap.PositionAt(at - 50.0), 0.0);
  }
}

TEST(Mixer, LateScheduleStartsAtOnce) {
  Rig rig;
  rig.Run(1024);
  VoiceStart s;
  s.clip = MonoClip(100, kRate, [](int64_t) { return 0.25f; });
  // The clock already stands at 1024, so frame 10 has passed and the voice must sound from the
  // next frame mixed.
  s.startFrame = 10;
  rig.mixer.Start(s);
  auto left = rig.Run(4);
  EXPECT_FLOAT_EQ(left[0], 0.25f);
}

TEST(Mixer, LoopWrapsAroundTheClip) {
  Rig rig;
  VoiceStart s;
  s.clip = MonoClip(100, kRate, [](int64_t i) { return static_cast<float>(i); });
  s.loop = true;
  s.position = 90;
  VoiceHandle h = rig.mixer.Start(s);
  auto left = rig.Run(250, 64);
  for (int i = 0; i < 250; ++i) {
    // Output frame 10 is the first to read clip frame 0 again. In all the voice goes from 90 to
    // 340, three wraps, and ends at 340 - 300 = 40.
    float want = static_cast<float>((90 + i) % 100);
    // Frame 99 would blend into 0 only at fractional positions; at pitch 1 it is exact.
    ASSERT_FLOAT_EQ(left[static_cast<size_t>(i)], want) << i;
  }
  EXPECT_DOUBLE_EQ(rig.Position(h), 40.0);
  VoiceSnapshot snap;
  rig.mixer.Snapshot(h, snap);
  EXPECT_EQ(snap.state, VoiceState::Playing);
}

TEST(Mixer, NonLoopingVoiceEndsAndReleasesItsClip) {
  Rig rig;
  std::weak_ptr<AudioClip> watch;
  VoiceHandle h;
  {
    // The scope drops the test's own reference to the clip, so the weak pointer shows when the
    // mixer gives up its hold.
    VoiceStart s;
    s.clip = MonoClip(300, kRate, [](int64_t) { return 0.5f; });
    watch = s.clip;
    h = rig.mixer.Start(s);
  }
  rig.Run(256);
  rig.mixer.Collect();
  EXPECT_FALSE(watch.expired()) << "clip let go while the mixer still reads it";
  auto left = rig.Run(256);
  // This run begins at clip frame 256, so index 43 is frame 299, the clip's last.
  EXPECT_FLOAT_EQ(left[43], 0.5f);
  EXPECT_EQ(left[44], 0.0f);
  rig.mixer.Collect();
  EXPECT_TRUE(watch.expired());
  VoiceSnapshot snap;
  EXPECT_FALSE(rig.mixer.Snapshot(h, snap)) << "a finished voice's handle must go stale";
}

// Silence as long as a whole day, or a billion seconds, is made without a
// buffer: it costs nothing per second, keeps time like any clip, adds
// nothing to the mix and ends at its length.
TEST(Mixer, SilentClipOfAnyLengthCostsNothingAndKeepsTime) {
  const long long before = qv::testing::HeapAllocations();
  // The product is 8e12 frames, too many for a 32-bit int, so its first factor is made 64 bits
  // wide.
  auto huge = AudioClip::Silence("silence", int64_t{8000} * 1000000000, 1, 8000);
  EXPECT_LE(qv::testing::HeapAllocations() - before, 3);
  ASSERT_TRUE(huge);
  EXPECT_FLOAT_EQ(huge->length(), 1e9f);
  std::vector<float> read(8, 1.0f);
  // Reading starts at the very last frame, so the eight values reach past the end; the call must
  // still succeed and fill them with zeros.
  EXPECT_TRUE(huge->GetData(read, 7999999999999));
  for (float v : read) EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(huge->SetData(read, 0));

  Rig rig;
  VoiceStart tone;
  // The three rounds below mix 600 frames each, 1800 in all, so this tone of 5000 outlasts them.
  tone.clip = MonoClip(5000, kRate, [](int64_t) { return 0.25f; });
  rig.mixer.Start(tone);
  for (double pitch : {1.0, 1.5, -1.0}) {
    VoiceStart s;
    s.clip = AudioClip::Silence("silence", 500, 2, kRate);
    s.pitch = static_cast<float>(pitch);
    VoiceHandle h = rig.mixer.Start(s);
    auto left = rig.Run(200);
    for (float v : left) EXPECT_FLOAT_EQ(v, 0.25f);  // the tone alone
    // Backwards from position 0 the voice has nowhere to go, so only forward pitches have a moving
    // position to check.
    if (pitch > 0) EXPECT_NEAR(rig.Position(h), 200 * pitch, 1e-6) << pitch;
    rig.Run(400);
    VoiceSnapshot snap;
    rig.mixer.Collect();
    EXPECT_FALSE(rig.mixer.Snapshot(h, snap)) << "a silent clip ends at its length: " << pitch;
  }
}

TEST(Mixer, StaleHandleDoesNotControlTheSlotsNextVoice) {
  Rig rig;
  VoiceStart s;
  s.clip = MonoClip(1000, kRate, [](int64_t) { return 0.5f; });
  VoiceHandle first = rig.mixer.Start(s);
  rig.mixer.Stop(first);
  rig.Run(16);
  rig.mixer.Collect();
  VoiceHandle second = rig.mixer.Start(s);
  // The stale calls below prove something only if the new voice really took over the old slot.
  ASSERT_EQ(second.slot, first.slot);
  rig.mixer.Stop(first);
  rig.mixer.SetVolume(first, 0.0f);
  auto left = rig.Run(16);
  EXPECT_FLOAT_EQ(left[8], 0.5f);
}

TEST(Mixer, PauseHoldsPositionAndSilence) {
  Rig rig;
  VoiceStart s;
  s.clip = MonoClip(10000, kRate, [](int64_t) { return 0.5f; });
  VoiceHandle h = rig.mixer.Start(s);
  rig.Run(100);
  rig.mixer.SetPaused(true);
  auto quiet = rig.Run(500);
  EXPECT_EQ(quiet[250], 0.0f);
  EXPECT_DOUBLE_EQ(rig.Position(h), 100.0);
  rig.mixer.SetPaused(false);
  // The mixer-wide pause is lifted first, so the next 500 frames test the voice's own pause alone.
  rig.mixer.Pause(h);
  rig.Run(500);
  EXPECT_DOUBLE_EQ(rig.Position(h), 100.0);
  rig.mixer.Resume(h);
  auto again = rig.Run(50);
  EXPECT_FLOAT_EQ(again[0], 0.5f);
  EXPECT_DOUBLE_EQ(rig.Position(h), 150.0);
}

TEST(Mixer, SnapshotInterpolatesInsideTheLastBlock) {
  Rig rig;
  VoiceStart s;
  s.clip = MonoClip(10000, kRate, [](int64_t) { return 0.5f; });
  s.pitch = 1.5f;
  VoiceHandle h = rig.mixer.Start(s);
  rig.Run(512);
  VoiceSnapshot snap;
  ASSERT_TRUE(rig.mixer.Snapshot(h, snap));
  // The voice started with the first block, so mid-way through the second
  // block it is at 384 * 1.5, and before the start it reads its start.
  EXPECT_DOUBLE_EQ(snap.PositionAt(384.0), 576.0);
  EXPECT_DOUBLE_EQ(snap.PositionAt(-100.0), 0.0);
}

TEST(Mixer, ChangingTheRateKeepsClockAndPlaces) {
  Rig rig;
  VoiceStart s;
  s.clip = MonoClip(96000, kRate, [](int64_t) { return 0.5f; });
  VoiceHandle h = rig.mixer.Start(s);
  rig.Run(4800);
  rig.mixer.ChangeSampleRate(44100);
  // The clock keeps its time in seconds, so its frame count is rescaled: 4800 / 48000 = 0.1 s =
  // 4410 / 44100. The voice's position counts clip frames and stays as it was.
  EXPECT_EQ(rig.mixer.framesMixed(), 4410);
  EXPECT_DOUBLE_EQ(rig.Position(h), 4800.0);
  // Another 0.1 s: 4410 output frames now step 48000 / 44100 clip frames each, 4800 in all.
  rig.Run(4410);
  EXPECT_NEAR(rig.Position(h), 9600.0, 1e-6);
}

TEST(Mixer, MixingNeverAllocates) {
  Rig rig;
  std::vector<std::shared_ptr<AudioClip>> clips = {
      MonoClip(5000, 44100, [](int64_t i) { return std::sin(i * 0.01f); }),
      MonoClip(700, kRate, [](int64_t) { return 0.1f; }),
  };
  std::vector<VoiceHandle> voices;
  for (int i = 0; i < 64; ++i) {
    VoiceStart s;
    s.clip = clips[static_cast<size_t>(i % 2)];
    s.loop = i % 3 != 0;
    s.pitch = i % 5 == 0 ? -0.7f : 1.3f;
    s.position = 300;
    // Starts are spread up to frame 63 * 17 = 1071, so voices keep joining during the first five
    // blocks of the counted stretch.
    s.startFrame = i * 17;
    voices.push_back(rig.mixer.Start(s));
  }
  rig.out.assign(512, 0.0f);
  // Counting begins after the clips, voices and buffer exist. From here the control calls must be
  // as free of allocations as Mix itself, also on voices that have already ended.
  const long long allocationsBefore = qv::testing::HeapAllocations();
  for (int b = 0; b < 200; ++b) {
    if (b == 50) rig.mixer.SetPaused(true);
    if (b == 60) rig.mixer.SetPaused(false);
    if (b % 7 == 0) rig.mixer.SetPitch(voices[static_cast<size_t>(b % 64)], 0.8f);
    if (b % 11 == 0) rig.mixer.Stop(voices[static_cast<size_t>(b % 64)]);
    rig.mixer.Mix(rig.out.data(), 256, 0);
  }
  EXPECT_EQ(qv::testing::HeapAllocations() - allocationsBefore, 0);
}

}  // namespace
}  // namespace qv
