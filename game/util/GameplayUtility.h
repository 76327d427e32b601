#pragma once
#include <memory>
#include <type_traits>

#include "game/util/EachEvent.h"

namespace QV::Utils {

class GameplayUtility {
public:
  // Distance covered by `time` under a speed easing along the segment, by the
  // trapezoid rule: cheap enough to call for every note every frame.
  static float CalculateDistance(float time, const QV::Data::EachEvent& speedEvent);

  static float GetValueFromTimeAndValue(float now, float startTime, float endTime, float startValue,
                                        float endValue, Ease ease, float startRange,
                                        float endRange);

  // Later drawing orders sit nearer the camera.
  static float GetPositionZFromPosOrder(int order);

  // Null tests that read the same for raw and smart pointers; anything that is
  // not a pointer is a value and never null.
  template <typename T>
  static bool IsNull(const T& t) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
      return t == nullptr;
    } else if constexpr (requires { t == nullptr; }) {
      return t == nullptr;
    } else {
      return false;
    }
  }
  template <typename T>
  static bool IsNotNull(const T& t) {
    return !IsNull(t);
  }

  // True for a missing list and for one with no items; the menus use it before
  // indexing a list that a scene may not have filled.
  template <typename List>
  static bool IsNullOrEmpty(const List* list) {
    return list == nullptr || std::size(*list) <= 0;
  }
  template <typename List>
  static bool IsNullOrEmpty(const std::shared_ptr<List>& list) {
    return IsNullOrEmpty(list.get());
  }
  template <typename List>
  static bool IsNullOrEmpty(const List& list) requires(!std::is_pointer_v<List>) {
    return std::size(list) <= 0;
  }
};

}  // namespace QV::Utils
