#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/OrderedHoleList.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TimeState.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

namespace qv {

namespace {
constexpr int kKeptSceneHandle = -1;

// Behaviours of one frame pass, in creation order. Changes during the pass
// never move entries: removals leave a hole, additions wait until the pass ends.
class PassList {
  static constexpr size_t kPrefetchAhead = 4;

public:
  // False when it waits to join until the pass has run.
  bool Insert(Behaviour* b, uint64_t serial) {
    if (running_ > 0) {
      pending_.push_back({b, serial});
      return false;
    }
    list_.Insert(b, serial);
    return true;
  }
  // `mayWait`: it may be among those waiting to join. Hundreds go in and out
  // during a pass: looking through all that wait for each was a square.
  void Remove(Behaviour* b, uint64_t serial, bool mayWait) {
    if (mayWait)
      for (auto& p : pending_)
        if (p.item == b) p.item = nullptr;
    list_.Remove(b, serial);
  }
  template <class F>
  void Run(F&& f) {
    ++running_;
    const std::vector<Behaviour*>& items = list_.items();
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
      // Thousands of behaviours in a pass are rarely in cache: asking a few
      // entries ahead for the one the call will read first hides the wait.
      if (i + kPrefetchAhead < n) __builtin_prefetch(items[i + kPrefetchAhead]);
      if (Behaviour* b = items[i]) f(b);
    }
    if (--running_ > 0) return;
    // What joined during the pass goes in with one sweep: put in one by one,
    // each moved the rest of a list of thousands along.
    if (!pending_.empty()) list_.InsertAll(pending_);
    list_.CloseUp();
  }
  void Clear() {
    list_.Clear();
    pending_.clear();
  }

private:
  OrderedHoleList<Behaviour> list_;
  std::vector<OrderedHoleList<Behaviour>::Entry> pending_;
  int running_ = 0;
};

struct State {
  // Owning, in creation order; freed entries are nulled and compacted at the end of the frame.
  std::vector<std::unique_ptr<GameObject>> owned;
  std::vector<GameObject*> objects;
  std::vector<Behaviour*> behaviours;
  // One list per frame pass (FixedUpdate, Update, LateUpdate) holding only the
  // behaviours that take part, in creation order: a pass costs what it calls.
  PassList passes[3];
  uint64_t nextSerial = 1;
  std::vector<Behaviour*> startQueue;
  std::vector<World::Handle> destroyQueue;
  struct Timed {
    World::Handle target;
    double at;
  };
  std::vector<Timed> timed;
  std::vector<GameObject*> batch;  // objects built inside BeginBuild/EndBuild
  int buildDepth = 0;
  bool dirty = false;
  bool paused = false;
  bool inDestroyPass = false;
  // A scene or the whole world is being torn down: the roots that go are
  // marked as going before the first of them goes.
  bool tearingDown = false;
};

State& S() {
  // Never destroyed: behaviours alive at exit must not outlive the lists they are in.
  static State* s = new State();
  return *s;
}

World::Handle HandleOf(const Object* o) { return {o->slot(), o->generation()}; }
Object* Resolve(World::Handle h) { return ObjectTable::Lookup(h.slot, h.generation); }

// Game code must not take the frame down with it: a callback that throws is
// logged with who threw, and the frame goes on.
void Report(const Behaviour* b, const char* what, const char* detail) {
  Debug::LogError(std::string(what) + " of '" + b->gameObject().name() + "' threw" +
                  (detail ? std::string(": ") + detail : std::string()));
}

template <class F>
void Guarded(Behaviour* b, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    Report(b, what, ex.what());
  } catch (...) {
    Report(b, what, nullptr);
  }
}

GameObject* RootOf(const GameObject* go) {
  const Transform* t = &go->transform();
  while (t->parent()) t = t->parent();
  return &t->gameObject();
}
}  // namespace

// ---- objects ---------------------------------------------------------------

