#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace qv {

// Raises onClick when a press and its release both land on it.
class Button : public Selectable, public IPointerClickHandler {
public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace qv
