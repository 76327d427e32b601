/*
 * Gives the screen's width over height, or 4:3 when either size is zero or negative.
 */
#include "game/menus/ScreenAspect.h"

#include "engine/core/Screen.h"

namespace QV::GameUI::Global {

float ScreenAspect::Current() {
  const int w = qv::Screen::width(), h = qv::Screen::height();
  if (w <= 0 || h <= 0) return Pad;
  return static_cast<float>(w) / static_cast<float>(h);
}

}  // namespace QV::GameUI::Global
