#pragma once
#include "game/util/AnimationState.h"
#include "game/util/AnimationTimeForm.h"
#include "game/util/AnimationValueForm.h"
#include "game/util/EasingFunction.h"

namespace Base::Animation {

// A value that runs from one end to the other over a span of time. Nothing
// moves it by itself: its owner writes the time (`SetCurrent`) whenever it
// likes, usually every frame, and then asks for the value.
template <class T>
class AnimationType {
public:
  AnimationTimeForm<T> time;
  AnimationValueForm<T> value;
  float now = 0;
  State state = State::unsafe_;

  virtual ~AnimationType() = default;

  float current() const { return now; }
  void SetCurrent(float t) {
    now = t;
    state = t < time.start ? State::ready : t < time.end ? State::current : State::end;
  }

  // The zero value of T unless the animation is running.
  virtual T GetValue() = 0;

protected:
  float Eased(EasingType curve) const {
    return EasingFunction::CurveUnit((now - time.start) / time.interval(), curve);
  }
};

}  // namespace Base::Animation
