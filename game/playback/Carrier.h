#pragma once
#include <cstdint>
#include <string>

namespace Base {

// Run control of one executor entry. Only Active entries run; Destroy entries
// leave their list; Preparation and Ended ones wait in place, so a note can
// pause another note's timing and pick it up again later.
enum class State : int32_t { Preparation = 0, Active = 1, Ended = 2, Destroy = 3 };

// The small mutable record an executor keeps its counters in. Shared: the
// list entry and whoever made it hold the same record, which is how a
// component pauses, resumes or ends its own executor from outside the pass.
class Carrier {
public:
  // The state first and the label last: passes over thousands of entries
  // read the state of each, and nothing in play reads the label.
  int32_t Rank = 0;  // step counter, counted down by fades and short delays
  State state = State::Active;
  float Value = 0;       // free parameter, e.g. the whole length of a fade in steps
  std::string BaseName;  // a free label for whoever reads a debugger
};

}  // namespace Base
