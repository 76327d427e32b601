// The gameplay scene: the conductor in play mode and the objects it works
// with, the touch controller on the camera, and the play screen around them
// (heads-up display, pause, rating board, banners and the ripple).
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/PlayScreen.h"
#include "content/scenes/PlaybackStage.h"
#include "content/scenes/RunRecords.h"
#include "engine/core/SceneManager.h"
#include "game/menus/SceneTable.h"

namespace {

const bool registered = [] {
  qv::SceneManager::Register(QV::GameUI::Global::SceneTable::GameplayScene, [] {
    qv::content::PersistentObjects::Ensure();
    qv::content::RunRecords::EnsureStore();  // a play that starts here still stores its best
    qv::content::PlaybackStageOptions options;
    options.touch = true;
    qv::content::PlaybackStage stage = qv::content::BuildPlaybackStage(options);
    qv::content::BuildPlayScreen(stage);
  });
  return true;
}();

}  // namespace
