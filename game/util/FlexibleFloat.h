/*
 * Answers with the earliest-starting running float animation, or 0 when none is running.
 */
#pragma once
#include "game/util/AnimationFloat.h"
#include "game/util/FlexibleType.h"

namespace Base::Animation {

class FlexibleFloat : public FlexibleType<AnimationFloat, float> {
public:
  explicit FlexibleFloat(std::vector<AnimationFloat> list = {}) : FlexibleType(std::move(list)) {}
};

}  // namespace Base::Animation
