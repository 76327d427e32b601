/*
 * Checks one level entry of a chapter file and turns it into an object that owns the level's
 * shared record. FromJson gathers the values in a local record, refuses the entry at the first
 * fault, and builds the object only after the last check, so a caller gets a complete level or
 * null. CurrentData then hands out that same record each time.
 */
#include "game/data/LevelDataObject.h"

#include "game/data/CatalogueJson.h"
#include "game/data/LevelDataHelper.h"

namespace QV::Data {

LevelDataObject::LevelDataObject(LevelData data, std::string pathFather)
    : levelData_(std::make_shared<LevelData>(std::move(data))),
      pathFather_(std::move(pathFather)) {}

std::shared_ptr<LevelData> LevelDataObject::CurrentData() {
  // Written on each call because the record is shared and its PathFather is a public field that a
  // holder can change.
  levelData_->PathFather = pathFather_;
  return levelData_;
}

std::shared_ptr<LevelDataObject> LevelDataObject::FromJson(const StoreJson& json,
                                                           const std::string& chapterIdentifier,
                                                           std::string* error) {
  using J = CatalogueJson;
  if (!json.is_object()) {
    J::Fail(error, "a level must be an object");
    return nullptr;
  }
  LevelData d;
  // Set before the members are read, so a chapterID in the entry can take its place.
  d.chapterID = chapterIdentifier;
  std::string pathFather;
  std::vector<std::string> artists;
  std::vector<float> difficulty;
  std::vector<float> preview;
  std::string why;
  // The chain stops at the first member that fails; songName comes first, so an error in a later
  // one can name the level.
  const bool ok = J::String(json, "songName", d.songName, true, &why) &&
                  J::String(json, "chapterID", d.chapterID, false, &why) &&
                  J::String(json, "songID", d.songID, false, &why) &&
                  J::String(json, "songArtist", d.songArtist, false, &why) &&
                  J::String(json, "illusArtist", d.illusArtist, false, &why) &&
                  J::Strings(json, "chartArtist", artists, 5, &why) &&
                  J::Floats(json, "previewTime", preview, 2, &why) &&
                  J::Floats(json, "levelDifficulty", difficulty, 5, &why) &&
                  J::Tiers(json, "levelDiffs", d.levelDiffs, &why) &&
                  J::String(json, "Illustration", d.IllustrationPath, false, &why) &&
                  J::String(json, "selectIll", d.selectIllPath, false, &why) &&
                  J::String(json, "MusicClip", d.MusicClipPath, false, &why) &&
                  J::String(json, "pathFather", pathFather, true, &why);
  const std::string name =
      d.songName.empty() ? std::string("a level") : "level \"" + d.songName + "\"";
  if (!ok) {
    J::Fail(error, name + ": " + why);
    return nullptr;
  }
  if (d.songName.empty()) {
    J::Fail(error, "a level has an empty songName");
    return nullptr;
  }
  if (!preview.empty() && preview.size() != 2) {
    J::Fail(error, name + ": previewTime must be [start, end] in seconds");
    return nullptr;
  }
  if (preview.size() == 2) d.previewTime = {preview[0], preview[1]};
  // The menus index these by tier, so every offered tier needs its entry.
  for (NeregolLevel tier : kAllTiers) {
    if (!HasTier(d.levelDiffs, tier)) continue;
    const size_t i = static_cast<size_t>(LevelDataHelper::Index(tier));
    // The lists may be shorter than five: a level offering 5 (Reality and Twist) needs index 2, so
    // at least three entries in each.
    if (i >= difficulty.size() || i >= artists.size()) {
      J::Fail(error, name + ": offers " + std::string(NeregolLevelName(tier)) +
                         " but levelDifficulty or chartArtist has no entry for it");
      return nullptr;
    }
  }
  // chartArtist and levelDifficulty hold five entries, and those past the end of a shorter list
  // keep their empty or 0 defaults.
  for (size_t i = 0; i < artists.size(); ++i) d.chartArtist[i] = artists[i];
  for (size_t i = 0; i < difficulty.size(); ++i) d.levelDifficulty[i] = difficulty[i];
  // Until a menu picks one, point at a tier the level really offers.
  d.usingLevelDiffs = LevelDataHelper::Min(d.levelDiffs);
  d.TargetDiff = d.usingLevelDiffs;
  return std::make_shared<LevelDataObject>(std::move(d), std::move(pathFather));
}

}  // namespace QV::Data
