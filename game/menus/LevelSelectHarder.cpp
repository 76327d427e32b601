/*
 * Holds one static tier value, saves it through PlayerPrefs on each change, and can write its
 * short name onto the level entries. Stepping it relies on the live LevelSelectManager for the
 * current level, and that manager's StartGameplay tests the value against the level's tiers.
 */
#include "game/menus/LevelSelectHarder.h"

#include "engine/core/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/LevelDataHelper.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/LevelShowerControl.h"

namespace QV::GameUI::LevelSelect {

using QV::Data::LevelDataHelper;
using QV::Data::NeregolLevel;

// Zero has no tier bit set, so StartGameplay finds nothing lacking until a tier is loaded or
// chosen.
NeregolLevel LevelSelectHarder::CurrentDiffs = static_cast<NeregolLevel>(0);

void LevelSelectHarder::OnStart() {
  CurrentDiffs = static_cast<NeregolLevel>(qv::PlayerPrefs::GetInt(PrefsKey, 1));
  ChangeHarder(CurrentDiffs);
}

void LevelSelectHarder::ChangeHarder(NeregolLevel levelHarder) {
  // Assigned before saving, so a failed write still leaves the choice in force for this run.
  CurrentDiffs = levelHarder;
  if (qv::IoResult r = qv::PlayerPrefs::SetInt(PrefsKey, static_cast<int>(levelHarder)); !r.ok)
    qv::Debug::LogWarning("level select: could not remember the tier filter: " + r.error);
}

void LevelSelectHarder::AddHarder() {
  LevelSelectManager* live = LevelSelectManager::Instance();
  const auto& levels = LevelSelectManager::LevelData();
  if (!live || levels.empty()) return;
  const NeregolLevel d = levels[live->NowIndex()]->levelDiffs;
  // Tiers are single bits, so a shift moves one tier up: with tiers 1, 2 and 4 the value goes 1,
  // 2, 4 and back to 1.
  if (static_cast<int>(CurrentDiffs) < static_cast<int>(LevelDataHelper::Max(d)))
    ChangeHarder(static_cast<NeregolLevel>(static_cast<int>(CurrentDiffs) << 1));
  else
    ChangeHarder(LevelDataHelper::Min(d));
}

void LevelSelectHarder::UpdateShower() {
  LevelSelectManager* live = LevelSelectManager::Instance();
  if (!live) return;
  for (const auto& e : live->LevelShowers())
    if (e) e->SetDiff(LevelDataHelper::Abbr(CurrentDiffs));
}

}  // namespace QV::GameUI::LevelSelect
