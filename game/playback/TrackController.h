#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/chart/TrackController_QV.h"
#include "game/playback/UnderlyingObject.h"

namespace Note {
class NoteController;
}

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

  // True while this track (and whatever holds it) sits untransformed at the
  // origin, so its notes can place themselves without matrix work. Taken
  // once a frame: after the editing hook had its chance to move the track,
  // or in play when the first note asks.
  bool NotesInWorldSpace() const { return NotesInWorldSpace(qv::Time::frameCount()); }
  // The same, told the frame's number (a loop over thousands of notes asks once).
  bool NotesInWorldSpace(int frame) const {
    if (worldSpaceFrame_ != frame) TakeWorldSpace();
    return notesInWorldSpace_;
  }

  // The track as the chart stores it: one group per note (followers are
  // not kept at run time), in judge-time order.
  Map::TrackController_QV MakeTrackQV() const;
  // The live notes in the order MakeTrackQV writes their groups.
  std::vector<Note::NoteController*> SaveOrder() const;
  // After the chart's track list was replaced by MakeTrackQV's records:
  // every note of `order` (taken before the replacement) reads the group at
  // its place in the track record `trackIndex` from now on.
  static void BindRecords(int32_t trackIndex, const std::vector<Note::NoteController*>& order);

private:
  void TakeWorldSpace() const;
  mutable bool notesInWorldSpace_ = false;
  mutable int worldSpaceFrame_ = -1;
};

}  // namespace Track
