#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace Main {

// Owner of the hit-sound clips a note's ClipNum indexes. Filling the list
// from the resources and the player's own folder comes with chart loading;
// the conductor only reads it and empties it when the scene ends.
class AudioClipController : public qv::Behaviour {
 public:
  std::vector<std::shared_ptr<qv::AudioClip>> audioClips;
};

}  // namespace Main
