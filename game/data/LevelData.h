#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/data/NeregolLevel.h"

namespace qv {
class AudioClip;
class Sprite;
}  // namespace qv

namespace QV::Data {

// One level (song) of the catalogue. The record is shared: every fetch of a
// level hands out the same one, so the tier a menu picks is seen by the play
// screen and the result screen alike.
class LevelData {
public:
  std::string songName;   // also the level's key in the records and a chart path segment
  std::string chapterID;  // the chapter folder under the chart resources
  std::string songID;
  std::string songArtist;
  std::string illusArtist;
  std::array<std::string, 5> chartArtist{};         // by tier index
  std::pair<float, float> previewTime{0.0f, 0.0f};  // seconds into the song
  std::array<float, 5> levelDifficulty{};           // by tier index
  NeregolLevel levelDiffs = NeregolLevel::Reality;
  NeregolLevel usingLevelDiffs = NeregolLevel::Reality;  // run-time: the tier in the selector

  // Resource paths of the level's pictures and song; the assets themselves
  // are loaded on first use so the menus start without decoding every song.
  std::string IllustrationPath;
  std::string selectIllPath;
  std::string MusicClipPath;

  std::string PathFather;                           // run-time: parent node of the level's asset
  NeregolLevel TargetDiff = NeregolLevel::Reality;  // run-time: the tier to play

  // "Chart/<chapterID>/<songName>/<tier>"; a TargetDiff that is not exactly
  // one tier leaves the last segment empty, so loading finds no chart.
  std::string GetPath() const;

  // The song, loaded the first time a screen asks for it (decoding every
  // song at start-up would stall the entry screen). Null when it cannot be
  // found; the next call tries again.
  std::shared_ptr<qv::AudioClip> GetSongClip();
  std::shared_ptr<qv::Sprite> GetIllustration() const;
  std::shared_ptr<qv::Sprite> GetSelectIll() const;

  // How songs are fetched by resource path; the resource loader by default.
  using ClipLoader = std::function<std::shared_ptr<qv::AudioClip>(const std::string& path)>;
  static ClipLoader SongClipLoader;

private:
  std::shared_ptr<qv::AudioClip> musicClip_;
};

}  // namespace QV::Data
