#include "game/menus/AutoRotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace QV::GameUI::Global {

void AutoRotate::Awake() { time = 0.0f; }

void AutoRotate::Update() {
  time += isSmooth ? qv::Time::smoothDeltaTime() : qv::Time::deltaTime();
  if (time < trigger) return;
  if (time > trigger + duration && !isLoop) return;
  if (duration <= 0.0f) return;  // a zero-length turn has no phase to take
  // The phase runs on the total time, not the time since the trigger, so a
  // loop's turns stay in step with the scene's clock.
  const float w = std::clamp(curve.Evaluate(std::fmod(time, duration) / duration), 0.0f, 1.0f);
  const qv::Vector3 angles = from + (to - from) * w;
  if (isLocal) {
    transform().SetLocalEulerAngles(angles);
  } else {
    transform().SetEulerAngles(angles);
  }
}

}  // namespace QV::GameUI::Global
