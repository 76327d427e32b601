#pragma once
#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace QV::GameUI::Global {

// Turns an object from `from` to `to` along `curve`, starting `trigger`
// seconds after creation, once over `duration` or round and round with `isLoop`.
class AutoRotate : public qv::Behaviour {
public:
  float trigger = 0.0f;
  float duration = 1.0f;
  qv::Vector3 from;
  qv::Vector3 to;
  qv::AnimationCurve curve = qv::AnimationCurve::Linear(0, 0, 1, 1);
  bool isLocal = true;
  bool isLoop = false;
  bool isSmooth = false;
  float time = 0.0f;

  void Awake() override;
  void Update() override;
};

}  // namespace QV::GameUI::Global
