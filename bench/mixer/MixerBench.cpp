// How much faster than real time the mixer renders a busy scene: 64 voices
// into 48 kHz stereo in 256-frame blocks, on one thread. Half the voices play
// clips at the device rate, half are resampled from 44.1 kHz at odd pitches,
// as a song plus hit sounds would be.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;
constexpr int kVoices = 64;
constexpr double kTarget = 200.0;

std::shared_ptr<qv::AudioClip> Tone(int rate, int channels, double seconds, double hz) {
  auto frames = static_cast<int64_t>(seconds * rate);
  std::vector<float> pcm(static_cast<size_t>(frames * channels));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[static_cast<size_t>(i * channels + c)] =
          0.25f * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
  return qv::AudioClip::FromSamples("tone", std::move(pcm), channels, rate);
}

struct Scene {
  qv::Mixer mixer{kRate};
  std::vector<float> out = std::vector<float>(kBlock * qv::Mixer::kChannels);
  std::vector<std::shared_ptr<qv::AudioClip>> clips;
  Scene() {
    clips = {Tone(48000, 2, 4.0, 440), Tone(44100, 2, 4.0, 330), Tone(48000, 1, 0.5, 880),
             Tone(44100, 1, 0.3, 660)};
    for (int i = 0; i < kVoices; ++i) {
      qv::VoiceStart s;
      s.clip = clips[static_cast<size_t>(i % 4)];
      s.loop = true;
      s.volume = 0.1f;
      s.pitch = (i % 4 == 1 || i % 4 == 3) ? 0.9f + 0.01f * (i % 7) : 1.0f;
      s.position = (i * 977) % s.clip->samples();
      mixer.Start(s);
    }
    mixer.Mix(out.data(), kBlock, 0);
  }
  void Block() { mixer.Mix(out.data(), kBlock, 0); }
};

void BM_Mix64Voices(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Block();
    benchmark::DoNotOptimize(scene.out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_Mix64Voices);

// The pass/fail figure, measured outside the framework so it is one number.
double MeasureRatio() {
  Scene scene;
  const int blocks = kRate * 10 / kBlock;  // ten seconds of audio
  double best = 0.0;
  for (int round = 0; round < 3; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b) {
      scene.Block();
      benchmark::DoNotOptimize(scene.out.data());
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double audio = static_cast<double>(blocks) * kBlock / kRate;
    best = std::max(best, audio / wall);
  }
  if (scene.mixer.activeVoices() != kVoices) {
    std::printf("mixer: expected %d playing voices, found %d\n", kVoices,
                scene.mixer.activeVoices());
    return 0.0;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  double ratio = MeasureRatio();
  std::printf("mixer: 64 voices at 48 kHz stereo mix %.1fx faster than real time (target %.0fx)\n",
              ratio, kTarget);
  return ratio >= kTarget ? 0 : 1;
}
