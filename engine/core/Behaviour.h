#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace qv {

// A component with an enabled flag and the frame callbacks. Callbacks run only
// while the behaviour is enabled and its object is active in the hierarchy.
// One added during a frame's Update pass gets its Start and first Update in
// the next frame, never in the pass that created it.
class Behaviour : public Component {
public:
  Behaviour() = default;
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Its OnEnable has run and its OnDisable not since. Outside the switching
  // on or off itself that is isActiveAndEnabled, read off the behaviour
  // alone: a loop over a thousand behaviours need not visit their objects.
  bool enableDelivered() const { return enableDelivered_; }

  // Runs the routine now up to its first wait. Routines end with the object:
  // deactivating or destroying it stops them (disabling the behaviour does not).
  // Refused (empty handle, error in the log) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults note that they were reached, and the frame loop stops
  // calling them: only behaviours that override a frame callback pay for it.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}

protected:
  // The frame callbacks, as a behaviour names one to rest from it.
  enum class FramePass : uint8_t { Fixed = 1, Update = 2, Late = 4 };
  // A behaviour with nothing to do in a pass for a while leaves it, and the
  // frame stops calling it there until it says it is back. Coming back while
  // that very pass runs takes effect from the pass's next run; its place in
  // the pass (creation order) is kept.
  void RestFrom(FramePass pass, bool resting);
  bool restingFrom(FramePass pass) const { return (rest_ & static_cast<uint8_t>(pass)) != 0; }

private:
  friend class World;
  friend class RoutineScheduler;
  friend class RoutineRunner;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool inStartQueue_ = false;
  bool dispatch_ = false;  // started and running: the one flag the frame loop tests
  uint8_t skip_ = 0;       // frame callbacks found not overridden (bits: fixed, update, late)
  uint8_t inPass_ = 0;     // frame pass lists it is in, same bits
  uint8_t rest_ = 0;       // passes it asked to rest from, same bits
  // Passes it may be waiting to join, put in while the pass ran (same bits):
  // only then does taking it out look through what is waiting.
  uint8_t joiningPass_ = 0;
  uint64_t serial_ = 0;  // creation order
  int routineCount_ = 0;
  uint32_t listIndex_ = 0;
};

}  // namespace qv
