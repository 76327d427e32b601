/*
 * Moves a 2D vector along the straight line between its end values. One eased progress drives both
 * axes, so they stay in step; when not running, the result is a default vector.
 */
#pragma once
#include "engine/math/Vector2.h"
#include "game/util/AnimationType.h"

namespace Base::Animation {

class AnimationVec2 : public AnimationType<qv::Vector2> {
public:
  EasingType curve = EasingType::Linear;

  qv::Vector2 GetValue() override {
    if (state != State::current) return qv::Vector2{};
    const float e = Eased(curve);
    return qv::Vector2(value.start.x + (value.end.x - value.start.x) * e,
                       value.start.y + (value.end.y - value.start.y) * e);
  }
};

}  // namespace Base::Animation
