#pragma once

#include "engine/core/Behaviour.h"

namespace qv {

// Lines up the active children of its rect in a row, each keeping its own
// size, the row centred on the parent both ways. For lists built at run time
// (one card per record), where no scene can place them by hand.
class HorizontalLayoutGroup : public Behaviour {
public:
  float spacing() const { return spacing_; }
  void SetSpacing(float value) { spacing_ = value; }

  // Places the children now; LateUpdate does it every frame.
  void Arrange();
  void LateUpdate() override { Arrange(); }

private:
  float spacing_ = 0;
};

}  // namespace qv
