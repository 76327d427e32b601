#include "engine/core/Tween.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace qv {

namespace {
// Summed frame deltas may fall a hair short of the duration; that still counts as arrived.
constexpr double kTimeTolerance = 1e-6;

struct Slot {
  std::unique_ptr<TweenBase> tween;
  uint32_t generation = 1;
  bool busy = false;    // inside its own setter or completion
  bool killed = false;  // killed while busy
};

struct TweenState {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeList;
  std::vector<uint32_t> order;  // creation order of live tweens
  int active = 0;
};

TweenState& S() {
  static TweenState* s = new TweenState();  // never destroyed, like the objects tweens point into
  return *s;
}

Slot* Live(uint32_t index, uint32_t generation) {
  TweenState& s = S();
  if (index >= s.slots.size()) return nullptr;
  Slot& slot = s.slots[index];
  return slot.tween && !slot.killed && slot.generation == generation ? &slot : nullptr;
}

void Release(uint32_t index) {
  TweenState& s = S();
  Slot& slot = s.slots[index];
  slot.tween.reset();
  slot.killed = false;
  slot.busy = false;
  if (++slot.generation == 0) slot.generation = 1;
  s.freeList.push_back(index);
  --s.active;
}

float Eased(const TweenBase& t, float x) {
  if (t.customEase) return x <= 0.0f ? 0.0f : (x >= 1.0f ? 1.0f : t.customEase(x));
  return EaseValue(t.ease, x);
}

// Sets the target, frees the slot and then runs the completion, so a
// completion that starts a new tween or kills others sees a settled table.
// A getter, setter or completion that throws ends its tween with a line in the log, never the
// frame.
template <class F>
bool Guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("A tween's ") + what + " threw: " + ex.what());
  } catch (...) {
    Debug::LogError(std::string("A tween's ") + what + " threw");
  }
  return false;
}

void Complete(uint32_t index, bool runSetter) {
  TweenBase* t = S().slots[index].tween.get();  // boxed: stays put if the setter adds tweens
  S().slots[index].busy = true;
  bool ok = true;
  if (runSetter) {
    ok = Guarded("setter", [t] {
      if (!t->begun) t->Begin();
      t->Finish();
    });
  }
  std::function<void()> done = std::move(t->onComplete);
  Release(index);
  if (ok && done) Guarded("completion", done);
}
}  // namespace

TweenHandle Tween::Add(std::unique_ptr<TweenBase> t) {
  TweenState& s = S();
  t->createdFrame = Time::frameCount();
  uint32_t index;
  if (!s.freeList.empty()) {
    index = s.freeList.back();
    s.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(s.slots.size());
    s.slots.emplace_back();
  }
  s.slots[index].tween = std::move(t);
  s.order.push_back(index);
  ++s.active;
  TweenHandle h;
  h.index = index;
  h.generation = s.slots[index].generation;
  return h;
}

void Tween::AdvanceAll() {
  TweenState& s = S();
  const int frame = Time::frameCount();
  const double dt = Time::deltaTime();
  const double udt = Time::unscaledDeltaTime();
  const size_t n = s.order.size();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t index = s.order[i];
    Slot& slot = s.slots[index];
    TweenBase* t = slot.tween.get();
    if (!t || slot.killed || t->createdFrame >= frame) continue;
    if (t->hasOwner && !t->owner) {
      // The owner is gone: dropped without touching it.
      Release(index);
      continue;
    }
    t->elapsed += t->unscaled ? udt : dt;
    if (t->elapsed + kTimeTolerance < t->delay) continue;
    const double run = t->elapsed - t->delay;
    const uint32_t generation = slot.generation;
    if (t->duration <= 0.0f || run + kTimeTolerance >= t->duration) {
      Complete(index, true);
      continue;
    }
    slot.busy = true;
    const bool ok = Guarded("setter", [t, run] {
      if (!t->begun) {
        t->begun = true;
        t->Begin();
      }
      t->Apply(Eased(*t, static_cast<float>(run / t->duration)));
    });
    Slot& after = s.slots[index];  // the slot vector may have grown
    after.busy = false;
    if ((after.killed || !ok) && after.generation == generation) Release(index);
  }
  // Drop finished entries, keeping creation order and those added during the pass.
  size_t w = 0;
  for (size_t i = 0; i < s.order.size(); ++i) {
    const uint32_t index = s.order[i];
    if (s.slots[index].tween) s.order[w++] = index;
  }
  s.order.resize(w);
}

void Tween::KillAll(bool complete) {
  TweenState& s = S();
  for (size_t i = 0; i < s.order.size(); ++i) {
    const uint32_t index = s.order[i];
    Slot& slot = s.slots[index];
    if (!slot.tween || slot.killed) continue;
    TweenHandle h;
    h.index = index;
    h.generation = slot.generation;
    h.Kill(complete);
  }
}

int Tween::Kill(Object* owner, bool complete) {
  if (!owner) return 0;
  TweenState& s = S();
  int count = 0;
  for (size_t i = 0; i < s.order.size(); ++i) {
    const uint32_t index = s.order[i];
    Slot& slot = s.slots[index];
    if (!slot.tween || slot.killed || !slot.tween->hasOwner || slot.tween->owner.get() != owner)
      continue;
    TweenHandle h;
    h.index = index;
    h.generation = slot.generation;
    h.Kill(complete);
    ++count;
  }
  return count;
}

int Tween::activeCount() { return S().active; }

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Slot* s = Live(index, generation)) {
    s->tween->ease = ease;
    s->tween->customEase = nullptr;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(std::function<float(float)> ease) {
  if (Slot* s = Live(index, generation)) s->tween->customEase = std::move(ease);
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (Slot* s = Live(index, generation)) s->tween->delay = seconds > 0 ? seconds : 0.0f;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (Slot* s = Live(index, generation)) s->tween->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (Slot* s = Live(index, generation)) s->tween->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetOwner(Object* owner) {
  if (Slot* s = Live(index, generation)) {
    s->tween->owner = Ref<Object>(owner);
    s->tween->hasOwner = owner != nullptr;
  }
  return *this;
}

void TweenHandle::Kill(bool complete) {
  Slot* s = Live(index, generation);
  if (!s) return;
  if (s->busy) {
    // Killed from inside its own setter: finish the job once the setter returns.
    s->killed = true;
    return;
  }
  if (complete && !(s->tween->hasOwner && !s->tween->owner)) {
    Complete(index, true);
  } else {
    Release(index);
  }
}

bool TweenHandle::IsActive() const { return Live(index, generation) != nullptr; }

}  // namespace qv
