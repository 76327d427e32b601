#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace qv {
class Transform;
}

namespace QV::GameUI::Global {

// Scales an object by how far the screen is from 4:3, within the limits the
// flags set: wide screens grow it only with `withWideScreen`, pad screens keep
// it unless `withPadScreen` is off; `inverse` shrinks instead of growing.
class AutoChangeScale : public qv::Behaviour {
public:
  qv::Ref<qv::Transform> target;  // own transform when unset
  qv::Vector3 originalScale = qv::Vector3(1, 1, 1);
  bool withWideScreen = false;
  bool withPadScreen = true;
  bool inverse = false;
  bool inverse2 = false;

  // The factor for a screen of this width over height.
  float Factor(float aspect) const;
  void Awake() override;
};

}  // namespace QV::GameUI::Global
