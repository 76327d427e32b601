#pragma once
#include "engine/core/Behaviour.h"

namespace ObjectController {

// Placed on helper pictures that only matter while a scene is laid out: they
// start invisible, and whoever needs them fades them in.
class DebugColor : public qv::Behaviour {
public:
  void Start() override;
};

}  // namespace ObjectController
