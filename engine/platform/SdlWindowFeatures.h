#pragma once

union SDL_Event;
struct SDL_Window;

namespace qv {

// Window behaviour a desktop player expects on top of the run loop's own:
// F11 toggles borderless full screen, and the display can be kept awake while
// a chart plays. The run loop passes every event through HandleEvent first.
class SdlWindowFeatures {
public:
  // True when the event was the window's own business (F11) and should not
  // reach the game as a key press.
  static bool HandleEvent(SDL_Window* window, const SDL_Event& event);
  static void ToggleFullscreen(SDL_Window* window);
  static bool isFullscreen(SDL_Window* window);
  // Keeps the display from sleeping (or lets it sleep again). Recorded even
  // before SDL video starts, and applied by Apply() once it has.
  static void SetNeverSleep(bool neverSleep);
  static bool neverSleep();
  static void Apply();
};

}  // namespace qv
