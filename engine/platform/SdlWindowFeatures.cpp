/*
 * Toggles borderless full screen on F11 and keeps the display awake on request. HandleEvent turns
 * a key press into ToggleFullscreen, while SetNeverSleep stores a process-wide flag and hands it
 * to Apply. Apply does nothing before SDL video starts, so a flag set early takes effect only when
 * Apply is called again afterwards.
 */
#include "engine/platform/SdlWindowFeatures.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"

namespace qv {
namespace {
bool keepAwake = false;
}

bool SdlWindowFeatures::isFullscreen(SDL_Window* window) {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindowFeatures::ToggleFullscreen(SDL_Window* window) {
  if (!window) return;
  if (SDL_SetWindowFullscreen(window, isFullscreen(window) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) !=
      0) {
    Debug::LogWarning(std::string("Full screen could not be toggled: ") + SDL_GetError());
    return;
  }
  // The size-changed event follows, but the frame drawn before it arrives
  // should already use the new size.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  // A zero size leaves the previous resolution in place.
  if (w > 0 && h > 0) Screen::SetResolution(w, h);
}

bool SdlWindowFeatures::HandleEvent(SDL_Window* window, const SDL_Event& e) {
  // Key repeats are ignored, or holding F11 would flip the mode back and forth.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
    ToggleFullscreen(window);
    return true;
  }
  return false;
}

void SdlWindowFeatures::SetNeverSleep(bool neverSleep) {
  keepAwake = neverSleep;
  Apply();
}

bool SdlWindowFeatures::neverSleep() { return keepAwake; }

void SdlWindowFeatures::Apply() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (keepAwake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace qv
