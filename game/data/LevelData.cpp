#include "game/data/LevelData.h"

#include <iostream>

#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"

namespace QV::Data {

LevelData::ClipLoader LevelData::SongClipLoader = [](const std::string& path) {
  return qv::Resources::Load<qv::AudioClip>(path);
};

std::string LevelData::GetPath() const {
  std::string path = "Chart/" + chapterID + "/" + songName + "/" + std::string(NeregolLevelName(TargetDiff));
  std::cerr << path << "\n";
  return path;
}

std::shared_ptr<qv::AudioClip> LevelData::GetSongClip() {
  if (!musicClip_ && !MusicClipPath.empty() && SongClipLoader) musicClip_ = SongClipLoader(MusicClipPath);
  return musicClip_;
}

}  // namespace QV::Data
