#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace qv {

class Behaviour;

// How a suspended routine waits; read by the scheduler at steps 4 and 7 of the frame.
struct RoutineWait {
  enum class Kind : uint8_t {
    None,
    NextFrame,
    GameTime,
    RealTime,
    EndOfFrame,
    Until,
    While,
    Routine
  };
  Kind kind = Kind::None;
  int frame = 0;                // frame in which the wait began
  uint64_t endOfFramePass = 0;  // end-of-frame pass count when it began
  double until = 0.0;
  const std::function<bool()>* predicate = nullptr;
  uint32_t targetIndex = 0, targetGeneration = 0;
};

// A started routine, as returned by StartRoutine. Stays valid (and reads not
// running) after the routine ends.
struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool running() const;
  explicit operator bool() const { return running(); }
  bool operator==(const RoutineHandle&) const = default;
};

// Return type of a routine body: `Routine Blink() { ...; co_await WaitForSeconds(0.5f); ... }`.
// Awaiting a Routine from another routine runs it as a nested step; awaiting a
// RoutineHandle waits for a routine started separately.
class Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    uint32_t record = UINT32_MAX;
    std::coroutine_handle<> parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  struct NestedAwaiter {
    explicit NestedAwaiter(Handle h) : child(h) {}
    NestedAwaiter(NestedAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
    NestedAwaiter(const NestedAwaiter&) = delete;
    NestedAwaiter& operator=(const NestedAwaiter&) = delete;
    Handle child;
    bool await_ready() const { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() {}
    ~NestedAwaiter() {
      if (child) child.destroy();
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  NestedAwaiter operator co_await() && { return NestedAwaiter(release()); }

private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Suspends the routine with the given wait; defined by the scheduler.
void SuspendRoutine(Routine::Handle h, RoutineWait wait);

struct WaitForNextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};
struct WaitForEndOfFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};
// Game (scaled) seconds, resumed on the first frame whose time has reached the end.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};
// Unscaled seconds: unaffected by the time scale, so pause menus can still animate.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};
// Checked once a frame after Update, starting on the next frame.
// g++ 12 destroys a temporary closure inside a co_await expression twice, so
// a predicate written in place may only capture what needs no destructor
// (this, references, numbers); a predicate holding strings or pointers that
// own something must be a named variable passed in.
template <class F>
concept RoutinePredicate =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitUntil {
  template <class F>
  requires RoutinePredicate<F>
  explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};
struct WaitWhile {
  template <class F>
  requires RoutinePredicate<F>
  explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct RoutineHandleAwaiter {
  RoutineHandle target;
  bool await_ready() const { return !target.running(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) { return RoutineHandleAwaiter{h}; }

}  // namespace qv
