#pragma once

#include "engine/core/Routine.h"

namespace qv {

class Behaviour;

// Runs the routines of every behaviour; the frame loop calls the two passes.
class RoutineScheduler {
public:
  static RoutineHandle Start(Behaviour* owner, Routine::Handle top);
  static void Stop(RoutineHandle handle);
  static void StopAll(Behaviour* owner);
  static void StopEverything();
  static bool Running(RoutineHandle handle);
  static int activeCount();

  // Step 4: next-frame, timed and predicate waits whose moment has come.
  static void ResumeFramePass();
  // Step 7: end-of-frame waits.
  static void ResumeEndOfFramePass();
};

}  // namespace qv
