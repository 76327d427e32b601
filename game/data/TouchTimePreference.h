#pragma once

#include "engine/io/IoResult.h"

namespace QV::Global {

// Whether a tap is judged at the moment the finger landed or at the chart
// time of the frame that read it. Kept as a preference of its own, beside
// the settings record rather than in it, so settings files written before
// the choice existed (and readers of them) stay exactly as they are.
class TouchTimePreference {
public:
  static constexpr const char* Key = "JudgeAtTouchTime";
  // The touch's own moment unless the player chose the frame's.
  static bool Load();
  static qv::IoResult Store(bool judgeAtTouchTime);
};

}  // namespace QV::Global
