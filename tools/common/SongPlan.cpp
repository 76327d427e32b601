/*
 * Fixes tempo, length and root note from the song id alone, so separate callers get the same plan.
 */
#include "tools/common/SongPlan.h"

#include <cmath>

#include "tools/common/Random.h"

namespace qvtools {

SongPlan SongPlan::For(const std::string& songID) {
  SongPlan p;
  p.songID = songID;
  p.seed = Random::Hash(songID);
  if (songID == "tutorial") {
    p.bpm = 90;
    p.bars = 24;  // 64 s: slow and short for a first play
    p.rootNote = 60;
  } else if (songID == "c1_01") {
    p.bpm = 112;
    p.bars = 44;
    p.rootNote = 57;
  } else if (songID == "c1_02") {
    p.bpm = 140;
    p.bars = 56;
    p.rootNote = 55;
  } else {
    Random r(p.seed);
    // Draw order matters: swapping tempo and root changes existing songs. At 100 bpm a bar lasts
    // 2.4 s, giving 35 bars.
    p.bpm = static_cast<float>(96 + 4 * r.Below(11));
    p.bars = static_cast<int>(std::lround(85.0f / (4 * 60.0f / p.bpm)));
    p.rootNote = 53 + r.Below(8);
  }
  return p;
}

}  // namespace qvtools
