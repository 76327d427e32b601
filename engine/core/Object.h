#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class GameObject;

// Every engine object owns a slot in one table. A Ref names (slot, generation);
// when an object is freed its slot's generation moves on, so stale Refs read
// absent instead of reaching freed memory.
class ObjectTable {
public:
  struct Slot {
    class Object* object = nullptr;
    uint32_t generation = 1;
  };
  static class Object* Lookup(uint32_t slot, uint32_t generation) {
    return slot < count_ && slots_[slot].generation == generation ? slots_[slot].object : nullptr;
  }
  static size_t liveCount() { return live_; }

private:
  friend class Object;
  static void Register(Object* o, uint32_t& slot, uint32_t& generation);
  static void Release(uint32_t slot);
  inline static std::vector<Slot> slots_;
  // slots_.size(), kept as the bound every lookup checks: the table only grows.
  inline static uint32_t count_ = 0;
  inline static std::vector<uint32_t> free_;
  inline static size_t live_ = 0;
};

class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  int GetInstanceID() const { return static_cast<int>(slot_) + 1; }
  // True once Destroy was called; the object still exists until the end of the frame.
  bool destroyRequested() const { return destroyRequested_ != 0; }

  // Takes effect at the end of the current frame (or after `delaySeconds` of game time).
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  static void DontDestroyOnLoad(Object* object);

private:
  friend class World;
  // Packed so the smallest behaviours fit in 48 bytes: frame passes touch every one.
  uint32_t slot_ : 31 = 0;
  uint32_t destroyRequested_ : 1 = 0;
  uint32_t generation_ = 0;
};

inline void Destroy(Object* object, float delaySeconds = 0.0f) {
  Object::Destroy(object, delaySeconds);
}
inline void DontDestroyOnLoad(Object* object) { Object::DontDestroyOnLoad(object); }

}  // namespace qv
