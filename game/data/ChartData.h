#pragma once
#include <cstdint>
#include <vector>

#include "game/util/EachEvent.h"

namespace QV::Data {

// A small chart model used by the interface helpers' distance maths. The
// charts that are played have their own, richer format.
enum class JudgeType : int32_t { Tap = 0, Hold = 1, Drag = 2, Flick = 3 };

struct NoteData {
  float judgeTime = 0;  // seconds
  JudgeType type = JudgeType::Tap;
  float holdTime = 0;
  float moveSpeed = 0;

  bool IsClick() const { return type == JudgeType::Tap; }
  bool IsDrag() const { return type == JudgeType::Drag; }
  bool IsHold() const { return type == JudgeType::Hold; }
  bool IsFlick() const { return type == JudgeType::Flick; }
};

struct TrackData {
  std::vector<NoteData> notes;
  std::vector<EachEvent> noteSpeedEvents;
};

struct ChartData {
  int32_t noteCount = 0;
  std::vector<TrackData> tracks;
};

}  // namespace QV::Data
