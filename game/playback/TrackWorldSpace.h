#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/playback/TrackController.h"

namespace Note {

// Whether a note's transform sits straight under a track that leaves world
// space as it is, asked by thousands of notes and bars in one frame. Notes
// come track by track, so the track is found once for a run of its notes:
// within the frame its answer stays (the track takes it once a frame, and
// nothing is freed before the frame ends). One per frame's loop, never kept.
class TrackWorldSpace {
public:
  explicit TrackWorldSpace(int frame) : frame_(frame) {}

  bool Holds(const qv::Ref<Track::TrackController>& track, const qv::Transform& tr) const {
    if (!track.SameHandle(track_)) {
      track_ = track;
      const Track::TrackController* t = track;
      parent_ = t && t->NotesInWorldSpace(frame_) ? &t->transform() : nullptr;
    }
    return parent_ && tr.parent() == parent_;
  }

  int frame() const { return frame_; }

private:
  int frame_;
  mutable qv::Ref<Track::TrackController> track_;
  mutable const qv::Transform* parent_ = nullptr;  // the last track's, when it holds
};

}  // namespace Note
