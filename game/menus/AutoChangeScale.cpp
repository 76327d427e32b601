/*
 * Works out one scale factor from the screen's aspect at creation and applies it to the target.
 */
#include "game/menus/AutoChangeScale.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/menus/ScreenAspect.h"

namespace QV::GameUI::Global {

float AutoChangeScale::Factor(float aspect) const {
  float r = aspect / ScreenAspect::Pad;
  if (!withWideScreen) r = std::min(r, 1.0f);
  if (!withPadScreen) r = std::max(r, 1.0f);
  if (!inverse) return r;
  const float v = 1.0f / r;
  // With `inverse`, r = 1.5 gives about 0.67; `inverse2` turns a result below 1 back over, here to
  // 1.5.
  return v < 1.0f && inverse2 ? 1.0f / v : v;
}

void AutoChangeScale::Awake() {
  qv::Transform* t = target ? target.get() : &transform();
  t->SetLocalScale(originalScale * Factor(ScreenAspect::Current()));
}

}  // namespace QV::GameUI::Global
