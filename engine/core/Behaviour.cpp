/*
 * Holds the parts of a behaviour that talk to the world and the routine scheduler. The empty frame
 * callbacks and RestFrom record bits, then have World::SyncMask act on them.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace qv {

Behaviour::~Behaviour() {
  if (routineCount_ > 0) RoutineScheduler::StopAll(this);
}

void Behaviour::FixedUpdate() {
  // Same bit as FramePass::Fixed. An override must not call this base version, or it is marked as
  // not overridden too.
  skip_ |= 1;
  World::SyncMask(this);
}
void Behaviour::Update() {
  skip_ |= 2;
  World::SyncMask(this);
}
void Behaviour::LateUpdate() {
  skip_ |= 4;
  World::SyncMask(this);
}

void Behaviour::RestFrom(FramePass pass, bool resting) {
  const auto bit = static_cast<uint8_t>(pass);
  const auto rest = static_cast<uint8_t>(resting ? rest_ | bit : rest_ & ~bit);
  // Repeating the current state costs nothing, so callers may ask every frame.
  if (rest == rest_) return;
  rest_ = rest;
  World::SyncMask(this);
}

void Behaviour::SetEnabled(bool enabled) { World::SetEnabled(this, enabled); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!routine) return {};
  if (!gameObject().activeInHierarchy()) {
    Debug::LogError("Routine not started: '" + gameObject().name() + "' is inactive");
    return {};
  }
  // The scheduler takes over the routine here.
  return RoutineScheduler::Start(this, routine.release());
}

void Behaviour::StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }

void Behaviour::StopAllRoutines() { RoutineScheduler::StopAll(this); }

}  // namespace qv
