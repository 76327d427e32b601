#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/chart/ChartEnums.h"

namespace Map {

// The chart header.
class MainCommander_QV {
public:
  std::optional<std::string> MapAuthor;
  std::optional<std::string> MusicAuthor;
  std::optional<std::string> Artist;
  std::optional<std::string> BackgroundPath;
  float TimeOffset = 0;  // seconds taken off the music position to get chart time
  float Speed = 0;       // playback rate the editor gives the music
  std::array<float, 2> Size = {0.0f, 0.0f};  // editor canvas, X then Y
  float NeregolDreamLevel = 0;               // difficulty constant
  std::string RelativeAudioPath = "//";
  int32_t NoteClipNum = 0;
  ThemeType BackgroundTheme = ThemeType::Light;
  ThemeType JudgementTheme = ThemeType::Light;

  // Folder of the chart set; never written, filled when a chart is opened from a file.
  std::string MapSetFolder;

  // MapSetFolder joined with RelativeAudioPath; an absolute audio path wins.
  std::string AbsoluteAudioPath() const;
  // The song as a file:// address for the audio loader; empty when the
  // chart's path leads outside the chart set's folder (see qv::Path::Inside).
  std::string AudioPathUri() const;

  bool operator==(const MainCommander_QV&) const = default;
};

}  // namespace Map
