#pragma once
#include <string>
#include <vector>

#include "tools/common/SongEvents.h"

namespace qvtools {

// Plays a piece's note events through FluidSynth with a General MIDI sound
// font, offline, into interleaved stereo at 48 kHz. Each render starts from a
// fresh synthesiser, so the first seconds of a song come out the same whether
// the whole song or only an excerpt is rendered.
class FluidRenderer {
public:
  static constexpr int kRate = 48000;
  static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

  // Renders `seconds` of the song (its whole length when seconds <= 0) at
  // the synthesiser's own level. Throws std::runtime_error when FluidSynth or
  // the sound font cannot be loaded.
  static std::vector<float> Render(const SongEvents& song, const std::string& soundFont,
                                   double seconds = 0);
  // Scales by gainDb and rounds off the rare peak above 0.8 under 0.92, so
  // nothing clips even after the encoder's overshoot.
  static void ApplyGain(std::vector<float>& stereo, double gainDb);
};

}  // namespace qvtools
