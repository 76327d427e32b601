/*
 * Turns a parsed chapter file into a chapter object, and that object into the record the menus
 * use. Loading is all or nothing: the texts are read first, then each level is built with the
 * chapter's identifier, and any failure returns null with a reason that names the chapter once its
 * identifier is known.
 */
#include "game/data/ChapterDataObject.h"

#include <set>

#include "game/data/CatalogueJson.h"

namespace QV::Data {

ChapterData ChapterDataObject::CurrentData() const {
  return ChapterData(identifier, illustration, chapterName, chapterTitle, levelDataObjects);
}

std::shared_ptr<ChapterDataObject> ChapterDataObject::FromJson(const StoreJson& json,
                                                               std::string* error) {
  using J = CatalogueJson;
  if (!json.is_object()) {
    J::Fail(error, "a chapter file must hold one JSON object");
    return nullptr;
  }
  auto chapter = std::make_shared<ChapterDataObject>();
  std::string why;
  // The chain stops at the first failure, so why holds that member's message.
  if (!(J::String(json, "identifier", chapter->identifier, true, &why) &&
        J::String(json, "illustration", chapter->illustration, false, &why) &&
        J::String(json, "chapterName", chapter->chapterName, false, &why) &&
        J::String(json, "chapterTitle", chapter->chapterTitle, false, &why))) {
    J::Fail(error, "chapter: " + why);
    return nullptr;
  }
  // A required string may still be "", which the reader accepts, so emptiness needs its own test.
  if (chapter->identifier.empty()) {
    J::Fail(error, "chapter: identifier is empty");
    return nullptr;
  }
  auto levels = json.find("levels");
  // A chapter without a levels member is valid and simply has no levels.
  if (levels == json.end()) return chapter;
  if (!levels->is_array()) {
    J::Fail(error, "chapter \"" + chapter->identifier + "\": levels must be an array");
    return nullptr;
  }
  // Song names key the player's records, so two levels of one name would
  // share (and overwrite) each other's bests.
  std::set<std::string> names;
  for (const auto& entry : *levels) {
    auto level = LevelDataObject::FromJson(entry, chapter->identifier, &why);
    if (!level) {
      J::Fail(error, "chapter \"" + chapter->identifier + "\": " + why);
      return nullptr;
    }
    // The insert reports false when the name is already in the set. The set lives for one call, so
    // only names within this chapter are compared.
    if (!names.insert(level->CurrentData()->songName).second) {
      J::Fail(error, "chapter \"" + chapter->identifier + "\": two levels are named \"" +
                         level->CurrentData()->songName + "\"");
      return nullptr;
    }
    chapter->levelDataObjects.push_back(std::move(level));
  }
  return chapter;
}

}  // namespace QV::Data
