// The chart editor's scene: the conductor in editing mode and the loader
// that puts the chart handed over by the chart picker into it.
#include "content/scenes/PlaybackStage.h"
#include "engine/core/SceneManager.h"
#include "game/playback/MapLoadSO.h"
#include "game/playback/QvoController.h"

namespace {

const bool registered = [] {
  qv::SceneManager::Register("Scenes/EditorScene", [] {
    qv::content::PlaybackStageOptions options;
    options.realPlayer = false;
    qv::content::BuildPlaybackStage(options);
    auto* loader = qv::GameObject::Create("QvoController")->AddComponent<Data::QvoController>();
    loader->mapLoadSO = Data::MapLoadSO::Shared();
  });
  return true;
}();

}  // namespace
