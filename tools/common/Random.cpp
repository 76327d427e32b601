#include "tools/common/Random.h"

namespace qvtools {

uint64_t Random::Next() {
  // xorshift64*: tiny, fast and good enough for pictures and melodies.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

float Random::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

int Random::Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

uint64_t Random::Hash(std::string_view text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace qvtools
