#pragma once
#include "engine/core/Event.h"

namespace Main {

// Values every note of a play adds into its timing and its place on the
// circle. Notes that change them during a play (their hit events) change
// them for the whole play; the next play starts from zero.
class GlobalValues {
public:
  // Seconds added to the chart clock: the player's music offset, the
  // count-in, and notes that shift time.
  float GlobalOffset = 0;
  // Added into every note's position value.
  float GlobalTrackValue() const { return globalTrackValue_; }
  void SetGlobalTrackValue(float value);
  qv::Event<> OnGlobalTrackValueChanged;

private:
  float globalTrackValue_ = 0;
};

}  // namespace Main
