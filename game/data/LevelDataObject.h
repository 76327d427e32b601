#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/data/LevelData.h"
#include "game/data/StoreJson.h"

namespace QV::Data {

// The authored form of a level. It owns the level's one shared record.
class LevelDataObject {
public:
  LevelDataObject(LevelData data, std::string pathFather);

  // The asset's own record (not a copy), with PathFather refreshed.
  std::shared_ptr<LevelData> CurrentData();
  const std::string& PathFather() const { return pathFather_; }

  // Reads one level entry of a chapter file. `chapterIdentifier` fills
  // chapterID and pathFather when the entry leaves them out. On bad input the
  // error names the member.
  static std::shared_ptr<LevelDataObject> FromJson(const StoreJson& json,
                                                   const std::string& chapterIdentifier,
                                                   std::string* error);

private:
  std::shared_ptr<LevelData> levelData_;
  std::string pathFather_;
};

}  // namespace QV::Data
