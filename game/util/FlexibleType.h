#pragma once
#include <algorithm>
#include <vector>

namespace Base::Animation {

// A set of animations of one kind of which at most one speaks at a time: the
// earliest-starting one that is running. The owner writes the time into each
// member before asking.
template <class T1, class T2>
class FlexibleType {
public:
  std::vector<T1> animationforms;

  FlexibleType() = default;
  explicit FlexibleType(std::vector<T1> list) : animationforms(std::move(list)) {}
  virtual ~FlexibleType() = default;

  void Add(const T1& item) { animationforms.push_back(item); }
  void Add(const std::vector<T1>& list) {
    animationforms.insert(animationforms.end(), list.begin(), list.end());
  }
  void Remove(const T1& item) {
    auto it = std::find_if(animationforms.begin(), animationforms.end(),
                           [&](const T1& a) { return Same(a, item); });
    if (it != animationforms.end()) animationforms.erase(it);
  }
  void Remove(const std::vector<T1>& list) {
    for (const T1& item : list) Remove(item);
  }

  virtual T2 GetValue() {
    std::sort(animationforms.begin(), animationforms.end(),
              [](const T1& a, const T1& b) { return a.time.start < b.time.start; });
    for (T1& a : animationforms)
      if (a.state == State::current) return a.GetValue();
    return T2{};
  }

private:
  // Animations are plain values: two are the same when every field agrees.
  static bool Same(const T1& a, const T1& b) {
    return a.time == b.time && a.value.start == b.value.start && a.value.end == b.value.end &&
           a.curve == b.curve && a.now == b.now && a.state == b.state;
  }
};

}  // namespace Base::Animation