GameObject* World::NewGameObject(std::string name, std::unique_ptr<Transform> transform,
                                 Transform* parent) {
  State& s = S();
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name_ = std::move(name);
  go->sceneHandle_ = SceneLoader::activeHandle();
  go->listIndex_ = s.objects.size();
  s.owned.push_back(std::move(owned));
  s.objects.push_back(go);
  if (s.buildDepth > 0) {
    go->buildPending_ = true;
    s.batch.push_back(go);
  }
  Transform* t = transform.release();
  t->gameObject_ = go;
  t->transform_ = t;
  go->transform_ = t;
  go->components_.emplace_back(t);
  if (parent) {
    t->SetParent(parent, false);
  }
  // A root object is active at once; under a parent it follows the parent.
  go->activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy();
  return go;
}

void World::AttachComponent(GameObject* go, std::unique_ptr<Component> c) {
  State& s = S();
  Component* raw = c.get();
  raw->gameObject_ = go;
  raw->transform_ = go->transform_;
  go->components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    b->listIndex_ = static_cast<uint32_t>(s.behaviours.size());
    s.behaviours.push_back(b);
    b->serial_ = s.nextSerial++;
    if (!go->buildPending_ && go->activeInHierarchy_) ActivateBehaviour(b);
  }
}

void World::ActivateBehaviour(Behaviour* b) {
  if (!b->awoken_) {
    b->awoken_ = true;
    Guarded(b, "Awake", [b] { b->Awake(); });
  }
  if (b->enabled_ && !b->enableDelivered_ && b->gameObject().activeInHierarchy_) EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour* b) {
  b->enableDelivered_ = true;
  if (!b->started_ && !b->inStartQueue_) {
    b->inStartQueue_ = true;
    S().startQueue.push_back(b);
  }
  b->dispatch_ = b->started_;
  SyncMask(b);
  Guarded(b, "OnEnable", [b] { b->OnEnable(); });
}

void World::DisableBehaviour(Behaviour* b) {
  if (!b->enableDelivered_) return;
  b->enableDelivered_ = false;
  b->dispatch_ = false;
  SyncMask(b);
  Guarded(b, "OnDisable", [b] { b->OnDisable(); });
}

void World::SetActive(GameObject* go, bool active) {
  if (go->activeSelf_ == active) return;
  go->activeSelf_ = active;
  RefreshHierarchy(go);
}

void World::RefreshHierarchy(GameObject* go) {
  const Transform* parent = go->transform_->parent();
  const bool should = go->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (should == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = should;
  if (should) {
    // Parents wake before their children.
    if (!go->buildPending_) {
      for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) ActivateBehaviour(b);
      }
    }
    for (size_t i = 0; i < go->transform_->children_.size() && go->activeInHierarchy_; ++i) {
      RefreshHierarchy(&go->transform_->children_[i]->gameObject());
    }
  } else {
    // Children go quiet before their parents, mirroring destruction.
    for (size_t i = 0; i < go->transform_->children_.size() && !go->activeInHierarchy_; ++i) {
      RefreshHierarchy(&go->transform_->children_[i]->gameObject());
    }
    for (size_t i = 0; i < go->components_.size() && !go->activeInHierarchy_; ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
        DisableBehaviour(b);
        RoutineScheduler::StopAll(b);
      }
    }
  }
}

void World::SetEnabled(Behaviour* b, bool enabled) {
  if (b->enabled_ == enabled) return;
  b->enabled_ = enabled;
  GameObject& go = b->gameObject();
  if (go.buildPending_ || !go.activeInHierarchy_ || !b->awoken_) return;
  if (enabled) {
    EnableBehaviour(b);
  } else {
    DisableBehaviour(b);
  }
}

