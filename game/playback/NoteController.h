#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/playback/UnderlyingObject.h"

namespace Note {

// A runtime note. For now it carries the shared values the conductor places
// before play: the judgement circle's centre and radius and the start point
// the notes fly in from. The note's own motion and timing come with the
// note lifecycle.
class NoteController : public Base::UnderlyingObject {
 public:
  // Centre of the judgement circle; set by the conductor when it is enabled.
  inline static qv::Ref<qv::Transform> startTransform;
  // Replaced by the conductor's radius when play starts.
  inline static float radius = 12.275f;
  // How far behind the centre the start point lies, in camera distances.
  inline static float deltaDistance = 5.0f;
  inline static qv::Vector3 StartVec = qv::Vector3(0, 0, 0);
};

}  // namespace Note
