/*
 * Pairs an animation's two end values, each value-initialised until set.
 */
#pragma once

namespace Base::Animation {

template <class T>
struct AnimationValueForm {
  T start{};
  T end{};
};

}  // namespace Base::Animation
