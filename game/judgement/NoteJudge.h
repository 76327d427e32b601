#pragma once
#include <cstdint>

namespace Main {
class MainCommander;
}
namespace Note {
class NoteController;
}

namespace Message {

// What a judgement does to a note, its queue and the live score, and when a
// note is handed to the touch controller or given up as missed. A note is
// armed (_canPlay) until the first of a judgement and a miss reaches it; the
// other then does nothing.
class NoteJudge {
 public:
  // Recorded for a note whose window ran out untouched.
  static int32_t MissDeviation();

  // One judgement into the live score and combo, recorded for the final
  // score. Without a play screen listening nothing is counted at all.
  static void GetJudgeTimeOrMiss(Main::MainCommander& main, int32_t deviation);

  // deviation: note time minus hit time in ms, positive when early.
  static void Judged(Note::NoteController& note, int32_t deviation);
  static void Missed(Note::NoteController& note);

  // The per-frame timing of one note in play: hand-over once its window
  // opens, the miss once it has closed.
  static void Track(Note::NoteController& note, float now);
  // Track for every note still in a queue of the current play.
  static void TrackAll();
};

}  // namespace Message
