#pragma once

#include <string>

struct SDL_Window;

namespace qv {

// A hidden window with a GL 3.3 core context. Tests and the screenshot tool use
// it with SDL_VIDEODRIVER=offscreen so rendering is real but needs no display.
class OffscreenContext {
public:
  OffscreenContext(int width, int height);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Window* window() const { return window_; }

private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_, height_;
  std::string error_;
};

}  // namespace qv
