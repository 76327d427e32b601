#pragma once
#include <cstdint>

namespace Map {

// Where chart time stands relative to a keyframed value.
enum class Status : int32_t {
  Ready = 0,   // not started yet
  Active = 1,  // running now
  Ended = 2,
  Error = 3,  // a time compared was not a number
  Dis = 4,    // no running segment
};

}  // namespace Map
