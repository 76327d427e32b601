#pragma once
#include <cstddef>
#include <functional>

namespace Base::Animation {

// When an animation runs. T only ties the form to its kind of animation, so a
// float animation's span cannot be handed to a bool one by mistake.
template <class T>
struct AnimationTimeForm {
  float start = 0;
  float end = 0;

  float interval() const { return end - start; }

  bool operator==(const AnimationTimeForm& o) const {
    return start == o.start && end == o.end && interval() == o.interval();
  }
  bool operator!=(const AnimationTimeForm& o) const { return !(*this == o); }

  std::size_t Hash() const {
    std::size_t h = std::hash<float>()(start);
    h = h * 31 + std::hash<float>()(end);
    return h * 31 + std::hash<float>()(interval());
  }
};

}  // namespace Base::Animation

template <class T>
struct std::hash<Base::Animation::AnimationTimeForm<T>> {
  std::size_t operator()(const Base::Animation::AnimationTimeForm<T>& f) const { return f.Hash(); }
};
