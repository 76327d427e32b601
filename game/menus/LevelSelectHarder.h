#pragma once
#include "game/data/NeregolLevel.h"
#include "game/menus/MonoSingleton.h"

namespace QV::GameUI::LevelSelect {

// A remembered tier filter: while it holds a tier the shown level does not
// offer, the start button stays shut. No screen binds it yet, so it holds 0
// and gates nothing.
class LevelSelectHarder : public QV::Utils::Singleton::MonoSingleton<LevelSelectHarder> {
public:
  static constexpr const char* PrefsKey = "LevelSelect_LastHarder";
  static QV::Data::NeregolLevel CurrentDiffs;

  static void OnStart();
  static void AddHarder();
  static void UpdateShower();

private:
  static void ChangeHarder(QV::Data::NeregolLevel levelHarder);
};

}  // namespace QV::GameUI::LevelSelect
