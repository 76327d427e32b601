#pragma once

namespace qv {

// Size of the drawable area in pixels, set by the run loop (and by tests).
class Screen {
public:
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
};

}  // namespace qv
