#include "game/data/LevelData.h"

#include <iostream>

namespace QV::Data {

std::string LevelData::GetPath() const {
  std::string path = "Chart/" + chapterID + "/" + songName + "/" + std::string(NeregolLevelName(TargetDiff));
  std::cerr << path << "\n";
  return path;
}

}  // namespace QV::Data
