#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Transform;

// Anything attached to a GameObject. Always allocated on its own, so its
// address is stable for as long as it lives.
class Component : public Object {
public:
  GameObject& gameObject() const { return *gameObject_; }
  // Kept beside the object pointer: frame passes over thousands of components
  // ask for it constantly, and going through the object cost a second cache miss.
  Transform& transform() const { return *transform_; }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Components come from size-class slabs: made together, they sit together,
  // which keeps a frame pass over thousands of them in cache. Addresses stay stable.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  // Over-aligned components skip the slabs.
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(p, align);
  }

protected:
  Component() = default;

private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, which it keeps for life
};

}  // namespace qv

#include "engine/core/GameObject.h"
