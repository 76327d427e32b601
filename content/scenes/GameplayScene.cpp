// The gameplay scene: the conductor in play mode and the objects it works
// with, and the touch controller on the camera. The play screen (chart, song,
// count-in and results) joins them here.
#include "content/scenes/PlaybackStage.h"
#include "engine/core/SceneManager.h"

namespace {

const bool registered = [] {
  qv::SceneManager::Register("Scenes/GameplayScene", [] {
    qv::content::PlaybackStageOptions options;
    options.touch = true;
    options.touchMarkers = true;
    qv::content::BuildPlaybackStage(options);
  });
  return true;
}();

}  // namespace
