// The gameplay scene's playback: the conductor in play mode and the objects
// it works with. The play screen (chart, song, count-in, touch and results)
// joins them here.
#include "content/scenes/PlaybackStage.h"
#include "engine/core/SceneManager.h"

namespace {

const bool registered = [] {
  qv::SceneManager::Register("Scenes/GameplayScene", [] { qv::content::BuildPlaybackStage(true); });
  return true;
}();

}  // namespace
