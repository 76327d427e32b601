#pragma once
#include <cstdint>
#include "game/util/AnimationType.h"

namespace Base::Animation {

class AnimationInt : public AnimationType<int32_t> {
public:
  EasingType curve = EasingType::Linear;

  int32_t GetValue() override {
    if (state != State::current) return int32_t{};
    // Worked out in floats and cut toward zero, as whole-number animations always were.
    return static_cast<int32_t>(static_cast<float>(value.start) +
                                static_cast<float>(value.end - value.start) * Eased(curve));
  }
};

}  // namespace Base::Animation
