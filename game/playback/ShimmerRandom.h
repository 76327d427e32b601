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
  float Step() { return Next(state_); }
  // Three steps, the state kept in a register between them: stored after
  // each step, it is a load and a store per step behind every colour written.
  struct Three {
    float a, b, c;
  };
  Three Steps3() {
    uint32_t s = state_;
    const float a = Next(s), b = Next(s), c = Next(s);
    state_ = s;
    return {a, b, c};
  }

private:
  static float Next(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The top 24 bits fill a float's mantissa exactly.
    return static_cast<float>(s >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  uint32_t state_;
};

}  // namespace Main
