#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/ChapterData.h"
#include "game/menus/MonoSingleton.h"

namespace qv {
class Button;
}

namespace QV::Data {
class ChapterDataObject;
class LevelDataObject;
}  // namespace QV::Data

namespace QV::GameUI::Map {

// One chapter told as two routes; each route opens the level select with its
// own songs under the map chapter's name.
class MapManager : public QV::Utils::Singleton::MonoSingleton<MapManager> {
public:
  qv::Ref<qv::Button> firstRouteButton, secondRouteButton, backButton, settingButton;
  std::vector<std::shared_ptr<QV::Data::LevelDataObject>> firstRouteLevels, secondRouteLevels;
  std::vector<std::shared_ptr<QV::Data::ChapterDataObject>> schapterDataObjects;

  QV::Data::ChapterData _chapterData, firstRoute, secondRoute;

  void IntoFirstRoute();
  void IntoSecondRoute();

protected:
  void OnAwake() override;
  void Update() override;
};

}  // namespace QV::GameUI::Map
