#pragma once
#include <cstdint>

#include "engine/math/Float4.h"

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
    const qv::Float4 v = Steps3Lanes();
    return {v[0], v[1], v[2]};
  }
  // The same three in the first three lanes (the fourth is -1): a colour's
  // three channels take them in one go.
  qv::Float4 Steps3Lanes() {
    uint32_t s = state_;
    const uint32_t a = Advance(s), b = Advance(s), c = Advance(s);
    state_ = s;
    // Shifted down as one vector; the top 24 bits read as signed lanes
    // convert in one instruction, and exactly.
    const qv::Int4 top = std::bit_cast<qv::Int4>(qv::UInt4{a, b, c, 0} >> 8);
    return __builtin_convertvector(top, qv::Float4) * (2.0f / 16777216.0f) - 1.0f;
  }

private:
  static uint32_t Advance(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // The top 24 bits fill a float's mantissa exactly.
  static float Next(uint32_t& s) {
    return static_cast<float>(Advance(s) >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  uint32_t state_;
};

}  // namespace Main
