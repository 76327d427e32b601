#pragma once

namespace qv {

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

// What the game asks of the display. Full screen applies to the game window
// (and F11 toggles it while the game runs); orientations and never-sleep are
// recorded and handed to the platform where it has them (desktop windows are
// landscape whatever is allowed).
class DisplaySettings {
public:
  static bool fullScreen();
  // False when there is no window or the platform refused.
  static bool SetFullScreen(bool fullScreen);
  static void ToggleFullScreen() { SetFullScreen(!fullScreen()); }

  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  // Which orientations automatic rotation may choose.
  static bool autorotateToLandscapeLeft();
  static bool autorotateToLandscapeRight();
  static bool autorotateToPortrait();
  static bool autorotateToPortraitUpsideDown();
  static void SetAutorotate(bool landscapeLeft, bool landscapeRight, bool portrait,
                            bool portraitUpsideDown);

  // Keeps the display awake while true.
  static bool neverSleep();
  static void SetNeverSleep(bool neverSleep);

  // Hooks F11 into the frame; the renderer calls this when it installs itself.
  static void Install();
};

}  // namespace qv
