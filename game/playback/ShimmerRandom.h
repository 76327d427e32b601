#pragma once
#include <cstdint>

namespace Main {

// The shimmer's random steps: thousands of flying notes draw three each per
// frame, so the generator is a xorshift (three shifts, no tables) rather
// than a Mersenne Twister. Seeded the same for every play, so every play
// shimmers the same.
class ShimmerRandom {
public:
  explicit ShimmerRandom(uint32_t seed) : state_(seed ? seed : 1u) {}

  // Evenly in [-1, 1).
  float Step() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fill a float's mantissa exactly.
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

private:
  uint32_t state_;
};

}  // namespace Main
