#pragma once
#include <vector>

#include "tools/common/Random.h"

namespace qvtools {

// Drum and tone voices mixed into a mono float buffer. Everything is plain
// arithmetic on our own noise source, so a render is the same on every run.
class Synth {
public:
  static constexpr int kRate = 48000;

  explicit Synth(size_t frames, uint64_t seed = 1) : out_(frames, 0.0f), noise_(seed) {}
  std::vector<float>& samples() { return out_; }

  // Voices start at `at` seconds; gain is linear.
  void Kick(double at, float gain);
  void Snare(double at, float gain, float length = 0.18f);
  void Hat(double at, float gain);
  void Clap(double at, float gain);
  void Tick(double at, float gain);
  void Bell(double at, float gain, float freq = 880.0f);
  void Wood(double at, float gain);
  // A plucked tone: a few harmonics with a fast attack and exponential decay.
  void Pluck(double at, float freq, float length, float gain, int harmonics);
  // A soft sustained tone with slow attack and release.
  void Pad(double at, float freq, float length, float gain);

  // Scales to a peak of `peak` and fades the last `fadeSeconds` out.
  void Finish(float peak, float fadeSeconds);

  static float MidiToHz(int note);

private:
  std::vector<float> out_;
  Random noise_;
  float Noise() { return noise_.Range(-1.0f, 1.0f); }
  size_t Start(double at) const { return static_cast<size_t>(at * kRate + 0.5); }
};

}  // namespace qvtools
