#pragma once
#include <cstdint>
#include <vector>

#include "game/chart/FlexibleFloat.h"
#include "game/chart/Status.h"

namespace Map {

// A value keyframed over chart time as a list of segments, expected in time
// order without overlap. The cursor remembers where the running segment was
// found last, so a query per frame is usually a single comparison.
class AnimationFloat {
public:
  std::vector<FlexibleFloat> FlexibleFloats;
  int32_t CurrentFloatIndex = 0;  // never written to chart files

  void Add(FlexibleFloat segment) { FlexibleFloats.push_back(std::move(segment)); }
  // The cursor is left where it was; the next status query moves it.
  void Clear() { FlexibleFloats.clear(); }
  // Null when i is out of range.
  FlexibleFloat* At(int32_t i);
  const FlexibleFloat* At(int32_t i) const;

  // Moves the cursor to the running segment and reports its status.
  Map::Status Status();
  // Value of the segment at the cursor; read it only after Status() said Active.
  float Value() const;

  Map::Status StatusAt(float now);
  float ValueAt(float now) const;
};

}  // namespace Map
