/*
 * Adds drum and tone voices into one mono buffer, each computed sample by sample from its start
 * time. Voices may overlap and are cut at the buffer's end; start times must not be negative,
 * since they become unsigned sample indices. Snare, Hat and Clap draw from one shared noise
 * source, so their order of calls changes the exact samples. Finish comes last, because it scales
 * the whole mix and a voice added later would miss both scaling and fade.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvtools {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A 1 ms attack keeps every voice free of the click a hard start makes.
float Attack(size_t i) { return std::min(1.0f, static_cast<float>(i) / (Synth::kRate / 1000.0f)); }
}  // namespace

// Twelve keys double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
float Synth::MidiToHz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

void Synth::Kick(double at, float gain) {
  const size_t s = Start(at), n = static_cast<size_t>(0.32 * kRate);
  double phase = 0;
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double freq =
        48.0 + 90.0 * std::exp(-t / 0.035);  // the pitch drop is what makes it a kick
    // The phase is accumulated because the pitch moves, from 138 Hz at the start to about 81 Hz
    // after 35 ms and on towards 48. Multiplying the current frequency by t would bend the sweep.
    phase += kTwoPi * freq / kRate;
    out_[s + i] += gain * Attack(i) * static_cast<float>(std::sin(phase) * std::exp(-t / 0.11));
  }
}

void Synth::Snare(double at, float gain, float length) {
  const size_t s = Start(at), n = static_cast<size_t>(length * kRate);
  float low = 0;
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = Noise();
    low += 0.25f * (noise - low);
    const float bright = noise - low;  // high-passed: the snare wires
    const float body = static_cast<float>(std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.03));
    // Only the wires follow the length: 0.18 s gives them a decay of about 50 ms, while the 185 Hz
    // body keeps its own 30 ms.
    const float env = static_cast<float>(std::exp(-t / (length * 0.28)));
    out_[s + i] += gain * Attack(i) * (0.55f * body + 0.8f * bright * env);
  }
}

void Synth::Hat(double at, float gain) {
  const size_t s = Start(at), n = static_cast<size_t>(0.05 * kRate);
  float low = 0;
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = Noise();
    // A faster follower than the snare's 0.25, so subtracting it leaves a thinner, higher hiss.
    low += 0.6f * (noise - low);
    out_[s + i] += gain * Attack(i) * (noise - low) * static_cast<float>(std::exp(-t / 0.012));
  }
}

void Synth::Clap(double at, float gain) {
  // Three hands a few milliseconds apart, then the room.
  const size_t s = Start(at), n = static_cast<size_t>(0.15 * kRate);
  float band = 0, low = 0;
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = Noise();
    low += 0.08f * (noise - low);
    // Taking the lows out first and then smoothing leaves a band of noise in the middle.
    band += 0.35f * ((noise - low) - band);
    double env = std::exp(-t / 0.045);
    // Each burst lifts the envelope back to 1, at 0, 11 and 22 ms. Taking the maximum rather than
    // the sum keeps it from exceeding 1 where bursts and room overlap.
    for (double burst : {0.0, 0.011, 0.022})
      if (t >= burst) env = std::max(env, std::exp(-(t - burst) / 0.004));
    out_[s + i] += gain * Attack(i) * band * 2.2f * static_cast<float>(env);
  }
}

void Synth::Tick(double at, float gain) {
  const size_t s = Start(at), n = static_cast<size_t>(0.05 * kRate);
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double v = std::sin(kTwoPi * 2600.0 * t) + 0.4 * std::sin(kTwoPi * 5200.0 * t);
    out_[s + i] += gain * Attack(i) * static_cast<float>(v * std::exp(-t / 0.009));
  }
}

void Synth::Bell(double at, float gain, float freq) {
  // Inharmonic partials, the higher ones dying first.
  const size_t s = Start(at), n = static_cast<size_t>(0.2 * kRate);
  // At the default 880 Hz the partials lie near 880, 2429, 4752 and 7858 Hz. The three arrays are
  // read in step by a loop of four, so they must keep the same length.
  const double ratios[] = {1.0, 2.76, 5.40, 8.93};
  const double amps[] = {1.0, 0.6, 0.35, 0.2};
  const double decay[] = {0.09, 0.06, 0.035, 0.02};
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 0; k < 4; ++k)
      v += amps[k] * std::sin(kTwoPi * freq * ratios[k] * t) * std::exp(-t / decay[k]);
    out_[s + i] += gain * Attack(i) * static_cast<float>(v * 0.5);
  }
}

void Synth::Wood(double at, float gain) {
  const size_t s = Start(at), n = static_cast<size_t>(0.08 * kRate);
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double v = std::sin(kTwoPi * 1150.0 * t) * std::exp(-t / 0.014) +
                     0.5 * std::sin(kTwoPi * 1870.0 * t) * std::exp(-t / 0.008);
    out_[s + i] += gain * Attack(i) * static_cast<float>(v);
  }
}

void Synth::Pluck(double at, float freq, float length, float gain, int harmonics) {
  const size_t s = Start(at), n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 1; k <= harmonics; ++k) v += std::sin(kTwoPi * freq * k * t) / (k * k);
    // The exponential is still at about 6 % when the note ends, so a linear ramp over the last 10
    // ms takes it to zero without a click.
    const double env = std::exp(-t / (length * 0.35)) * std::min(1.0, (length - t) / 0.01);
    out_[s + i] += gain * Attack(i) * static_cast<float>(v * env);
  }
}

void Synth::Pad(double at, float freq, float length, float gain) {
  const size_t s = Start(at), n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n && s + i < out_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The lower of the two ramps wins. Notes shorter than 0.55 s never reach full level: one of
    // 0.3 s peaks at about 0.55.
    const double env = std::min({1.0, t / 0.25, (length - t) / 0.3});
    const double v = std::sin(kTwoPi * freq * t) + 0.3 * std::sin(kTwoPi * freq * 2.003 * t);
    out_[s + i] += gain * static_cast<float>(v * std::max(0.0, env));
  }
}

void Synth::Finish(float peak, float fadeSeconds) {
  float top = 0;
  for (float v : out_) top = std::max(top, std::fabs(v));
  // A silent buffer keeps a scale of 1, which avoids dividing by zero.
  const float scale = top > 0 ? peak / top : 1.0f;
  const size_t fade = std::min(out_.size(), static_cast<size_t>(fadeSeconds * kRate));
  for (size_t i = 0; i < out_.size(); ++i) {
    float v = out_[i] * scale;
    const size_t left = out_.size() - i;
    // Counts down to exactly zero on the last sample: a fade of 4 samples multiplies by 3/4, 1/2,
    // 1/4 and 0. The peak was measured before this, so a mix that is loudest in its tail ends up
    // below the requested peak.
    if (left <= fade && fade > 0) v *= static_cast<float>(left - 1) / static_cast<float>(fade);
    out_[i] = v;
  }
}

}  // namespace qvtools
