#pragma once

#include <cstddef>

namespace qv {

// The frame loop, as driven by a run loop: advance the clock, feed platform
// input (the run loop's job), then run the frame.
class Engine {
public:
  // Starts a frame that lasted `unscaledDelta` seconds.
  static void AdvanceClock(double unscaledDelta);
  // BeginFrame hooks, fixed steps, Start/Update, routines and tweens,
  // LateUpdate, Render hooks, end-of-frame routines, deferred destruction and
  // scene activation, EndFrame hooks.
  static void RunFrame();
  // Both of the above, for code that has no platform input to feed.
  static void Step(double unscaledDelta) {
    AdvanceClock(unscaledDelta);
    RunFrame();
  }
  // Tells every behaviour the app went to (or came back from) the background.
  static void SetApplicationPaused(bool paused);
  static bool applicationPaused();
  // Destroys everything at once and restarts the clock; for tests and shutdown.
  static void Reset();
  static size_t gameObjectCount();
};

}  // namespace qv
