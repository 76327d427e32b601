/*
 * Shows a button's on or off look. A click and SetCurrentState both go through ChangeState, which
 * paints the look nowState holds and then flips the flag.
 */
#include "game/menus/SwitchButton.h"

namespace QV::GameUI::Settings {

void SwitchButton::Awake() {
  if (button) button->onClick.Add(this, &SwitchButton::ChangeState);
}

void SwitchButton::SetCurrentState(bool value) {
  // For true, the on look is painted and nowState ends up false, so CurrentState() returns true
  // and the next click shows the off look.
  nowState = value;
  ChangeState();
}

void SwitchButton::ChangeState() {
  if (nowState)
    OpenState();
  else
    CloseState();
  nowState = !nowState;
}

void SwitchButton::OpenState() { Look(OnButton, OnBackground, true); }

// The off look swaps the two colours of the on look.
void SwitchButton::CloseState() { Look(OnBackground, OnButton, false); }

qv::Graphic* SwitchButton::ButtonGraphic() const {
  if (!button) return nullptr;
  if (qv::Graphic* g = button->targetGraphic()) return g;
  return button->GetComponent<qv::Image>();
}

void SwitchButton::Look(const qv::Color& buttonColor, const qv::Color& background, bool on) {
  if (qv::Graphic* g = ButtonGraphic()) g->SetColor(buttonColor);
  if (bg) bg->SetColor(background);
  if (buttonText) buttonText->SetText(buttonName + (on ? "True" : "False"));
}

}  // namespace QV::GameUI::Settings
