#pragma once
#include <string>

// Where chart sets and the player's own hit sounds live. The folders are
// worked out on first use, after the app has settled its data folder.
class Config {
public:
  // The user's streaming-assets folder (seeded from the install on first start).
  static const std::string& StreamingAssets();
  // Folder of chart sets.
  static const std::string& MapSet();
  // Folder of the player's own hit sounds.
  static const std::string& CustomClickClips();

  static std::string ToMapSetFolder(const std::string& name);
  static std::string ToAbsoluteMapSetAudioPath(const std::string& mapSetFolder,
                                               const std::string& name);
};
