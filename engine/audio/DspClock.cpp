#include "engine/audio/DspClock.h"

#include <algorithm>
#include <cmath>

namespace qv {

double DspClock::Frames(const MixerClock& c, int rate, int64_t nowNs) {
  double raw = static_cast<double>(c.blockStart);
  if (c.steadyNs != 0) {
    double since = static_cast<double>(nowNs - c.steadyNs) * 1e-9 * rate;
    raw += std::clamp(since, 0.0, static_cast<double>(c.blockFrames));
  } else {
    raw += c.blockFrames;
  }
  if (!have_) {
    have_ = true;
    value_ = raw;
    lastNs_ = nowNs;
    return value_;
  }
  double dt = std::max(0.0, static_cast<double>(nowNs - lastNs_) * 1e-9);
  lastNs_ = nowNs;
  const double predicted = value_ + dt * rate;
  const double error = raw - predicted;
  const double resync = 0.05 * rate;
  double v;
  if (error > resync) {
    v = raw;
  } else if (error < -resync) {
    // The device stalled: wait for it rather than run back in time.
    v = std::max(value_, raw);
  } else {
    // Ease out the error with a 50 ms time constant, but never bend the
    // clock by more than a tenth of real time nor 1.5 ms per reading, so
    // a late callback cannot show up as a hitch in the chart.
    double correction = error * std::min(1.0, dt / 0.05);
    const double cap = std::min(0.1 * dt, 0.0015) * rate;
    v = predicted + std::clamp(correction, -cap, cap);
  }
  value_ = std::max(value_, v);
  return value_;
}

}  // namespace qv
