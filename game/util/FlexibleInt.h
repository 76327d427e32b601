/*
 * Answers with the earliest-starting running integer animation, or 0 when none is running.
 */
#pragma once
#include "game/util/AnimationInt.h"
#include "game/util/FlexibleType.h"

namespace Base::Animation {

class FlexibleInt : public FlexibleType<AnimationInt, int32_t> {
public:
  explicit FlexibleInt(std::vector<AnimationInt> list = {}) : FlexibleType(std::move(list)) {}
};

}  // namespace Base::Animation
