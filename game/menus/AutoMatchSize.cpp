/*
 * Chooses the canvas scaler's match value once at creation; an aspect exactly equal to the pad's
 * takes `min`.
 */
#include "game/menus/AutoMatchSize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/menus/ScreenAspect.h"

namespace QV::GameUI::Global {

void AutoMatchSize::Awake() {
  scaler = GetComponent<qv::CanvasScaler>();
  if (!scaler) return;
  scaler->SetMatchWidthOrHeight(ScreenAspect::Current() > ScreenAspect::Pad ? max : min);
}

}  // namespace QV::GameUI::Global
