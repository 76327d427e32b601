#pragma once

#include <string>
#include <vector>

#include "engine/io/IoResult.h"

namespace qv {

enum class RuntimePlatform {
  LinuxPlayer,
  WindowsPlayer,
  OSXPlayer,
  Android,
  IPhonePlayer,
  WebGLPlayer
};

// App folders and facts. Init decides the folders once at start; until then
// every folder getter reports the per-user defaults.
class Application {
public:
  // Reads "--data-dir DIR" (or "--data-dir=DIR"), creates the data folder,
  // seeds StreamingAssets on first start and opens the log file there.
  // Other arguments are left for the caller.
  static IoResult Init(const std::vector<std::string>& args);
  // Prepare: all of the above. Decide: only which folders are used, for
  // commands that read the player's files and must leave them untouched.
  enum class Folders { Prepare, Decide };
  static IoResult Init(const std::vector<std::string>& args, Folders folders);

  // The install tree's assets folder (read only): QV_ASSETS_DIR from the
  // environment, else the one compiled in.
  static std::string dataPath();
  // Per-user writable folder: --data-dir, else $XDG_DATA_HOME/quill-verse,
  // else ~/.local/share/quill-verse.
  static std::string persistentDataPath();
  static std::string streamingAssetsPath();
  // Where the stored preferences live: under --data-dir when given (so test
  // runs never touch the real home), else $XDG_CONFIG_HOME/quill-verse.
  static std::string configPath();

  static std::string version();
  // "Linux" on desktop.
  static std::string platform();
  static RuntimePlatform runtimePlatform();
  static bool isMobilePlatform();

  // Frames per second the SDL loop paces to; 0 or less means no pacing.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  static void Quit();
  static bool IsQuitRequested();
};

}  // namespace qv
