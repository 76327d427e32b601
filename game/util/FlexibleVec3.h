/*
 * Picks the earliest-starting running 3D vector animation, or a default vector when none is
 * running.
 */
#pragma once
#include "game/util/AnimationVec3.h"
#include "game/util/FlexibleType.h"

namespace Base::Animation {

class FlexibleVec3 : public FlexibleType<AnimationVec3, qv::Vector3> {
public:
  explicit FlexibleVec3(std::vector<AnimationVec3> list = {}) : FlexibleType(std::move(list)) {}
};

}  // namespace Base::Animation
