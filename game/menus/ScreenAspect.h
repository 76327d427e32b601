#pragma once

namespace QV::GameUI::Global {

// The screen's shape against the 4:3 pad screen the layouts were drawn for.
class ScreenAspect {
public:
  static constexpr float Pad = 4.0f / 3.0f;  // 1.3333334 as a float
  // Width over height of the screen now (4:3 when the size is unknown).
  static float Current();
  // Current() over Pad: 1 on a pad, 1.333 on a 16:9 phone.
  static float Ratio() { return Current() / Pad; }
};

}  // namespace QV::GameUI::Global
