/*
 * Sets x and y to `factor` times the screen ratio once at creation; z stays 1.
 */
#include "game/menus/AutoBackGround.h"

#include "engine/core/Transform.h"
#include "game/menus/ScreenAspect.h"

namespace QV::GameUI::Global {

void AutoBackGround::Awake() {
  float s = factor * ScreenAspect::Ratio();
  if (s < factor) s = factor;
  transform().SetLocalScale(qv::Vector3(s, s, 1));
}

}  // namespace QV::GameUI::Global
