#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/playback/UnderlyingObject.h"

namespace Track {

class NoteQueue;

// One runtime track: its key and its value on the judgement circle, and the
// note queue on the same object (the track template sets it).
class TrackController : public Base::UnderlyingObject {
 public:
  float trackValue = 0;
  int32_t trackKeyNum = 0;
  qv::Ref<NoteQueue> noteQueue;

  // Editing hook: every track raises it each frame while someone listens.
  inline static qv::Event<TrackController&> UpdateTransformImplementation;

  void Start() override;
  void UpdateObject() override;
};

}  // namespace Track
