/*
 * Builds a chapter record by gathering the current record of each level asset.
 */
#include "game/data/ChapterData.h"

#include "game/data/LevelDataObject.h"

namespace QV::Data {

ChapterData::ChapterData(std::string id, std::string illustration, std::string name,
                         std::string title,
                         const std::vector<std::shared_ptr<LevelDataObject>>& levels)
    : identifier(std::move(id)),
      illustrationID(std::move(illustration)),
      chapterName(std::move(name)),
      chapterIntroduction(std::move(title)) {
  levelData.reserve(levels.size());
  for (const auto& level : levels) {
    // Null levels are dropped, so later records move up and positions can differ from the asset
    // list.
    if (!level) continue;
    std::shared_ptr<LevelData> record = level->CurrentData();
    // This writes into the shared record itself, so its other holders see the path too.
    record->PathFather = level->PathFather();
    levelData.push_back(std::move(record));
  }
}

}  // namespace QV::Data
