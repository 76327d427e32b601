#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace Item::Control::Appendage {

// Something a rubber-band selection can take in: it hears where each band
// started and ended, and decides for itself whether it lies inside.
class ISelect_Child : public qv::Behaviour {
public:
  qv::Event<qv::Vector3, qv::Vector3> OnDragEnded;
  std::string ParentName = "Default";

  // Joins every selection of the same name that exists by now.
  void Start() override;
};

}  // namespace Item::Control::Appendage
