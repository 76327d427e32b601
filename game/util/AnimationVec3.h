/*
 * Hands both end vectors and the raw, uneased progress to the shared curve library, which applies
 * the curve; when not running, the result is a default vector.
 */
#pragma once
#include "engine/math/Vector3.h"
#include "game/util/AnimationType.h"

namespace Base::Animation {

class AnimationVec3 : public AnimationType<qv::Vector3> {
public:
  EasingType curve = EasingType::Linear;

  qv::Vector3 GetValue() override {
    if (state != State::current) return qv::Vector3{};
    return EasingFunction::Curve(value.start, value.end, (now - time.start) / time.interval(),
                                 curve);
  }
};

}  // namespace Base::Animation
