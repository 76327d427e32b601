#pragma once

#include <cstdint>

namespace QV::GameUI::Settings {

// How a settings slider turns its position into a value and a label.
enum class SliderMode : int32_t { Percent = 0, Int = 1, TwoPoints = 2, Offset = 3, DSP = 4 };

}  // namespace QV::GameUI::Settings
