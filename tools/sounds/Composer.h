#pragma once
#include "tools/common/SongEvents.h"
#include "tools/sounds/SongBook.h"

namespace qvtools {

// Writes a whole piece from its brief: the form (intro, verses, pre-chorus,
// chorus, bridge, outro), a chord progression per section, a melody built
// from motifs that come back and answer each other, a counter line, bass,
// accompaniment and drums with fills into each new section. The same brief
// gives the same notes on every run.
class Composer {
public:
  static SongEvents Compose(const SongStyle& style);
};

}  // namespace qvtools
