/*
 * Puts the scene-set text into a label as the item wakes.
 */
#include "game/widgets/control/ADTC.h"

namespace Item::Control::AD {

void ADTC::Awake() {
  ::Item::Item::Awake();
  SetText(BehindEnder);
}

void ADTC::SetText(const std::string& s) {
  if (text) text->SetText(s);
}

}  // namespace Item::Control::AD
