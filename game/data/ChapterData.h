#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/data/LevelData.h"

namespace QV::Data {

class LevelDataObject;

// One chapter as the menus see it. A new record on every conversion, holding
// the shared level records of its levels in asset order.
class ChapterData {
public:
  // The identifier of a placeholder chapter, during which pausing is disabled.
  static constexpr const char* PlaceholderIdentifier = "NULL";

  ChapterData() = default;
  ChapterData(std::string identifier, std::string illustration, std::string name, std::string title,
              const std::vector<std::shared_ptr<LevelDataObject>>& levels);

  std::string identifier;
  std::string illustrationID;  // resource path of the chapter picture
  std::string chapterName;
  std::string chapterIntroduction;
  std::vector<std::shared_ptr<LevelData>> levelData;
};

}  // namespace QV::Data
