#pragma once
#include "engine/math/Color.h"

namespace QV::GameUI::Global {

// Every scene the game changes to, by its load name, and the two fade
// colours. A name is written here once; screens and tests use these.
class SceneTable {
public:
  static constexpr const char* EntryScene = "Scenes/EntryScene";
  static constexpr const char* MainScene = "Scenes/MainScene";
  static constexpr const char* ChapterSelectScene = "Scenes/ChapterSelectScene";
  static constexpr const char* MapScene = "Scenes/MapScene";
  static constexpr const char* LevelSelectionScene = "Scenes/LevelSelectionScene";
  static constexpr const char* GameplayScene = "Scenes/GameplayScene";
  static constexpr const char* ResultScene = "Scenes/ResultScene";
  static constexpr const char* SettingsScene = "Scenes/SettingsScene";
  static constexpr const char* OffsetScene = "Scenes/OffsetScene";
  static constexpr const char* CharaSelectScene = "Scenes/CharaSelectScene";
  static constexpr const char* CharaShowScene = "Scenes/CharaShowScene";

  // Going deeper into the menus fades through white, coming back (and into
  // or out of a play) through black.
  static constexpr qv::Color White = qv::Color(1, 1, 1, 1);
  static constexpr qv::Color Black = qv::Color(0, 0, 0, 1);

  // The fade times every change uses unless its caller says otherwise.
  static constexpr float Duration = 0.25f;
  static constexpr float UpTime = 0.5f;
  static constexpr float DownTime = 0.5f;
  // The entry screen's tap holds the main menu back longer.
  static constexpr float EntryDuration = 1.0f;
};

}  // namespace QV::GameUI::Global
