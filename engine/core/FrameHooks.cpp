#include "engine/core/FrameHooks.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace qv {

namespace {
struct Hook {
  int id;
  FramePhase phase;
  std::function<void()> fn;
};

struct HookState {
  // Boxed so a hook that adds another (growing the vector) keeps running from a stable place.
  std::vector<std::unique_ptr<Hook>> hooks;
  int nextId = 1;
  int running = 0;
  bool removedWhileRunning = false;
};

HookState& S() {
  static HookState* s = new HookState();  // hooks may be removed from static destructors
  return *s;
}
}  // namespace

int FrameHooks::Add(FramePhase phase, std::function<void()> fn) {
  HookState& s = S();
  const int id = s.nextId++;
  s.hooks.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(fn)}));
  return id;
}

void FrameHooks::Remove(int id) {
  HookState& s = S();
  for (size_t i = 0; i < s.hooks.size(); ++i) {
    if (s.hooks[i]->id != id) continue;
    if (s.running > 0) {
      // The running loop indexes the vector; blank the entry and sweep afterwards.
      s.hooks[i]->id = 0;
      s.removedWhileRunning = true;
    } else {
      s.hooks.erase(s.hooks.begin() + static_cast<long>(i));
    }
    return;
  }
}

void FrameHooks::Run(FramePhase phase) {
  HookState& s = S();
  ++s.running;
  // Hooks added during the pass wait for the next one; indexing keeps us valid if the vector grows.
  const size_t count = s.hooks.size();
  for (size_t i = 0; i < count && i < s.hooks.size(); ++i) {
    Hook* h = s.hooks[i].get();
    if (h->id == 0 || h->phase != phase || !h->fn) continue;
    try {
      h->fn();
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("A frame hook threw: ") + ex.what());
    } catch (...) {
      Debug::LogError("A frame hook threw");
    }
  }
  if (--s.running == 0 && s.removedWhileRunning) {
    std::erase_if(s.hooks, [](const std::unique_ptr<Hook>& h) { return h->id == 0; });
    s.removedWhileRunning = false;
  }
}

void FrameHooks::Clear() {
  HookState& s = S();
  if (s.running > 0) {
    for (auto& h : s.hooks) h->id = 0;
    s.removedWhileRunning = true;
  } else {
    s.hooks.clear();
  }
}

}  // namespace qv
