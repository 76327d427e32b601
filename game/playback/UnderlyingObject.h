#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/playback/Carrier.h"

namespace Base {

// An executor is a method of some object taking the entry's carrier. Two made
// separately from the same (object, method) are equal, which is what every
// search by executor relies on.
using CarrierExecutor = qv::Callback<Carrier&>;

struct ExecutorEntry {
  CarrierExecutor executor;
  std::shared_ptr<Carrier> carrier;
};

// The base of nearly every scene component of the game: per-frame work is a
// list of executors run after the per-frame hook, fixed-step work another list
// run after the fixed-step hook. Work starts by adding an executor and stops
// by setting its carrier's state.
class UnderlyingObject : public qv::Behaviour {
public:
  UnderlyingObject() = default;
  ~UnderlyingObject() override;

  // A time stamp for subclasses; the conductor keeps the frame's chart time here.
  float DoTimeClock = 0;
  std::vector<ExecutorEntry> Executor;
  // Filled through AddF: an object whose fixed-step hook is the empty one
  // and whose list has run empty rests from the fixed step until AddF.
  std::vector<ExecutorEntry> FixedExecutor;

  virtual void UpdateObject() {}
  virtual void fixedUpdate();

  // Per-frame list.
  void Add(CarrierExecutor executor);
  void Add(CarrierExecutor executor, std::shared_ptr<Carrier> carrier);
  template <class C>
  void Add(C* object, void (C::*method)(Carrier&)) {
    Add(CarrierExecutor(object, method));
  }
  template <class C>
  void Add(C* object, void (C::*method)(Carrier&), std::shared_ptr<Carrier> carrier) {
    Add(CarrierExecutor(object, method), std::move(carrier));
  }
  void Remove(const CarrierExecutor& executor);
  void Remove(const CarrierExecutor& executor, const std::shared_ptr<Carrier>& carrier);
  void Remove(std::size_t id);
  void Remove();

  // Fixed-step list. Adding moves the executor out of the per-frame list
  // first; the fixed list itself is not searched, so adding twice runs twice.
  void AddF(CarrierExecutor executor);
  void AddF(CarrierExecutor executor, std::shared_ptr<Carrier> carrier);
  template <class C>
  void AddF(C* object, void (C::*method)(Carrier&)) {
    AddF(CarrierExecutor(object, method));
  }
  template <class C>
  void AddF(C* object, void (C::*method)(Carrier&), std::shared_ptr<Carrier> carrier) {
    AddF(CarrierExecutor(object, method), std::move(carrier));
  }
  void RemoveF(const CarrierExecutor& executor);
  void RemoveF(std::size_t id);

  // Sets the state of the first per-frame entry and of the first fixed-step
  // entry with this executor, where there are such entries.
  bool SetState(const CarrierExecutor& executor, State state);

  // The engine's frame and fixed-step calls; subclasses use the hooks above.
  // A subclass may take a frame a shorter way, and hands the rest here.
  void Update() override;
  void FixedUpdate() final;

private:
  enum class Pass { Frame, Fixed };
  void RunPass(Pass pass);
  // Set by the empty fixed-step hook each time it is reached.
  bool fixedHookIdle_ = false;
  void EraseAt(std::vector<ExecutorEntry>& list, std::size_t i);

  // Carriers of entries removed while a pass runs live here until the pass
  // is over, so the pass can hold plain pointers instead of sharing every
  // carrier for each call. One store for every object: it grows to what a
  // frame needs once and is then reused.
  inline static int passDepth_ = 0;
  inline static std::vector<std::shared_ptr<Carrier>> retired_;
};

}  // namespace Base
