#pragma once
#include <cstdint>
#include <string_view>

namespace qvtools {

// Our own small generator: the standard distributions differ between library
// versions, and generated assets must come out byte for byte the same.
class Random {
public:
  explicit Random(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t Next();
  // Uniform in [0, 1).
  float Unit();
  // Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // Uniform integer in [0, n); n > 0.
  int Below(int n);
  bool Chance(float p) { return Unit() < p; }

  // Stable 64-bit hash of a name, for seeds derived from resource paths.
  static uint64_t Hash(std::string_view text);

private:
  uint64_t state_;
};

}  // namespace qvtools
