#include "game/playback/UnderlyingObject.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Debug.h"

namespace Base {

namespace {

// First entry whose executor is equal; size() when there is none.
std::size_t FindExecutor(const std::vector<ExecutorEntry>& list, const CarrierExecutor& executor) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].executor == executor) return i;
  return list.size();
}

}  // namespace

void UnderlyingObject::EraseAt(std::vector<ExecutorEntry>& list, std::size_t i) {
  if (passDepth_ > 0) retired_.push_back(std::move(list[i].carrier));
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

UnderlyingObject::~UnderlyingObject() = default;

void UnderlyingObject::Add(CarrierExecutor executor) {
  Add(std::move(executor), std::make_shared<Carrier>());
}

void UnderlyingObject::Add(CarrierExecutor executor, std::shared_ptr<Carrier> carrier) {
  if (!carrier) carrier = std::make_shared<Carrier>();
  Executor.push_back(ExecutorEntry{std::move(executor), std::move(carrier)});
}

void UnderlyingObject::Remove(const CarrierExecutor& executor) {
  const std::size_t i = FindExecutor(Executor, executor);
  if (i < Executor.size()) EraseAt(Executor, i);
}

void UnderlyingObject::Remove(const CarrierExecutor& executor,
                              const std::shared_ptr<Carrier>& carrier) {
  for (std::size_t i = 0; i < Executor.size(); ++i) {
    if (Executor[i].executor == executor && Executor[i].carrier == carrier) {
      EraseAt(Executor, i);
      return;
    }
  }
}

void UnderlyingObject::Remove(std::size_t id) {
  if (id >= Executor.size()) {
    qv::Debug::LogError("UnderlyingObject: no per-frame executor at position " +
                        std::to_string(id));
    return;
  }
  EraseAt(Executor, id);
}

void UnderlyingObject::Remove() {
  if (Executor.empty()) {
    qv::Debug::LogError("UnderlyingObject: Remove() on an empty executor list");
    return;
  }
  // The last pair itself, unless the very same pair was added earlier too.
  const ExecutorEntry& last = Executor.back();
  Remove(CarrierExecutor(last.executor), std::shared_ptr<Carrier>(last.carrier));
}

void UnderlyingObject::AddF(CarrierExecutor executor) {
  AddF(std::move(executor), std::make_shared<Carrier>());
}

void UnderlyingObject::AddF(CarrierExecutor executor, std::shared_ptr<Carrier> carrier) {
  Remove(executor);
  if (!carrier) carrier = std::make_shared<Carrier>();
  FixedExecutor.push_back(ExecutorEntry{std::move(executor), std::move(carrier)});
  RestFrom(FramePass::Fixed, false);
}

void UnderlyingObject::RemoveF(const CarrierExecutor& executor) {
  const std::size_t i = FindExecutor(FixedExecutor, executor);
  if (i < FixedExecutor.size()) EraseAt(FixedExecutor, i);
}

void UnderlyingObject::RemoveF(std::size_t id) {
  if (id >= FixedExecutor.size()) {
    qv::Debug::LogError("UnderlyingObject: no fixed-step executor at position " +
                        std::to_string(id));
    return;
  }
  EraseAt(FixedExecutor, id);
}

bool UnderlyingObject::SetState(const CarrierExecutor& executor, State state) {
  if (std::size_t i = FindExecutor(Executor, executor); i < Executor.size())
    Executor[i].carrier->state = state;
  if (std::size_t i = FindExecutor(FixedExecutor, executor); i < FixedExecutor.size())
    FixedExecutor[i].carrier->state = state;
  return true;
}

void UnderlyingObject::Update() { RunPass(Pass::Frame); }

void UnderlyingObject::fixedUpdate() { fixedHookIdle_ = true; }

void UnderlyingObject::FixedUpdate() {
  fixedHookIdle_ = false;
  RunPass(Pass::Fixed);
  // Thousands of notes and bars hold no fixed-step work most of their life;
  // visiting each of them every step only to find that cost a cache miss apiece.
  if (fixedHookIdle_ && FixedExecutor.empty()) RestFrom(FramePass::Fixed, true);
}

void UnderlyingObject::RunPass(Pass pass) {
  std::vector<ExecutorEntry>& list = pass == Pass::Frame ? Executor : FixedExecutor;
  ++passDepth_;
  try {
    if (pass == Pass::Frame)
      UpdateObject();
    else
      fixedUpdate();
    // The length is read afresh for every entry: work added during the pass
    // runs in this same pass, after what was already there.
    std::size_t index = 0;
    while (index < list.size()) {
      // A local copy of the executor: it may grow or shrink the list (moving
      // the entry). Its carrier outlives the pass even if its entry goes.
      CarrierExecutor executor = list[index].executor;
      Carrier* carrier = list[index].carrier.get();
      if (carrier->state == State::Active) executor(*carrier);
      if (carrier->state == State::Destroy) {
        // By executor, not by position: with two equal executors the earlier
        // entry goes, and the later one is removed on its next turn.
        if (pass == Pass::Frame)
          Remove(executor);
        else
          RemoveF(executor);
      } else {
        ++index;
      }
    }
  } catch (const std::exception& e) {
    // One faulty executor costs its object the rest of this pass, not the
    // frame; the next pass starts from the front with the entries as they are.
    qv::Debug::LogError(std::string("UnderlyingObject '") + name() +
                        "': executor failed: " + e.what());
  } catch (...) {
    qv::Debug::LogError(std::string("UnderlyingObject '") + name() + "': executor failed");
  }
  if (--passDepth_ == 0) retired_.clear();
}

}  // namespace Base
