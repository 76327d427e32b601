#include "game/playback/TrackController.h"

#include <string>

#include "engine/core/GameObject.h"

namespace Track {

void TrackController::Start() { gameObject().SetName(std::to_string(trackKeyNum) + "_Track"); }

void TrackController::UpdateObject() {
  if (!UpdateTransformImplementation.empty()) UpdateTransformImplementation.Invoke(*this);
}

}  // namespace Track
