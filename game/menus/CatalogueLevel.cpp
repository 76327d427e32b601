/*
 * Turns a typed level name into a started game. The chapter is looked up in the catalogue and,
 * failing that, compared with the tutorial; then its levels are searched for the song. The first
 * refusal ends the call with its reason, and the level's tier is set only after the checks have
 * passed.
 */
#include "game/menus/CatalogueLevel.h"

#include <memory>

#include "game/data/Catalogue.h"
#include "game/data/NeregolLevel.h"
#include "game/menus/ChartSelectManager.h"

namespace QV::Gameplay::Managers {

bool CatalogueLevel::HandOver(const std::string& name, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // Song names may hold slashes of their own; the chapter and the tier cannot.
  const size_t first = name.find('/'), last = name.rfind('/');
  // With a single slash both searches find the same position, so a name of two parts is refused
  // here too.
  if (first == std::string::npos || first == last)
    return fail("a level is named CHAPTER/SONG/TIER, not '" + name + "'");
  const std::string chapterId = name.substr(0, first);
  // The text between the outer slashes: "A/b/c/Twist" gives the song "b/c".
  const std::string song = name.substr(first + 1, last - first - 1);
  const std::string tierName = name.substr(last + 1);

  std::shared_ptr<QV::Data::ChapterDataObject> chapter =
      QV::Data::Catalogue::FindChapter(chapterId);
  if (!chapter) {
    auto tutorial = QV::Data::Catalogue::Tutorial();
    if (tutorial && tutorial->identifier == chapterId) chapter = tutorial;
  }
  if (!chapter) return fail("no chapter '" + chapterId + "' in the catalogue");
  std::optional<QV::Data::NeregolLevel> tier = QV::Data::ParseNeregolLevel(tierName);
  // Comparing the parsed tier's name with the input refuses any other spelling the parser might
  // accept.
  if (!tier || QV::Data::NeregolLevelName(*tier) != tierName)
    return fail("no tier '" + tierName + "' (Reality, Illusion, Twist, Ruin or Neregol)");
  QV::Data::ChapterData data = chapter->CurrentData();
  for (const std::shared_ptr<QV::Data::LevelData>& level : data.levelData) {
    if (!level || level->songName != song) continue;
    if (!QV::Data::HasTier(level->levelDiffs, *tier))
      return fail("'" + song + "' has no " + tierName + " chart");
    level->TargetDiff = *tier;
    ChartSelectManager::StartGame(level, std::move(data));
    return true;
  }
  return fail("no song '" + song + "' in chapter '" + chapterId + "'");
}

}  // namespace QV::Gameplay::Managers
