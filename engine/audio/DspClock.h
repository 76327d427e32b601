#pragma once

#include <cstdint>

#include "engine/audio/Mixer.h"

namespace qv {

// The audio clock as the game reads it. A device callback arrives every few
// milliseconds with jitter; reading the raw block counter would move the
// chart in buffer-sized steps. This extrapolates from the last block with the
// steady clock, eases out the remaining error, never runs backwards, and only
// jumps when it is more than 50 ms ahead of the truth.
class DspClock {
public:
  void Reset() { have_ = false; }
  // The mixer frame being heard at nowNs.
  double Frames(const MixerClock& c, int rate, int64_t nowNs);

private:
  bool have_ = false;
  double value_ = 0.0;
  int64_t lastNs_ = 0;
};

}  // namespace qv
