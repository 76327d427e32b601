#pragma once
#include "engine/core/Behaviour.h"

namespace QV::GameUI::Global {

// Grows a background with the screen's width so a wide phone shows no edge;
// never shrinks it below `factor`.
class AutoBackGround : public qv::Behaviour {
public:
  float factor = 1.0f;
  void Awake() override;
};

}  // namespace QV::GameUI::Global
