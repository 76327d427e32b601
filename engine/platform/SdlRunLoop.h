#pragma once

#include <string>

#include "engine/platform/RunLoop.h"

struct SDL_Window;

namespace qv {

// A window with an OpenGL 3.3 core context, cleared every frame, events fed
// to Input, frames paced to Application::targetFrameRate(). Closing the
// window quits. Works with SDL_VIDEODRIVER=offscreen for headless machines.
class SdlRunLoop : public RunLoop {
public:
  struct Options {
    std::string title = "Quill Verse";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = false;  // pacing is ours; vsync on top would halve odd rates
  };

  SdlRunLoop();
  explicit SdlRunLoop(Options options);
  ~SdlRunLoop() override;
  SdlRunLoop(const SdlRunLoop&) = delete;
  SdlRunLoop& operator=(const SdlRunLoop&) = delete;

  // Creates the window and context; false with the reason in the log and in error().
  bool Open();
  bool isOpen() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Window* window() const { return window_; }

  // Opens on first use; false at once if the window cannot be made.
  bool RunFrame() override;

private:
  void Close();
  void UpdateScreenSize();
  void Leave();  // a close or quit request
  void Pace();

  Options options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool quit_ = false;
  bool sdlStarted_ = false;
  std::string error_;
  double lastFrameStart_ = 0.0;
  double nextDeadline_ = 0.0;
  bool first_ = true;
};

}  // namespace qv
