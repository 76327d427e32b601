#pragma once
#include <string>
#include <vector>

#include "game/chart/QvTqv.h"
#include "tools/common/SongEvents.h"

namespace qvtools {

// Writes charts from a song's own note events, so every chart note sits on
// something the player hears: taps on melody and drum onsets, holds on held
// melody notes, drags along quick runs, flicks on crashes and accents, the
// position of each note following the melody's rise and fall across the arc.
// Higher tiers keep closer notes, add drums between melody notes, more notes
// played at once and longer chains.
class ChartPlanner {
public:
  struct Header {
    std::string chartArtist;
    std::string songArtist;
    std::string audioFile;  // relative to the chart-set folder
  };
  // When the tutorial first shows a kind: its lesson starts at `start`, the
  // first such note comes at `first` (chart seconds).
  struct Lesson {
    std::string section;
    Map::NoteType kind = Map::NoteType::Tap;
    bool chord = false;  // the lesson of two notes at once
    double start = 0, end = 0, first = 0;
  };

  // tier: 0 (Reality) to 4 (Neregol). The header's constant comes from
  // Difficulty, from the notes placed.
  static Map::QvTqv Build(const SongEvents& song, int tier, const Header& header);
  // The first-play tutorial: one kind per lesson section, slowly.
  static Map::QvTqv Tutorial(const SongEvents& song, const Header& header);
  static std::vector<Lesson> Lessons(const SongEvents& song, const Map::QvTqv& tutorial);
  // A large chart for benchmarks: `notes` notes spread over `tracks` tracks.
  static Map::QvTqv Bench(int notes, int tracks);
  // Hit-sound clip for a note kind (the clips are numbered by make_sounds).
  static int ClipFor(Map::NoteType type);
};

}  // namespace qvtools
