#pragma once
#include "game/util/Ease.h"

namespace QV::Data {

// One eased segment of a value over time. It belongs with the catalogue's small
// chart model, but the distance helpers here integrate it, and util sits below
// data, so the record lives at the lower level and data re-exports it.
struct EachEvent {
  float startTime = 0;
  float endTime = 0;
  float startValue = 0;
  float endValue = 0;
  QV::Utils::Ease moveType = QV::Utils::Ease::Linear;
  // The part of the curve used, as normalised positions along it.
  float startRange = 0;
  float endRange = 1;
};

}  // namespace QV::Data
