#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace qv {
class CanvasScaler;
}

namespace QV::GameUI::Global {

// Lets a canvas follow the height on screens wider than 4:3 and the width
// otherwise, so nothing is cut off on either shape.
class AutoMatchSize : public qv::Behaviour {
public:
  float max = 1.0f;
  float min = 0.0f;
  qv::Ref<qv::CanvasScaler> scaler;  // the one on this object, fetched at creation
  void Awake() override;
};

}  // namespace QV::GameUI::Global
