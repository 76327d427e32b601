#pragma once
#include <vector>

namespace qvtools {

// Integrated loudness of interleaved stereo at 48 kHz, in LUFS: K-weighted,
// 400 ms blocks with 75 % overlap, the absolute gate at -70 LUFS and the
// relative gate 10 LU below, as broadcasters measure programme loudness.
// Songs matched on it sound equally loud, whatever their instruments.
class Loudness {
public:
  static double Integrated(const std::vector<float>& stereo, int rate = 48000);
};

}  // namespace qvtools
