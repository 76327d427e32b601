/*
 * Answers where the game's asset folders are and builds paths inside the map set folders. The
 * accessors share one set of folders held by Get.
 */
#include "game/chart/Config.h"

#include "engine/io/Application.h"
#include "engine/io/Path.h"

namespace {

struct Folders {
  std::string streamingAssets;
  std::string mapSet;
  std::string customClickClips;
};

const Folders& Get() {
  // Filled on the first call and kept until the program ends, so the application's path must be
  // ready by then, and references the accessors return stay valid.
  static const Folders folders = [] {
    Folders f;
    f.streamingAssets = qv::Application::streamingAssetsPath();
    f.mapSet = qv::Path::Combine(f.streamingAssets, "QVO");
    f.customClickClips = qv::Path::Combine(f.streamingAssets, "Audio", "ClickClip");
    return f;
  }();
  return folders;
}

}  // namespace

const std::string& Config::StreamingAssets() { return Get().streamingAssets; }
const std::string& Config::MapSet() { return Get().mapSet; }
const std::string& Config::CustomClickClips() { return Get().customClickClips; }

std::string Config::ToMapSetFolder(const std::string& name) {
  return qv::Path::Combine(MapSet(), name);
}

std::string Config::ToAbsoluteMapSetAudioPath(const std::string& mapSetFolder,
                                              const std::string& name) {
  return qv::Path::Combine(mapSetFolder, name);
}
