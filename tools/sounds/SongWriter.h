#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/SongPlan.h"

namespace qvtools {

// Renders the generated songs and writes sound files (mono, 48 kHz).
class SongWriter {
public:
  // A steady four-on-the-floor tune on the plan's beat grid: kick on every
  // beat, snare on two and four, hats between, a bass and a seeded melody
  // over a four-chord loop. The first bar is drums only, to count the player in.
  static std::vector<float> Render(const SongPlan& plan);

  // 16-bit PCM WAV, written atomically.
  static bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples,
                       std::string* error);
  // Ogg Vorbis with a fixed stream serial, written atomically.
  static bool WriteOgg(const std::filesystem::path& file, const std::vector<float>& samples,
                       std::string* error);
};

}  // namespace qvtools
