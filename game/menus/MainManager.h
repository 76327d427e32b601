#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/ChapterData.h"
#include "game/data/CharaData.h"
#include "game/menus/MonoSingleton.h"

namespace qv {
class Button;
class Image;
}  // namespace qv

namespace QV::Data {
class CharaDataObject;
class LevelDataObject;
}  // namespace QV::Data

namespace QV::Gameplay::Activity {
class ActivityDataObject;
}

namespace QV::GameUI::Main {

// The main menu: the partner character, and the ways into play, the
// characters and the settings. The very first play goes straight into the
// tutorial song.
class MainManager : public QV::Utils::Singleton::MonoSingleton<MainManager> {
public:
  qv::Ref<qv::Button> settingButton, chapterSelectButton, characterSelectButton;
  qv::Ref<qv::Image> Partner;
  QV::Data::ChapterData ChapterData;  // the tutorial chapter
  std::vector<std::shared_ptr<QV::Data::LevelDataObject>> levelDatasObjects;
  std::vector<std::shared_ptr<QV::Gameplay::Activity::ActivityDataObject>> activityDataObjects;

  static std::vector<QV::Data::CharaData> charaDatas;
  static void Init(const std::vector<std::shared_ptr<QV::Data::CharaDataObject>>& charaDataObjects);

  // The play button.
  void IntoNew();

protected:
  void OnAwake() override;
  void Update() override;

private:
  bool leaving_ = false;
};

}  // namespace QV::GameUI::Main
