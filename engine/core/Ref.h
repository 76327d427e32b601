#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace qv {

// The one safe way to keep hold of an object or component across frames.
// It reads present until the end of the frame in which its target was destroyed,
// and absent from then on.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) {
      slot_ = static_cast<const Object*>(p)->slot();
      gen_ = static_cast<const Object*>(p)->generation();
    }
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& o)
      : Ref(static_cast<T*>(o.get())) {}

  T* get() const {
    Object* o = ObjectTable::Lookup(slot_, gen_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  // Whether this names the live object `p`: get() == p without the table
  // lookup (a freed slot's generation moves on, so a dead Ref never matches).
  bool Names(const T& p) const {
    return slot_ == static_cast<const Object&>(p).slot() &&
           gen_ == static_cast<const Object&>(p).generation();
  }

  // Whether both are the same handle, live or not: no table lookup.
  bool SameHandle(const Ref& o) const { return Handle() == o.Handle(); }

  // Downcast that checks the target's real type.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  void Reset() {
    slot_ = UINT32_MAX;
    gen_ = 0;
  }
  // Refs are equal when they name the same live target; dead Refs equal null.
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

private:
  // Slot and generation as one word: one compare where two would branch
  // twice (thousands of notes and bars compare handles every frame).
  uint64_t Handle() const { return (uint64_t{gen_} << 32) | slot_; }

  uint32_t slot_ = UINT32_MAX;
  uint32_t gen_ = 0;
};

}  // namespace qv
