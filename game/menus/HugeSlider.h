#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/SliderMode.h"

namespace QV::GameUI::Settings {

// A settings slider: the widget underneath only knows a position from 0 to 1;
// this maps it onto a range the player thinks in (percent, milliseconds,
// buffer sizes) and keeps a label beside it in step.
class HugeSlider : public qv::Behaviour {
public:
  qv::Ref<qv::Slider> target;
  qv::Ref<qv::Text> numberText;
  SliderMode sliderMode = SliderMode::Percent;
  // The value at position 0 (x) and at position 1 (y). In DSP mode the ends
  // are powers of two above 32: 1 means 64 samples, 6 means 2048.
  qv::Vector2 valueRange = qv::Vector2(0, 1);

  float CurrentValue() const;
  // Puts the slider where the value sits, clamped to the ends; the slider
  // tells its listeners when that moves it.
  void SetCurrentValue(float value);

  void ChangeText();
  // The label for a value in this slider's mode.
  std::string Label(float value) const;
  void AddSlideListener(qv::Callback<float> act);

  void Awake() override;

private:
  void OnSlide(float position);
};

}  // namespace QV::GameUI::Settings
