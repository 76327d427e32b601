/*
 * Answers with the earliest-starting running bool animation, or false when none is running.
 */
#pragma once
#include "game/util/AnimationBool.h"
#include "game/util/FlexibleType.h"

namespace Base::Animation {

class FlexibleBool : public FlexibleType<AnimationBool, bool> {
public:
  explicit FlexibleBool(std::vector<AnimationBool> list = {}) : FlexibleType(std::move(list)) {}
};

}  // namespace Base::Animation
