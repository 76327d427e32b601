/*
 * Switches a bool from its start value to its end value once eased progress reaches one half.
 */
#pragma once

#include "game/util/AnimationType.h"

namespace Base::Animation {

class AnimationBool : public AnimationType<bool> {
public:
  EasingType curve = EasingType::Linear;

  bool GetValue() override {
    if (state != State::current) return bool{};
    return Eased(curve) < 0.5f ? value.start : value.end;
  }
};

}  // namespace Base::Animation
