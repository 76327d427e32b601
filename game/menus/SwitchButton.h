#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace QV::GameUI::Settings {

// A two-state button whose label reads "<name>True" or "<name>False". The
// flag it keeps is one click ahead of the look it shows: a click shows the
// state the flag holds, then flips the flag for the next click.
class SwitchButton : public qv::Behaviour {
public:
  static constexpr qv::Color OnButton = qv::Color(0, 1, 1, 0.47059f);
  static constexpr qv::Color OnBackground = qv::Color(1, 0, 0, 0.47059f);

  qv::Ref<qv::Button> button;
  qv::Ref<qv::Image> bg;
  qv::Ref<qv::Text> buttonText;
  std::string buttonName;

  // The state shown after the last change; a new button reads as on.
  bool CurrentState() const { return !nowState; }
  void SetCurrentState(bool value);

  void ChangeState();
  void OpenState();
  void CloseState();

  void Awake() override;

private:
  qv::Graphic* ButtonGraphic() const;
  void Look(const qv::Color& buttonColor, const qv::Color& background, bool on);

  bool nowState = false;
};

}  // namespace QV::GameUI::Settings
