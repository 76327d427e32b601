#pragma once
#include <cstdint>
#include <map>

#include "game/chart/AnimationFloat.h"
#include "game/chart/ChartEnums.h"
#include "game/chart/Status.h"

namespace Map {

// One placed note as the chart stores it. Runtime notes keep a pointer to
// their record and read it while they play.
class Note_QV {
public:
  InteractiveEvent InteractiveEvents =
      InteractiveEvent::Score | InteractiveEvent::PlaySoundEffect | InteractiveEvent::PlayJudgement;
  // Parameter of each valued event (global value, offset, activation index).
  std::map<InteractiveEvent, float> EventValue;
  int32_t ParentTrackKeyNum = 0;  // informative; the owning track decides
  float JudgeTime = 0;
  AnimationFloat TimeFloat;
  float TrackValue = 0;
  float VisibleNoteLength = 4;
  NoteType Type = NoteType::Tap;
  int32_t ClipNum = 0;
  bool IsHoldBody = false;

  // While the time animation runs, the note's time follows it.
  float NoteTime();
  // Editing: clamps into the loaded song and keeps a one-segment animation
  // pinned to the new time.
  void SetNoteTime(float value);
  Map::Status Status();

  bool operator==(const Note_QV& other) const;
};

}  // namespace Map
