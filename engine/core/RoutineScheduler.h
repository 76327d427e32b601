#pragma once

#include <coroutine>
#include <cstdint>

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

  // For the coroutine plumbing: a routine body threw; and the coroutine to
  // resume next (false when the routine is being stopped and must not go on).
  static void MarkFailed(uint32_t record);
  static bool ContinueWith(uint32_t record, std::coroutine_handle<> next);
};

}  // namespace qv
