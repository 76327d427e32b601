// The gameplay scene: the conductor in play mode and the objects it works
// with, and the touch controller on the camera, added after the conductor so
// a touch is judged against the chart time of its own frame. The play screen
// (chart, song, count-in and results) joins them here.
#include "content/scenes/PlaybackStage.h"
#include "engine/core/SceneManager.h"
#include "game/judgement/TouchController.h"

namespace {

const bool registered = [] {
  qv::SceneManager::Register("Scenes/GameplayScene", [] {
    qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(true);
    stage.camera->gameObject().AddComponent<Message::TouchController>();
  });
  return true;
}();

}  // namespace
