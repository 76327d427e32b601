/*
 * Sums the filtered power of both channels per frame, averages it over overlapping blocks, then
 * gates those block means twice. The relative gate depends on the mean that survives the absolute
 * one, so the two passes cannot be merged.
 */
#include "tools/sounds/Loudness.h"

#include <cmath>
#include <limits>

namespace qvtools {

namespace {

// One biquad stage, direct form I, in double precision.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

}  // namespace

double Loudness::Integrated(const std::vector<float>& stereo, int rate) {
  const size_t frames = stereo.size() / 2;
  // The K-weighting filter's coefficients for 48 kHz: a high shelf for the
  // head's effect, then a high pass below about 38 Hz.
  std::vector<double> power(frames);
  // Both filters are built anew for each channel, so no history leaks from left into right.
  for (int ch = 0; ch < 2; ++ch) {
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                 0.73248077421585};
    Biquad high{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    for (size_t i = 0; i < frames; ++i) {
      const double y = high.Step(shelf.Step(stereo[2 * i + ch]));
      power[i] += y * y;
    }
  }
  const size_t block = static_cast<size_t>(0.4 * rate), hop = block / 4;
  std::vector<double> blocks;
  if (frames >= block) {
    double sum = 0;
    for (size_t i = 0; i < block; ++i) sum += power[i];
    for (size_t start = 0;; start += hop) {
      blocks.push_back(sum / block);
      if (start + hop + block > frames) break;
      // Sliding the window costs two hops instead of a whole block: at 48 kHz, 4800 frames leave
      // and 4800 enter a sum over 19200.
      for (size_t i = start; i < start + hop; ++i) sum -= power[i];
      for (size_t i = start + block; i < start + block + hop; ++i) sum += power[i];
    }
  }
  auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); };
  double sum = 0;
  size_t count = 0;
  for (double z : blocks)
    if (z > 0 && lufs(z) > -70) sum += z, ++count;
  if (count == 0) return -std::numeric_limits<double>::infinity();
  const double relative = lufs(sum / count) - 10;
  sum = 0, count = 0;
  for (double z : blocks)
    if (z > 0 && lufs(z) > -70 && lufs(z) > relative) sum += z, ++count;
  // The count cannot be zero here, as the loudest gated block is at least the mean and so lies
  // above the mean less 10.
  return lufs(sum / count);
}

}  // namespace qvtools
