#include "engine/core/Component.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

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
  std::size_t slabBytes = 0;  // made so far
};

// A kind of component made by the tens of thousands (the notes of a dense
// play) goes on to slabs of one huge page each: the frame touches every one
// of them, and over 4 KB pages that many objects cost a page walk apiece.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kHugeAfter = 1024 * 1024;

struct Pool {
  // Components are made and freed on the main thread today (the world itself is not
  // thread-safe); the lock costs next to nothing uncontended and keeps the free lists
  // whole if a component is ever released from the clip decoder or the audio thread.
  std::mutex mutex;
  SizeClass classes[kLargest / kGrain];
  // Never returned: a freed slot is reused by the next component.
  std::vector<void*> slabs;

  char* NewSlab(SizeClass& c, std::size_t& bytes) {
    bytes = kSlabBytes;
    void* slab = nullptr;
    if (c.slabBytes >= kHugeAfter) {
      slab = std::aligned_alloc(kHugePage, kHugePage);
      if (slab) {
        bytes = kHugePage;
        ::madvise(slab, kHugePage, MADV_HUGEPAGE);  // a hint: refused, it is plain pages
      }
    }
    if (!slab) slab = ::operator new(kSlabBytes);
    slabs.push_back(slab);
    c.slabBytes += bytes;
    return static_cast<char*>(slab);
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
    std::size_t bytes = 0;
    c.cursor = p.NewSlab(c, bytes);
    c.end = c.cursor + bytes;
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
