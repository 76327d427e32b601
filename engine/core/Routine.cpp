/*
 * Connects coroutine suspension to the scheduler. Each wait fills in a RoutineWait and hands it to
 * SuspendRoutine, while nested routines pass control straight between parent and child under one
 * shared record.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace qv {

// ---- coroutine plumbing ----------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  // Rethrowing recovers the exception's type, so what() can be logged when there is one.
  try {
    throw;
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("Routine stopped by an exception: ") + ex.what());
  } catch (...) {
    Debug::LogError("Routine stopped by an exception");
  }
  RoutineScheduler::MarkFailed(record);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  std::coroutine_handle<> parent = h.promise().parent;
  // A failed or stopped routine goes back to the scheduler instead of its caller.
  if (parent && RoutineScheduler::ContinueWith(h.promise().record, parent)) return parent;
  // Resuming the no-op handle returns control to whoever resumed this routine.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) {
  child.promise().parent = parent;
  // Sharing the record makes a failure in the child count against the whole chain of callers.
  child.promise().record = parent.promise().record;
  RoutineScheduler::ContinueWith(parent.promise().record, child);
  return child;
}

void WaitForNextFrame::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  SuspendRoutine(h, w);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  SuspendRoutine(h, w);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::GameTime;
  // An absolute deadline: 0.5 seconds asked for at time 10 gives 10.5.
  w.until = Time::timeAsDouble() + seconds;
  SuspendRoutine(h, w);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealTime;
  w.until = Time::unscaledTimeAsDouble() + seconds;
  SuspendRoutine(h, w);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  // Points into this awaiter, which stays alive while the coroutine is suspended on it; the
  // pointer must not be used once the co_await has finished.
  w.predicate = &predicate;
  SuspendRoutine(h, w);
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::While;
  w.predicate = &predicate;
  SuspendRoutine(h, w);
}

void RoutineHandleAwaiter::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  // Index and generation identify the target without pointing at it.
  w.targetIndex = target.index;
  w.targetGeneration = target.generation;
  SuspendRoutine(h, w);
}

}  // namespace qv
