/*
 * Fills one level-select entry from a LevelData. Init writes the texts and pictures, picks the
 * tier to show, and passes that tier on through SetDiff, SetDiffNum and SetChartArtist, so label,
 * number and designer belong to the same tier. A widget that is not set is skipped.
 */
#include "game/menus/LevelShowerControl.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalSettings.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataHelper.h"

namespace QV::GameUI::LevelSelect {

using QV::Data::LevelDataHelper;
using QV::Data::NeregolLevel;

// Floor splits off the fraction, and 0.5 itself already counts as upper half: 12.4 gives "12",
// 12.5 gives "12+".
std::string LevelShowerControl::DiffNumText(double num) {
  const double whole = std::floor(num);
  std::string text = std::to_string(static_cast<long long>(whole));
  if (num - whole >= 0.5) text += "+";
  return text;
}

void LevelShowerControl::Init(QV::Data::LevelData& levelData) {
  if (songName) songName->SetText(levelData.songName);
  if (songArt) songArt->SetText(levelData.songArtist);
  if (illusArt) illusArt->SetText("曲绘：" + levelData.illusArtist);
  // Only the references are handed over; no score is written here.
  BestScore = score;
  ScoreMark = scoreMark;
  if (illustration) illustration->SetSprite(levelData.GetSelectIll());
  if (backGround) backGround->SetSprite(levelData.GetIllustration());

  // A remembered tier above the level's range shows its highest tier here.
  const NeregolLevel h = QV::Global::GlobalSettings::CurrentSettings().HistoryDiff();
  const NeregolLevel d = levelData.levelDiffs;
  // The mirror case holds too: a remembered tier below the range becomes the level's lowest.
  NeregolLevel t = h;
  if (static_cast<int>(h) > static_cast<int>(LevelDataHelper::Max(d)))
    t = LevelDataHelper::Max(d);
  else if (static_cast<int>(h) < static_cast<int>(LevelDataHelper::Min(d)))
    t = LevelDataHelper::Min(d);
  SetDiff(LevelDataHelper::Abbr(t));
  const int index = LevelDataHelper::Index(t);
  SetDiffNum(levelData.levelDifficulty[index]);
  SetChartArtist(index, levelData);
}

void LevelShowerControl::SetDiff(const std::string& text) {
  if (diff) diff->SetText(text);
}

void LevelShowerControl::SetDiffNum(double num) {
  if (diffNum) diffNum->SetText(DiffNumText(num));
}

// An index outside the list leaves the text as it was.
void LevelShowerControl::SetChartArtist(int index, const QV::Data::LevelData& levelData) {
  if (!chartArt || index < 0 || index >= static_cast<int>(levelData.chartArtist.size())) return;
  chartArt->SetText("谱师：" + levelData.chartArtist[index]);
}

}  // namespace QV::GameUI::LevelSelect