void World::RequestDestroy(Object* o, float delay) {
  if (!o) return;
  if (dynamic_cast<Transform*>(o)) {
    Debug::LogError("A Transform cannot be destroyed on its own; destroy its GameObject instead");
    return;
  }
  State& s = S();
  if (delay > 0.0f) {
    s.timed.push_back({HandleOf(o), TimeState::Get().time + delay});
    return;
  }
  if (o->destroyRequested_) return;
  o->destroyRequested_ = true;
  s.destroyQueue.push_back(HandleOf(o));
}

void World::KeepOnLoad(Object* o) {
  if (!o) return;
  GameObject* go = dynamic_cast<GameObject*>(o);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(o)) go = &c->gameObject();
  }
  if (!go) return;
  GameObject* root = RootOf(go);
  if (root != go) {
    Debug::LogWarning("DontDestroyOnLoad on '" + go->name() +
                      "', which is not a root object: keeping its root '" + root->name() +
                      "' and everything under it");
  }
  root->keepOnLoad_ = true;
}

const std::vector<GameObject*>& World::objects() { return S().objects; }

size_t World::BeginBuild() {
  State& s = S();
  ++s.buildDepth;
  return s.batch.size();
}

void World::EndBuild(size_t mark) {
  State& s = S();
  --s.buildDepth;
  // Every object of this build exists now; clear the hold first so components
  // added from an Awake or OnEnable run their own lifecycle at once.
  for (size_t i = mark; i < s.batch.size(); ++i) s.batch[i]->buildPending_ = false;
  const size_t end = s.batch.size();
  for (size_t i = mark; i < end; ++i) {
    GameObject* go = s.batch[i];
    if (!go->activeInHierarchy_) continue;
    for (size_t k = 0; k < go->components_.size() && go->activeInHierarchy_; ++k) {
      if (auto* b = dynamic_cast<Behaviour*>(go->components_[k].get())) ActivateBehaviour(b);
    }
  }
  // Objects made by those callbacks joined the batch after `end`; they were not held.
  s.batch.resize(mark);
}

void World::DiscardBuild(size_t mark) {
  State& s = S();
  for (size_t i = mark; i < s.batch.size(); ++i) RequestDestroy(s.batch[i], 0.0f);
}

bool World::building() { return S().buildDepth > 0; }

// ---- destruction -----------------------------------------------------------

void World::DestroyGameObjectNow(GameObject* go) {
  const Handle self = HandleOf(go);
  go->destroyRequested_ = true;
  // Children first, the last one first, so a holder of thousands of notes is emptied from its end
  // in linear time.
  while (Resolve(self) && !go->transform_->children_.empty()) {
    DestroyGameObjectNow(&go->transform_->children_.back()->gameObject());
  }
  if (!Resolve(self)) return;
  const bool wasActive = go->activeInHierarchy_;
  go->activeInHierarchy_ = false;
  for (size_t i = 0; i < go->components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
      if (wasActive) DisableBehaviour(b);
      RoutineScheduler::StopAll(b);
    }
  }
  for (size_t i = 0; i < go->components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
      b->destroyRequested_ = true;
      // Only what woke up is told it is going away, so OnDestroy can rely on Awake having run.
      if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
  }
  // OnDestroy may have parented something new under us; it goes with us.
  while (!go->transform_->children_.empty())
    DestroyGameObjectNow(&go->transform_->children_.back()->gameObject());
  if (Transform* p = go->transform_->parent_) {
    p->RemoveChild(go->transform_);
    go->transform_->parent_ = nullptr;
  }
  State& s = S();
  for (auto& c : go->components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) FreeBehaviour(b);
  }
  // Frees the components front to back, so the Transform, always first, goes first: a
  // component's destructor must not read its transform (OnDestroy above still may).
  go->components_.clear();
  go->transform_ = nullptr;
  s.objects[go->listIndex_] = nullptr;
  s.owned[go->listIndex_].reset();
  s.dirty = true;
}

void World::DestroyComponentNow(Component* c) {
  GameObject& go = c->gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    DisableBehaviour(b);
    RoutineScheduler::StopAll(b);
    if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
    FreeBehaviour(b);
  }
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != go.components_.end()) go.components_.erase(it);
}

