#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/SongEvents.h"

namespace qvtools {

// Turns note events into the sound files the game ships.
class SongWriter {
public:
  // Every song is brought to this loudness, so none sounds louder than the
  // one before it in the level select's preview.
  static constexpr double kTargetLufs = -16.0;
  static constexpr double kOggCompression = 0.62;

  // Renders the whole song and brings it to the target loudness; the gain
  // used goes to *gainDb.
  static std::vector<float> Master(const SongEvents& song, const std::string& soundFont,
                                   double* gainDb = nullptr);

  // The offset screen's click: a steady tempo, the first click on the very
  // first sample, an accent every four.
  static SongEvents ClickEvents();
  static std::vector<float> ClickTrack(const SongEvents& clicks);

  // 16-bit PCM WAV, mono, written atomically.
  static bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples,
                       std::string* error);
  // Ogg Vorbis, interleaved stereo, with a fixed stream serial, written atomically.
  static bool WriteOgg(const std::filesystem::path& file, const std::vector<float>& stereo,
                       std::string* error);
};

}  // namespace qvtools
