#pragma once

#include <functional>

namespace qv {

enum class FramePhase { BeginFrame, Render, EndFrame };

// Lets modules above core (audio, rendering) run work at fixed points of every frame.
// Hooks of a phase run in the order they were added.
struct FrameHooks {
  static int Add(FramePhase phase, std::function<void()> fn);
  // Safe from inside a hook: the removed hook does not run again.
  static void Remove(int id);
  static void Run(FramePhase phase);
  static void Clear();
};

}  // namespace qv
