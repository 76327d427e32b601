/*
 * Works out when a note is due, moves it while editing, and compares note records.
 */
#include "game/chart/Note_QV.h"

#include <algorithm>

#include "game/chart/ChartClock.h"

namespace Map {

float Note_QV::NoteTime() {
  if (TimeFloat.Status() == Status::Active) return TimeFloat.Value();
  return JudgeTime;
}

void Note_QV::SetNoteTime(float value) {
  const float length = ChartClock::AudioLength();
  // max then min, so that with no song loaded (length 0) every value becomes 0.
  value = std::min(std::max(value, 0.0f), length);
  // Equal start and end values hold the segment constant whatever its curve. An animation with no
  // segment or several is left alone, and only JudgeTime moves.
  if (TimeFloat.FlexibleFloats.size() == 1) {
    TimeFloat.FlexibleFloats[0].SetStartValue(value);
    TimeFloat.FlexibleFloats[0].SetEndValue(value);
  }
  JudgeTime = value;
}

Map::Status Note_QV::Status() { return TimeFloat.Status(); }

// Written out by hand, so a new field has to be added here too. Of TimeFloat only the segments are
// compared.
bool Note_QV::operator==(const Note_QV& o) const {
  return InteractiveEvents == o.InteractiveEvents && EventValue == o.EventValue &&
         ParentTrackKeyNum == o.ParentTrackKeyNum && JudgeTime == o.JudgeTime &&
         TimeFloat.FlexibleFloats == o.TimeFloat.FlexibleFloats && TrackValue == o.TrackValue &&
         VisibleNoteLength == o.VisibleNoteLength && Type == o.Type && ClipNum == o.ClipNum &&
         IsHoldBody == o.IsHoldBody;
}

}  // namespace Map