void World::FreeBehaviour(Behaviour* b) {
  State& s = S();
  RoutineScheduler::StopAll(b);
  if (b->listIndex_ < s.behaviours.size() && s.behaviours[b->listIndex_] == b)
    s.behaviours[b->listIndex_] = nullptr;
  if (b->inStartQueue_) {
    for (auto& q : s.startQueue)
      if (q == b) q = nullptr;
  }
  b->dispatch_ = false;
  SyncMask(b);
  s.dirty = true;
}

void World::ProcessDestroys() {
  State& s = S();
  const double now = TimeState::Get().time;
  if (!s.timed.empty()) {
    size_t w = 0;
    for (size_t i = 0; i < s.timed.size(); ++i) {
      if (s.timed[i].at <= now + 1e-9) {
        if (Object* o = Resolve(s.timed[i].target)) RequestDestroy(o, 0.0f);
      } else {
        s.timed[w++] = s.timed[i];
      }
    }
    s.timed.resize(w);
  }
  s.inDestroyPass = true;
  // OnDestroy may destroy more; those are handled in this same pass.
  for (size_t i = 0; i < s.destroyQueue.size(); ++i) {
    Object* o = Resolve(s.destroyQueue[i]);
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      DestroyComponentNow(c);
    }
  }
  s.destroyQueue.clear();
  s.inDestroyPass = false;
}

void World::Compact() {
  State& s = S();
  if (!s.dirty) return;
  s.dirty = false;
  size_t w = 0;
  for (size_t i = 0; i < s.objects.size(); ++i) {
    if (!s.objects[i]) continue;
    s.objects[w] = s.objects[i];
    s.owned[w] = std::move(s.owned[i]);
    s.objects[w]->listIndex_ = w;
    ++w;
  }
  s.objects.resize(w);
  s.owned.resize(w);
  w = 0;
  for (size_t i = 0; i < s.behaviours.size(); ++i) {
    if (!s.behaviours[i]) continue;
    s.behaviours[w] = s.behaviours[i];
    s.behaviours[w]->listIndex_ = static_cast<uint32_t>(w);
    ++w;
  }
  s.behaviours.resize(w);
  std::erase(s.startQueue, nullptr);
}

// ---- frame -----------------------------------------------------------------

void World::SyncMask(Behaviour* b) {
  State& s = S();
  uint8_t want = b->dispatch_ ? static_cast<uint8_t>(~(b->skip_ | b->rest_) & 7) : 0;
  // Tearing down thousands of notes wakes their bars, which go a moment
  // later: each one put into a pass would move the thousands after it along.
  if (s.tearingDown && (want & ~b->inPass_) && RootOf(&b->gameObject())->destroyRequested_)
    want &= b->inPass_;
  for (int i = 0; i < 3; ++i) {
    const uint8_t bit = static_cast<uint8_t>(1 << i);
    if ((want & bit) && !(b->inPass_ & bit)) {
      b->inPass_ |= bit;
      if (!s.passes[i].Insert(b, b->serial_)) b->joiningPass_ |= bit;
    } else if (!(want & bit) && (b->inPass_ & bit)) {
      b->inPass_ &= static_cast<uint8_t>(~bit);
      // Once it has joined the flag is stale, which only costs a look.
      s.passes[i].Remove(b, b->serial_, (b->joiningPass_ & bit) != 0);
      b->joiningPass_ &= static_cast<uint8_t>(~bit);
    }
  }
}

namespace {
template <int Pass, class F>
void Dispatch(F&& f) {
  S().passes[Pass].Run(f);
}
}  // namespace

