#pragma once

namespace qvtools {

// A point in picture pixels, y pointing down.
struct Pt {
  float x = 0, y = 0;
};

}  // namespace qvtools
