/*
 * Ties a table slot to each object's lifetime, from base constructor to base destructor, and
 * passes destroy and keep-on-load requests to World.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace qv {

void ObjectTable::Register(Object* o, uint32_t& slot, uint32_t& generation) {
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
    count_ = static_cast<uint32_t>(slots_.size());
  }
  slots_[slot].object = o;
  // Taken as Release left it: slot 3 freed at generation 1 comes back as 2, so old Refs to (3, 1)
  // stay absent.
  generation = slots_[slot].generation;
  ++live_;
}

void ObjectTable::Release(uint32_t slot) {
  if (slot >= slots_.size()) return;
  slots_[slot].object = nullptr;
  // Generation 0 is what a null Ref carries, so skip it on wrap-around.
  if (++slots_[slot].generation == 0) slots_[slot].generation = 1;
  free_.push_back(slot);
  --live_;
}

Object::Object() {
  // A local, because slot_ is a bit-field and cannot bind to Register's reference.
  uint32_t slot = 0;
  ObjectTable::Register(this, slot, generation_);
  slot_ = slot;
}

// Runs after the derived destructors, so Refs to this object still resolve while those run.
Object::~Object() { ObjectTable::Release(slot_); }

void Object::Destroy(Object* object, float delaySeconds) {
  World::RequestDestroy(object, delaySeconds);
}

void Object::DontDestroyOnLoad(Object* object) { World::KeepOnLoad(object); }

}  // namespace qv
