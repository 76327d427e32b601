#pragma once
#include <cstdint>
#include <vector>

#include "game/chart/IntegralNote_QV.h"

namespace Map {

class TrackController_QV {
public:
  std::vector<IntegralNote_QV> NoteList;
  int32_t TrackKeyNum = 0;  // runtime tracks are sorted and found by it
  float TrackValue = 0;     // position on the judgement circle, added to each note's

  bool operator==(const TrackController_QV&) const = default;
};

}  // namespace Map
