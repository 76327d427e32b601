#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace qv {

NullAudioDevice::NullAudioDevice(Mixer& mixer, int sampleRate, int bufferSize)
    : mixer_(mixer),
      rate_(sampleRate),
      buffer_(std::max(1, bufferSize)),
      scratch_(static_cast<size_t>(std::max(1, bufferSize)) * Mixer::kChannels) {}

long long NullAudioDevice::Advance(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) {
    // Still hand over queued commands so stops and starts take effect.
    mixer_.Mix(scratch_.data(), 0, 0);
    return 0;
  }
  pending_ += seconds * rate_;
  // 1/60 s at 48 kHz is 800 frames give or take one ulp; the tolerance keeps
  // that from becoming 799 one frame and 801 the next.
  double whole = std::floor(pending_ + 1e-6);
  pending_ -= whole;
  long long total = static_cast<long long>(whole);
  long long left = total;
  if (left == 0) mixer_.Mix(scratch_.data(), 0, 0);
  while (left > 0) {
    int n = static_cast<int>(std::min<long long>(left, buffer_));
    mixer_.Mix(scratch_.data(), n, 0);
    left -= n;
  }
  return total;
}

}  // namespace qv
