#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace qv {

// One listener of an Event. Member-function callbacks compare by (object,
// method), so a listener can take itself off without keeping a token; a
// callback made from a lambda equals only its own copies. When the object is
// an engine Object, the callback goes quiet once that object is destroyed
// instead of calling into freed memory.
template <class... Args>
class Callback {
public:
  Callback() = default;

  template <class C>
  Callback(C* object, void (C::*method)(Args...)) {
    BindMember(object, method, &CallMember<C, void (C::*)(Args...)>);
  }
  template <class C>
  Callback(C* object, void (C::*method)(Args...) const) {
    BindMember(object, method, &CallMember<C, void (C::*)(Args...) const>);
  }
  Callback(void (*fn)(Args...)) {
    if (!fn) return;
    static_assert(sizeof(fn) <= sizeof(method_));
    std::memcpy(method_, &fn, sizeof fn);
    call_ = &CallFree;
  }
  template <class F>
  requires(std::is_invocable_v<F&, Args...> && !std::is_convertible_v<F, void (*)(Args...)> &&
           !std::is_same_v<std::decay_t<F>, Callback>) Callback(F&& f) {
    functor_ = std::make_shared<std::decay_t<F>>(std::forward<F>(f));
    object_ = functor_.get();
    call_ = &CallFunctor<std::decay_t<F>>;
  }

  explicit operator bool() const { return call_ != nullptr; }
  // False once the listening object is gone.
  bool alive() const {
    if (!call_) return false;
    return !tracked_ || ObjectTable::Lookup(slot_, generation_) != nullptr;
  }

  void operator()(Args... args) const {
    if (alive()) call_(object_, method_, args...);
  }

  bool operator==(const Callback& o) const {
    return call_ == o.call_ && object_ == o.object_ &&
           std::memcmp(method_, o.method_, sizeof method_) == 0;
  }

private:
  using Thunk = void (*)(void* object, const unsigned char* method, Args&... args);

  template <class C, class M>
  void BindMember(C* object, M method, Thunk thunk) {
    static_assert(sizeof(M) <= sizeof(method_), "member function pointer does not fit");
    if (!object || !method) return;
    object_ = const_cast<void*>(static_cast<const void*>(object));
    std::memcpy(method_, &method, sizeof method);
    call_ = thunk;
    if constexpr (std::is_base_of_v<Object, C>) {
      tracked_ = true;
      slot_ = static_cast<const Object*>(object)->slot();
      generation_ = static_cast<const Object*>(object)->generation();
    }
  }

  template <class C, class M>
  static void CallMember(void* object, const unsigned char* bytes, Args&... args) {
    M m;
    std::memcpy(&m, bytes, sizeof m);
    (static_cast<C*>(object)->*m)(args...);
  }
  static void CallFree(void*, const unsigned char* bytes, Args&... args) {
    void (*fn)(Args...);
    std::memcpy(&fn, bytes, sizeof fn);
    fn(args...);
  }
  template <class F>
  static void CallFunctor(void* object, const unsigned char*, Args&... args) {
    (*static_cast<F*>(object))(args...);
  }

  void* object_ = nullptr;
  alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
  Thunk call_ = nullptr;
  std::shared_ptr<void> functor_;
  bool tracked_ = false;
  uint32_t slot_ = 0, generation_ = 0;
};

// Multicast callbacks. Invoking calls the listeners present when the call
// began, in the order they were added; listeners added during a call wait for
// the next, listeners removed during a call are not called after their removal.
template <class... Args>
class Event {
public:
  using Listener = Callback<Args...>;

  void Add(Listener l) {
    if (l) listeners_.push_back(std::move(l));
  }
  template <class C, class M>
  void Add(C* object, M method) {
    Add(Listener(object, method));
  }

  // Removes the most recently added equal listener; false if there was none.
  bool Remove(const Listener& l) {
    for (size_t i = listeners_.size(); i-- > 0;) {
      if (listeners_[i] == l) {
        if (dispatching_ > 0) {
          listeners_[i] = Listener();
          dirty_ = true;
        } else {
          listeners_.erase(listeners_.begin() + static_cast<long>(i));
        }
        return true;
      }
    }
    return false;
  }
  template <class C, class M>
  bool Remove(C* object, M method) {
    return Remove(Listener(object, method));
  }

  Event& operator+=(Listener l) {
    Add(std::move(l));
    return *this;
  }
  Event& operator-=(const Listener& l) {
    Remove(l);
    return *this;
  }

  bool Contains(const Listener& l) const {
    for (const auto& x : listeners_)
      if (x && x == l) return true;
    return false;
  }
  void Clear() {
    if (dispatching_ > 0) {
      for (auto& l : listeners_) l = Listener();
      dirty_ = true;
    } else {
      listeners_.clear();
    }
  }
  size_t count() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += l ? 1 : 0;
    return n;
  }
  bool empty() const { return count() == 0; }

  void Invoke(Args... args) {
    ++dispatching_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      if (!listeners_[i]) continue;
      // Copy the small callback so a listener that adds others (growing the vector) stays valid.
      Listener l = listeners_[i];
      l(args...);
    }
    if (--dispatching_ == 0 && dirty_) {
      std::erase_if(listeners_, [](const Listener& l) { return !l; });
      dirty_ = false;
    }
  }
  void operator()(Args... args) { Invoke(args...); }

private:
  std::vector<Listener> listeners_;
  int dispatching_ = 0;
  bool dirty_ = false;
};

}  // namespace qv
