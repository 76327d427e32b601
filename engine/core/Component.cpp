#include "engine/core/Component.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace qv {

namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // bigger components go straight to the heap
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeSlot {
  FreeSlot* next;
};

struct SizeClass {
  FreeSlot* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

struct Pool {
  // Components are made and freed on the main thread today (the world itself is not
  // thread-safe); the lock costs next to nothing uncontended and keeps the free lists
  // whole if a component is ever released from the clip decoder or the audio thread.
  std::mutex mutex;
  SizeClass classes[kLargest / kGrain];
  std::vector<std::unique_ptr<char[]>>
      slabs;  // never returned: a freed slot is reused by the next component

  char* NewSlab() {
    slabs.emplace_back(new char[kSlabBytes]);
    return slabs.back().get();
  }
};

Pool& P() {
  static Pool* p = new Pool();  // outlives every static that might still hold components at exit
  return *p;
}
}  // namespace

void* Component::operator new(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  Pool& p = P();
  std::lock_guard<std::mutex> lock(p.mutex);
  SizeClass& c = p.classes[(size + kGrain - 1) / kGrain - 1];
  if (c.free) {
    FreeSlot* slot = c.free;
    c.free = slot->next;
    return slot;
  }
  const std::size_t step = (size + kGrain - 1) / kGrain * kGrain;
  if (c.cursor == nullptr || c.cursor + step > c.end) {
    c.cursor = p.NewSlab();
    c.end = c.cursor + kSlabBytes;
  }
  void* out = c.cursor;
  c.cursor += step;
  return out;
}

void Component::operator delete(void* ptr, std::size_t size) noexcept {
  if (!ptr) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(ptr);
    return;
  }
  Pool& p = P();
  std::lock_guard<std::mutex> lock(p.mutex);
  SizeClass& c = p.classes[(size + kGrain - 1) / kGrain - 1];
  auto* slot = static_cast<FreeSlot*>(ptr);
  slot->next = c.free;
  c.free = slot;
}

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace qv
