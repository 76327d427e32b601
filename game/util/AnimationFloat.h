/*
 * Interpolates a float along the chosen curve while running; before the start and from the end on,
 * it gives 0.
 */
#pragma once

#include "game/util/AnimationType.h"

namespace Base::Animation {

class AnimationFloat : public AnimationType<float> {
public:
  EasingType curve = EasingType::Linear;

  float GetValue() override {
    if (state != State::current) return float{};
    return value.start + (value.end - value.start) * Eased(curve);
  }
};

}  // namespace Base::Animation
