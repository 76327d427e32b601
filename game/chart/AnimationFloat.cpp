#include "game/chart/AnimationFloat.h"

#include <cassert>

#include "game/chart/ChartClock.h"

namespace Map {

FlexibleFloat* AnimationFloat::At(int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= FlexibleFloats.size()) return nullptr;
  return &FlexibleFloats[static_cast<size_t>(i)];
}

const FlexibleFloat* AnimationFloat::At(int32_t i) const {
  return const_cast<AnimationFloat*>(this)->At(i);
}

Map::Status AnimationFloat::Status() {
  // Without segments there is no time to ask about: reading the music's
  // clock for nothing cost every note in its judge window a read each frame.
  if (FlexibleFloats.empty()) return Status::Dis;
  return StatusAt(ChartClock::TimeWithOffset());
}

float AnimationFloat::Value() const { return ValueAt(ChartClock::TimeWithOffset()); }

Map::Status AnimationFloat::StatusAt(float now) {
  const auto count = static_cast<int32_t>(FlexibleFloats.size());
  if (count == 0) return Status::Dis;
  // A cursor left beyond the list by Clear() and a shorter refill would index
  // past the end below; pull it back to the end first.
  if (CurrentFloatIndex > count) CurrentFloatIndex = count;
  if (CurrentFloatIndex < 0) CurrentFloatIndex = 0;
  // Steps back over active neighbours: with segments 1 and 2 active and the cursor at 3, it stops
  // at 1.
  while (CurrentFloatIndex >= 1 &&
         FlexibleFloats[CurrentFloatIndex - 1].StatusAt(now) == Status::Active)
    --CurrentFloatIndex;
  while (CurrentFloatIndex < count &&
         FlexibleFloats[CurrentFloatIndex].StatusAt(now) != Status::Active)
    ++CurrentFloatIndex;
  // Below count the status can only be Active, as the loop above stops there for nothing else.
  // With none active the cursor rests at count, where At gives null.
  if (CurrentFloatIndex < count) return FlexibleFloats[CurrentFloatIndex].StatusAt(now);
  return Status::Dis;
}

// Doesn't search by `now`, so call StatusAt with the same time first. Without asserts, a missing
// segment reads as 0.
float AnimationFloat::ValueAt(float now) const {
  const FlexibleFloat* segment = At(CurrentFloatIndex);
  assert(segment && "AnimationFloat::Value read without an active segment");
  return segment ? segment->ValueAt(now) : 0.0f;
}

}  // namespace Map
