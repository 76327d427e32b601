#pragma once
#include <cstdint>

namespace Main {

// Where a note's record sits in the chart: which track record, which group
// of its note list, and the master note (follower -1) or one of the group's
// followers. Indices stay right when the chart's vectors grow or are
// replaced, where a pointer into them would dangle.
struct ChartNoteId {
  int32_t track = -1;
  int32_t note = -1;
  int32_t follower = -1;

  bool operator==(const ChartNoteId&) const = default;
};

}  // namespace Main
