#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/data/ChapterData.h"
#include "game/data/LevelDataObject.h"
#include "game/data/StoreJson.h"

namespace QV::Data {

// The authored form of a chapter: its texts, picture and level assets.
class ChapterDataObject {
public:
  std::string identifier;
  std::string illustration;  // resource path
  std::string chapterName;
  std::string chapterTitle;  // shown as the chapter's description
  std::vector<std::shared_ptr<LevelDataObject>> levelDataObjects;

  // A new record each time, sharing the level records.
  ChapterData CurrentData() const;

  // Reads a chapter file: the chapter's members and its "levels" array.
  static std::shared_ptr<ChapterDataObject> FromJson(const StoreJson& json, std::string* error);
};

}  // namespace QV::Data
