/*
 * Tells whether a keyframed segment is running and what value it has, at the conductor's time or
 * at a time the caller passes in.
 */
#include "game/chart/FlexibleFloat.h"

#include "game/chart/ChartClock.h"
#include "game/chart/EasingFunction.h"

namespace Map {

FlexibleFloat::FlexibleFloat(float startTime, float endTime, float startValue, float endValue,
                             EasingType curve)
    : curve_(curve),
      endTime_(endTime),
      endValue_(endValue),
      startTime_(startTime),
      startValue_(startValue) {}

Map::Status FlexibleFloat::Status() const { return StatusAt(ChartClock::TimeWithOffset()); }

float FlexibleFloat::Value() const { return ValueAt(ChartClock::TimeWithOffset()); }

Map::Status FlexibleFloat::StatusAt(float now) const {
  // The end is exclusive, so of two segments that touch, only the later is active at the shared
  // time. A segment of zero length goes straight from Ready to Ended.
  if (startTime_ <= now && now < endTime_) return Status::Active;
  if (now < startTime_) return Status::Ready;
  if (now >= startTime_) return Status::Ended;
  return Status::Error;  // only reached when a NaN is involved
}

float FlexibleFloat::ValueAt(float now) const {
  // Not clamped: callers only read it while the segment is active.
  const float t = (now - startTime_) / (endTime_ - startTime_);
  // From 10 to 20 over 2..4, a linear curve at time 2.5 has t = 0.25 and gives 12.5.
  return startValue_ + (endValue_ - startValue_) * Main::EasingFunction::CurveUnit(t, curve_);
}

}  // namespace Map
