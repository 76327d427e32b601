#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace qv {
class Image;
class Text;
}  // namespace qv

namespace QV::Data {
class LevelData;
}

namespace QV::GameUI::LevelSelect {

// One song of the level select: its pictures and credits, the tier shown with
// its difficulty number and chart designer, and the player's best.
class LevelShowerControl : public qv::Behaviour {
public:
  qv::Ref<qv::Image> illustration;
  qv::Ref<qv::Text> songName, songArt, diff, chartArt, illusArt, diffNum, score;
  qv::Ref<qv::Image> backGround;
  qv::Ref<qv::Image> scoreMark;

  // Where the best score and its mark are shown; set once the entry is filled.
  qv::Ref<qv::Text> BestScore;
  qv::Ref<qv::Image> ScoreMark;

  void Init(QV::Data::LevelData& levelData);
  void SetDiff(const std::string& text);
  // A whole number, with "+" for the upper half of it (12.7 reads "12+").
  void SetDiffNum(double num);
  void SetChartArtist(int index, const QV::Data::LevelData& levelData);

  static std::string DiffNumText(double num);
};

}  // namespace QV::GameUI::LevelSelect
