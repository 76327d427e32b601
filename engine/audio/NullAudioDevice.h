#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"

namespace qv {

// Plays into nothing, paced by the caller. Headless runs advance it by the
// frame's unscaled delta, so every position is a whole number of frames that
// repeats exactly from run to run.
class NullAudioDevice : public AudioDevice {
public:
  NullAudioDevice(Mixer& mixer, int sampleRate, int bufferSize);

  bool isNull() const override { return true; }
  int sampleRate() const override { return rate_; }
  int bufferSize() const override { return buffer_; }
  bool needsSmoothing() const override { return false; }
  // Nothing is played, so what is mixed counts as heard.
  int outputLatencyFrames() const override { return 0; }

  // Mixes the frames that fall within the next `seconds`, carrying the
  // fraction of a frame to the next call. Returns the frames mixed.
  long long Advance(double seconds);

private:
  Mixer& mixer_;
  int rate_;
  int buffer_;
  double pending_ = 0.0;
  std::vector<float> scratch_;
};

}  // namespace qv
