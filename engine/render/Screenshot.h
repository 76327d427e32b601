#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Reads back what was drawn, for --screenshot and for pixel tests.
class Screenshot {
public:
  // Writes the window's back buffer (framebuffer 0) as a PNG. The file is
  // written beside the target and renamed into place, so an interrupted run
  // never leaves half a picture. Returns false (and logs why) on failure.
  static bool ReadBackBuffer(const std::string& path);
  // RGBA pixels of the bound framebuffer, top row first.
  static std::vector<std::uint8_t> ReadPixels(int width, int height);
  // For `--frames N --screenshot FILE`: after the N-th frame from now has
  // drawn (before it is shown), writes the back buffer to `path` and asks the
  // application to quit. `succeeded()` then tells whether the file was written.
  static void ScheduleCapture(int frames, std::string path);
  static bool captureDone();
  static bool succeeded();
  static bool WritePng(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& rgbaTopFirst);
};

}  // namespace qv
