#pragma once
#include <string>

#include "game/chart/QvTqv.h"
#include "tools/common/Catalogue.h"
#include "tools/common/SongPlan.h"

namespace qvtools {

// Lays notes on the beats of a generated song. Higher tiers get more tracks,
// a finer grid, more chords and longer chains; every tier uses all six kinds.
class ChartPlanner {
public:
  struct Header {
    std::string chartArtist;
    std::string songArtist;
    std::string audioFile;  // relative to the chart-set folder
    float difficulty = 0;
  };

  // tier: 0 (Reality) to 4 (Neregol).
  static Map::QvTqv Build(const SongPlan& song, int tier, const Header& header);
  // A large chart for benchmarks: `notes` notes spread over `tracks` tracks.
  static Map::QvTqv Bench(int notes, int tracks);
  // Hit-sound clip for a note kind (the clips are numbered by make_sounds).
  static int ClipFor(Map::NoteType type);
};

}  // namespace qvtools
