/*
 * Works out distances and values along eased segments, with EaseUtility supplying the progress,
 * and turns a drawing order into a depth.
 */
#include "game/util/GameplayUtility.h"

#include "game/util/EaseUtility.h"

namespace QV::Utils {

float GameplayUtility::CalculateDistance(float time, const QV::Data::EachEvent& e) {
  if (time < e.startTime) return 0.0f;
  if (time >= e.endTime) return (e.endTime - e.startTime) * (e.startValue + e.endValue) * 0.5f;
  const float v = e.startValue + (e.endValue - e.startValue) *
                                     EaseUtility::Evaluate(e.moveType, time - e.startTime,
                                                           e.endTime - e.startTime, 0.0f, 1.0f);
  // Takes the area of a trapezoid between the start value and the value now. From 2 to 4 over two
  // seconds, linear, one second in gives (3 + 2) * 0.5 = 2.5.
  return (time - e.startTime) * (v + e.startValue) * 0.5f;
}

float GameplayUtility::GetValueFromTimeAndValue(float now, float startTime, float endTime,
                                                float startValue, float endValue, Ease ease,
                                                float startRange, float endRange) {
  // Returning the end value itself avoids rounding from the interpolation.
  if (now >= endTime) return endValue;
  return startValue + (endValue - startValue) * EaseUtility::Evaluate(ease, now - startTime,
                                                                      endTime - startTime,
                                                                      startRange, endRange);
}

float GameplayUtility::GetPositionZFromPosOrder(int order) {
  // Higher orders get a lower z: order 5 gives -0.1.
  return static_cast<float>(order) * -0.02f;
}

}  // namespace QV::Utils
