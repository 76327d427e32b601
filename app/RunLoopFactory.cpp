#include "app/RunLoopFactory.h"

#include <cstdlib>

#include "engine/audio/AudioSettings.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/platform/SdlRunLoop.h"
#include "engine/render/Renderer.h"

namespace qv::app {

std::unique_ptr<RunLoop> MakeRunLoop(const RunLoopOptions& options, std::string* error) {
  if (options.headless) {
    // The headless clock drives the mixer itself; a sound card would run on its own time.
    AudioSettings::UseNullDevice(true);
    auto headless = std::make_unique<HeadlessRunLoop>(1.0 / options.fps);
    headless->SetScriptedInput(options.input);
    return headless;
  }
  // An explicit SDL_VIDEODRIVER from the caller wins.
  if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlRunLoop::Options window;
  window.width = options.width;
  window.height = options.height;
  auto sdl = std::make_unique<SdlRunLoop>(window);
  if (!sdl->Open()) {
    if (error) *error = "cannot open a window: " + sdl->error();
    return nullptr;
  }
  Renderer::EnsureInstalled();
  return sdl;
}

}  // namespace qv::app
