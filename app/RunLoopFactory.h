#pragma once
#include <memory>
#include <string>

#include "engine/platform/RunLoop.h"

namespace qv {
class ScriptedInput;
}

namespace qv::app {

struct RunLoopOptions {
  // No window and no sound card: a virtual clock at `fps` frames a second
  // drives the frames and the mixer.
  bool headless = false;
  int fps = 60;
  // A real window that nobody needs to see (a screenshot run): SDL's
  // offscreen driver, unless the caller chose a video driver.
  bool offscreen = false;
  // The window's size in pixels.
  int width = 1280, height = 720;
  // Headless only: input played on the virtual clock (not owned; must outlive the loop).
  ScriptedInput* input = nullptr;
};

// The run loop for the game and for every subcommand that runs frames, set
// up the one way: the null audio device for headless runs, a window with the
// renderer installed otherwise. None, with the reason in *error, when no
// window can be opened.
std::unique_ptr<RunLoop> MakeRunLoop(const RunLoopOptions& options, std::string* error);

}  // namespace qv::app
