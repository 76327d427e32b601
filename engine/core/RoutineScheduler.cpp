#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace qv {

namespace {
// A wait that lands a hair early because of summed frame deltas still counts as reached.
constexpr double kTimeTolerance = 1e-6;

struct Record {
  uint32_t generation = 1;
  bool active = false;
  bool running = false;
  bool stopRequested = false;
  Behaviour* owner = nullptr;
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // the innermost coroutine, the one to resume
  RoutineWait wait;
};

struct Entry {
  uint32_t index, generation;
};

struct SchedulerState {
  // Boxed so promises can keep an index while the pool grows.
  std::vector<std::unique_ptr<Record>> records;
  std::vector<uint32_t> freeList;
  std::vector<Entry> order;  // start order; stale entries are skipped and swept after each pass
  uint64_t endOfFramePasses = 0;
  int active = 0;
};

SchedulerState& S() {
  // Never destroyed, so behaviours still running routines at exit can stop them safely.
  static SchedulerState* s = new SchedulerState();
  return *s;
}

Record* Get(uint32_t index, uint32_t generation) {
  SchedulerState& s = S();
  if (index >= s.records.size()) return nullptr;
  Record* r = s.records[index].get();
  return r->active && r->generation == generation ? r : nullptr;
}

Record* Of(uint32_t index) {
  SchedulerState& s = S();
  return index < s.records.size() ? s.records[index].get() : nullptr;
}

}  // namespace

class RoutineRunner {
public:
  static void Resume(uint32_t index) {
    Record* r = Of(index);
    r->running = true;
    r->wait = RoutineWait{};
    r->leaf.resume();
    r->running = false;
    if (r->top.done() || r->stopRequested) Finish(index);
  }

  static void Finish(uint32_t index) {
    SchedulerState& s = S();
    Record* r = Of(index);
    if (!r->active) return;
    const uint32_t oldGeneration = r->generation;
    r->active = false;
    // Destroying the outermost frame unwinds nested routines through their awaiters.
    if (r->top) r->top.destroy();
    r->top = {};
    r->leaf = {};
    if (r->owner) --r->owner->routineCount_;
    r->owner = nullptr;
    if (++r->generation == 0) r->generation = 1;
    s.freeList.push_back(index);
    --s.active;
    // Routines waiting on this one carry on right away, in the same step.
    for (size_t i = 0; i < s.order.size(); ++i) {
      const Entry e = s.order[i];
      Record* w = Get(e.index, e.generation);
      if (w && !w->running && w->wait.kind == RoutineWait::Kind::Routine &&
          w->wait.targetIndex == index && w->wait.targetGeneration == oldGeneration) {
        Resume(e.index);
      }
    }
  }

  static bool Predicate(uint32_t index, bool expect) {
    Record* r = Of(index);
    try {
      return (*r->wait.predicate)() == expect;
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("Routine wait condition threw: ") + ex.what());
    } catch (...) {
      Debug::LogError("Routine wait condition threw");
    }
    r->stopRequested = true;
    Finish(index);
    return false;
  }
};
// ---- hooks for the coroutine plumbing in Routine.cpp ----------------------

void RoutineScheduler::MarkFailed(uint32_t record) {
  if (Record* r = Of(record)) r->stopRequested = true;
}

bool RoutineScheduler::ContinueWith(uint32_t record, std::coroutine_handle<> next) {
  Record* r = Of(record);
  if (!r || r->stopRequested) return false;
  r->leaf = next;
  return true;
}

void SuspendRoutine(Routine::Handle h, RoutineWait wait) {
  Record* r = Of(h.promise().record);
  if (!r) return;
  wait.frame = Time::frameCount();
  wait.endOfFramePass = S().endOfFramePasses;
  r->wait = wait;
  r->leaf = h;
}

bool RoutineHandle::running() const { return Get(index, generation) != nullptr; }

// ---- scheduler -------------------------------------------------------------

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine::Handle top) {
  SchedulerState& s = S();
  uint32_t index;
  if (!s.freeList.empty()) {
    index = s.freeList.back();
    s.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(s.records.size());
    s.records.push_back(std::make_unique<Record>());
  }
  Record* r = s.records[index].get();
  r->active = true;
  r->running = false;
  r->stopRequested = false;
  r->owner = owner;
  r->top = top;
  r->leaf = top;
  r->wait = RoutineWait{};
  top.promise().record = index;
  if (owner) ++owner->routineCount_;
  ++s.active;
  const RoutineHandle handle{index, r->generation};
  s.order.push_back(Entry{index, r->generation});
  // Runs at once up to its first wait, so a routine that never waits is over when StartRoutine
  // returns.
  RoutineRunner::Resume(index);
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  Record* r = Get(handle.index, handle.generation);
  if (!r) return;
  if (r->running) {
    // It is executing further up this call stack; it ends at its next wait.
    r->stopRequested = true;
    return;
  }
  RoutineRunner::Finish(handle.index);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
  if (!owner || owner->routineCount_ == 0) return;
  SchedulerState& s = S();
  for (size_t i = 0; i < s.order.size() && owner->routineCount_ > 0; ++i) {
    const Entry e = s.order[i];
    Record* r = Get(e.index, e.generation);
    if (r && r->owner == owner) Stop(RoutineHandle{e.index, e.generation});
  }
}

void RoutineScheduler::StopEverything() {
  SchedulerState& s = S();
  for (size_t i = 0; i < s.order.size(); ++i) {
    const Entry e = s.order[i];
    if (Get(e.index, e.generation)) Stop(RoutineHandle{e.index, e.generation});
  }
  s.order.clear();
}

bool RoutineScheduler::Running(RoutineHandle handle) { return handle.running(); }

int RoutineScheduler::activeCount() { return S().active; }

namespace {
void Sweep() {
  SchedulerState& s = S();
  size_t w = 0;
  for (size_t i = 0; i < s.order.size(); ++i) {
    if (Get(s.order[i].index, s.order[i].generation)) s.order[w++] = s.order[i];
  }
  s.order.resize(w);
}
}  // namespace

void RoutineScheduler::ResumeFramePass() {
  SchedulerState& s = S();
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double real = Time::unscaledTimeAsDouble();
  // Routines started or re-suspended during the pass carry this frame's number and wait for the
  // next.
  const size_t n = s.order.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry e = s.order[i];
    Record* r = Get(e.index, e.generation);
    if (!r || r->running || r->wait.frame >= frame) continue;
    bool ready = false;
    switch (r->wait.kind) {
      case RoutineWait::Kind::NextFrame: ready = true; break;
      case RoutineWait::Kind::GameTime: ready = now + kTimeTolerance >= r->wait.until; break;
      case RoutineWait::Kind::RealTime: ready = real + kTimeTolerance >= r->wait.until; break;
      case RoutineWait::Kind::Until: ready = RoutineRunner::Predicate(e.index, true); break;
      case RoutineWait::Kind::While: ready = RoutineRunner::Predicate(e.index, false); break;
      default: break;
    }
    if (ready && Get(e.index, e.generation)) RoutineRunner::Resume(e.index);
  }
  Sweep();
}

void RoutineScheduler::ResumeEndOfFramePass() {
  SchedulerState& s = S();
  const uint64_t pass = ++s.endOfFramePasses;
  const size_t n = s.order.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry e = s.order[i];
    Record* r = Get(e.index, e.generation);
    if (r && !r->running && r->wait.kind == RoutineWait::Kind::EndOfFrame &&
        r->wait.endOfFramePass < pass) {
      RoutineRunner::Resume(e.index);
    }
  }
  Sweep();
}

}  // namespace qv
