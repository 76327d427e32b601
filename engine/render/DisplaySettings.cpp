/*
 * Holds the game's display wishes in one shared State and passes them to SDL. The orientation
 * setters store their values and rebuild the whole hint string through ApplyOrientations. Full
 * screen is not stored but read from the flags of the window whose GL context is current. Install
 * adds a start-of-frame hook that toggles full screen on F11.
 */
#include "engine/render/DisplaySettings.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace qv {
namespace {

struct State {
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool left = true, right = true, portrait = false, upsideDown = false;
  bool neverSleep = false;
  bool installed = false;
};

// Created on first use, so static initialisers elsewhere may call the setters in whatever order
// they run.
State& S() {
  static State s;
  return s;
}

void ApplyOrientations() {
  const State& s = S();
  std::string hint;
  // Joins the names with single spaces: under AutoRotation the default flags give "LandscapeLeft
  // LandscapeRight".
  auto add = [&](bool on, const char* name) {
    if (!on) return;
    if (!hint.empty()) hint += ' ';
    hint += name;
  };
  if (s.orientation == ScreenOrientation::AutoRotation) {
    add(s.left, "LandscapeLeft");
    add(s.right, "LandscapeRight");
    add(s.portrait, "Portrait");
    add(s.upsideDown, "PortraitUpsideDown");
  } else {
    // Indexed by the enum value, so the order must match ScreenOrientation: LandscapeLeft is 2 and
    // picks the third name. AutoRotation, 4, would run past the end and is handled above.
    static const char* names[] = {"Portrait", "PortraitUpsideDown", "LandscapeLeft",
                                  "LandscapeRight"};
    add(true, names[static_cast<int>(s.orientation)]);
  }
  // Only phones and tablets read this; on the desktop it is a record.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, hint.c_str());
}

}  // namespace

bool DisplaySettings::fullScreen() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  return window && (SDL_GetWindowFlags(window) &
                    (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool DisplaySettings::SetFullScreen(bool on) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return false;
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("Full screen could not be ") + (on ? "entered: " : "left: ") +
                      SDL_GetError());
    return false;
  }
  // The size-changed event comes later; draw the next frame at the new size already.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  // A size of zero is ignored, which keeps the last valid resolution.
  if (w > 0 && h > 0) Screen::SetResolution(w, h);
  return true;
}

ScreenOrientation DisplaySettings::orientation() { return S().orientation; }
void DisplaySettings::SetOrientation(ScreenOrientation orientation) {
  S().orientation = orientation;
  ApplyOrientations();
}

bool DisplaySettings::autorotateToLandscapeLeft() { return S().left; }
bool DisplaySettings::autorotateToLandscapeRight() { return S().right; }
bool DisplaySettings::autorotateToPortrait() { return S().portrait; }
bool DisplaySettings::autorotateToPortraitUpsideDown() { return S().upsideDown; }
void DisplaySettings::SetAutorotate(bool landscapeLeft, bool landscapeRight, bool portrait,
                                    bool portraitUpsideDown) {
  State& s = S();
  s.left = landscapeLeft;
  s.right = landscapeRight;
  s.portrait = portrait;
  s.upsideDown = portraitUpsideDown;
  ApplyOrientations();
}

bool DisplaySettings::neverSleep() { return S().neverSleep; }
void DisplaySettings::SetNeverSleep(bool neverSleep) {
  S().neverSleep = neverSleep;
  // The screen saver calls need SDL's video subsystem; until that runs only the flag is recorded.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (neverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void DisplaySettings::Install() {
  State& s = S();
  // A second hook would toggle twice in one frame and cancel the key press.
  if (s.installed) return;
  s.installed = true;
  // Input for the frame is complete by BeginFrame, so the key press is seen
  // the frame it happens.
  FrameHooks::Add(FramePhase::BeginFrame, [] {
    if (Input::GetKeyDown(KeyCode::F11) && SDL_GL_GetCurrentWindow()) ToggleFullScreen();
  });
}

}  // namespace qv
