#pragma once
#include <optional>
#include <string>

#include "game/chart/EasingType.h"
#include "game/chart/Status.h"

namespace Map {

template <class Record>
struct ChartMembers;

// One eased stretch of a keyframed value: [StartTime, EndTime) in chart time.
class FlexibleFloat {
public:
  FlexibleFloat(float startTime, float endTime, float startValue, float endValue, EasingType curve);

  EasingType Curve() const { return curve_; }
  void SetCurve(EasingType value) { curve_ = value; }
  float EndTime() const { return endTime_; }
  void SetEndTime(float value) { endTime_ = value; }
  float EndValue() const { return endValue_; }
  void SetEndValue(float value) { endValue_ = value; }
  float StartTime() const { return startTime_; }
  void SetStartTime(float value) { startTime_ = value; }
  float StartValue() const { return startValue_; }
  void SetStartValue(float value) { startValue_ = value; }
  // A free label for chart authors; none by default and written as null.
  const std::optional<std::string>& KeyName() const { return keyName_; }
  void SetKeyName(std::optional<std::string> value) { keyName_ = std::move(value); }

  // Against the conductor's chart time.
  Map::Status Status() const;
  float Value() const;
  // The same against a given chart time, for callers that sampled it already.
  Map::Status StatusAt(float now) const;
  float ValueAt(float now) const;

  bool operator==(const FlexibleFloat&) const = default;

private:
  friend struct ChartMembers<FlexibleFloat>;  // the chart text form
  EasingType curve_;
  float endTime_;
  float endValue_;
  float startTime_;
  float startValue_;
  std::optional<std::string> keyName_;
};

}  // namespace Map
