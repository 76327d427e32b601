#pragma once

#include <cstdint>

#include "game/chart/QvTqv.h"

namespace qv::testing {

// Generated charts for the play-cost benchmarks and for the tests that the
// same charts still play to the same result. Every shape plays the song
// from 2 s to `seconds` - 2 s, so a shape and its plain twin with the same
// number of notes last equally long; no song file is named, so a play runs
// on silence as long as the chart.
class ChartShapes {
public:
  // Taps, flicks and slicks spread evenly over the song, the tracks and the arc.
  static Map::QvTqv Plain(int notes, int tracks, float seconds);
  // The plain chart with the last track's key set to `key`.
  static Map::QvTqv HugeKey(int notes, int tracks, float seconds, int32_t key);
  // Every note tapped at one instant, the end of the song.
  static Map::QvTqv Simultaneous(int notes, int tracks, float seconds);
  // One Drag chain from the first note to the last, on one track.
  static Map::QvTqv DragChain(int notes, float seconds);
  // Hold and Drag chains of three between taps, flicks and slicks (the
  // playback benchmark's mix), over `seconds` from 1 s on.
  static Map::QvTqv Mixed(int notes, int tracks, float seconds);

private:
  static Map::QvTqv Empty(int tracks);
  static float TimeOf(int i, int notes, float seconds);
  static void Add(Map::QvTqv& map, int track, float time, Map::NoteType type, int i);
};

}  // namespace qv::testing
