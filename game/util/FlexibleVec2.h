/*
 * Picks the earliest-starting running 2D vector animation, or a default vector when none is
 * running.
 */
#pragma once
#include "game/util/AnimationVec2.h"
#include "game/util/FlexibleType.h"

namespace Base::Animation {

class FlexibleVec2 : public FlexibleType<AnimationVec2, qv::Vector2> {
public:
  explicit FlexibleVec2(std::vector<AnimationVec2> list = {}) : FlexibleType(std::move(list)) {}
};

}  // namespace Base::Animation
