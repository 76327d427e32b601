/*
 * Builds a level's chart path from its chapter, name and chosen tier, and fetches its song and
 * pictures by resource path; the song is cached in the record, while pictures are requested from
 * CatalogueAssets on each call.
 */
#include "game/data/LevelData.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "game/data/CatalogueAssets.h"

namespace QV::Data {

LevelData::ClipLoader LevelData::SongClipLoader = [](const std::string& path) {
  return qv::Resources::Load<qv::AudioClip>(path);
};

std::string LevelData::GetPath() const {
  std::string path =
      "Chart/" + chapterID + "/" + songName + "/" + std::string(NeregolLevelName(TargetDiff));
  qv::Debug::Log(path);
  return path;
}

std::shared_ptr<qv::AudioClip> LevelData::GetSongClip() {
  // An empty path or an unset loader skips the load, and the null pointer is returned.
  if (!musicClip_ && !MusicClipPath.empty() && SongClipLoader)
    musicClip_ = SongClipLoader(MusicClipPath);
  return musicClip_;
}

std::shared_ptr<qv::Sprite> LevelData::GetIllustration() const {
  return CatalogueAssets::LoadSprite(IllustrationPath);
}
std::shared_ptr<qv::Sprite> LevelData::GetSelectIll() const {
  return CatalogueAssets::LoadSprite(selectIllPath);
}

}  // namespace QV::Data