void World::RunStarts() {
  State& s = S();
  const size_t n = s.startQueue.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = s.startQueue[i];
    if (!b || b->started_ || !b->enableDelivered_) continue;
    b->started_ = true;
    b->inStartQueue_ = false;
    s.startQueue[i] = nullptr;
    Guarded(b, "Start", [b] { b->Start(); });
    b->dispatch_ = b->enableDelivered_;
    SyncMask(b);
  }
  // Keep the ones still waiting (disabled before their Start) and those queued during the pass.
  size_t w = 0;
  for (size_t i = 0; i < s.startQueue.size(); ++i) {
    Behaviour* b = s.startQueue[i];
    if (b && !b->started_) s.startQueue[w++] = b;
  }
  s.startQueue.resize(w);
}

void World::RunFrame() {
  TimeState& ts = TimeState::Get();
  FrameHooks::Run(FramePhase::BeginFrame);

  // Fixed steps catch up with game time; the tolerance keeps 1/60 s frames from
  // missing a 0.02 s step to rounding.
  while (ts.fixedTime + ts.fixedDeltaTime <= ts.time + 1e-9) {
    ts.fixedTime += ts.fixedDeltaTime;
    ts.inFixedStep = true;
    Dispatch<0>([](Behaviour* b) { Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
    ts.inFixedStep = false;
  }

  RunStarts();
  Dispatch<1>([](Behaviour* b) { Guarded(b, "Update", [b] { b->Update(); }); });

  RoutineScheduler::ResumeFramePass();
  Tween::AdvanceAll();

  Dispatch<2>([](Behaviour* b) { Guarded(b, "LateUpdate", [b] { b->LateUpdate(); }); });

  FrameHooks::Run(FramePhase::Render);

  RoutineScheduler::ResumeEndOfFramePass();

  ProcessDestroys();
  SceneLoader::ProcessPendingLoads();
  Compact();

  FrameHooks::Run(FramePhase::EndFrame);
}

void World::SetPaused(bool paused) {
  State& s = S();
  if (s.paused == paused) return;
  s.paused = paused;
  const size_t n = s.behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = s.behaviours[i];
    if (b && b->awoken_ && b->gameObject().activeInHierarchy_)
      Guarded(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
  }
}

bool World::paused() { return S().paused; }

void World::Reset() {
  State& s = S();
  const bool outer = s.tearingDown;
  s.tearingDown = true;
  for (GameObject* go : s.objects)
    if (go && !go->transform_->parent()) go->destroyRequested_ = true;
  for (size_t i = 0; i < s.objects.size(); ++i) {
    GameObject* go = s.objects[i];
    if (go && !go->transform_->parent()) DestroyGameObjectNow(go);
  }
  s.tearingDown = outer;
  ProcessDestroys();
  RoutineScheduler::StopEverything();
  Tween::KillAll();
  s.dirty = true;
  Compact();
  s.startQueue.clear();
  for (auto& p : s.passes) p.Clear();
  s.timed.clear();
  s.batch.clear();
  s.buildDepth = 0;
  SceneLoader::Reset();
  s.paused = false;
  TimeState::Get().Reset();
}

// ---- scenes ----------------------------------------------------------------

void World::DestroySceneObjects() {
  State& s = S();
  std::vector<Handle> roots;
  for (GameObject* go : s.objects) {
    if (go && !go->transform_->parent() && !go->keepOnLoad_) roots.push_back(HandleOf(go));
  }
  const bool outer = s.tearingDown;
  s.tearingDown = true;
  for (const Handle& h : roots)
    if (auto* go = dynamic_cast<GameObject*>(Resolve(h))) go->destroyRequested_ = true;
  for (const Handle& h : roots) {
    if (auto* go = dynamic_cast<GameObject*>(Resolve(h))) DestroyGameObjectNow(go);
  }
  s.tearingDown = outer;
  ProcessDestroys();
}

Scene World::SceneOf(const GameObject* go) {
  const GameObject* root = RootOf(go);
  if (root->keepOnLoad_) return Scene{"DontDestroyOnLoad", -1, kKeptSceneHandle};
  return SceneLoader::activeScene();
}

}  // namespace qv
