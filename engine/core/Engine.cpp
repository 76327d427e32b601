/*
 * Forwards clock steps to TimeState, and frames, pausing and reset to World, keeping no state of
 * its own.
 */
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/TimeState.h"
#include "engine/core/World.h"

namespace qv {

void Engine::AdvanceClock(double unscaledDelta) { TimeState::Get().Advance(unscaledDelta); }

void Engine::RunFrame() { World::RunFrame(); }

void Engine::SetApplicationPaused(bool paused) { World::SetPaused(paused); }

bool Engine::applicationPaused() { return World::paused(); }

void Engine::Reset() { World::Reset(); }

size_t Engine::gameObjectCount() {
  size_t n = 0;
  // The list can hold null entries, so its size may exceed the count.
  for (GameObject* go : World::objects()) n += go ? 1 : 0;
  return n;
}

}  // namespace qv
