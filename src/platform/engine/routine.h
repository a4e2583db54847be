#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   engine::Routine Blink() {
//     for (;;) { Toggle(); co_await engine::WaitSeconds(0.5); }
//   }
//   StartRoutine("Blink", Blink());
//
// The first step runs inside StartRoutine. A routine then waits for the next physics step
// (NextPhysicsStep), the next frame (NextFrame), seconds of real time (WaitSeconds) or a
// condition checked once a frame (WaitUntil, used for pending requests). It ends when its
// body returns, when it is stopped by handle, by name or all at once, and when its object is
// switched off or destroyed.
//
// With g++ 12, build a WaitUntil condition that captures by value as a named local (or in a
// plain function) before the co_await: a lambda temporary written inside the co_await
// expression has its captures destroyed twice by that compiler.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineWait {
  enum class Kind { None, PhysicsStep, Frame, Seconds, Until };
  Kind kind = Kind::None;
  double seconds = 0;           // for Seconds: the length of the wait
  double deadline = 0;          // for Seconds: set by the scheduler when the wait begins
  std::function<bool()> until;  // for Until
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(h_, {}); }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(RoutineWait::Kind kind, double seconds = 0, std::function<bool()> until = {}) {
  RoutineWait w;
  w.kind = kind;
  w.seconds = seconds;
  w.until = std::move(until);
  return {std::move(w)};
}
inline detail::WaitAwaiter NextPhysicsStep() { return Wait(RoutineWait::Kind::PhysicsStep); }
inline detail::WaitAwaiter NextFrame() { return Wait(RoutineWait::Kind::Frame); }
inline detail::WaitAwaiter WaitSeconds(double s) { return Wait(RoutineWait::Kind::Seconds, s); }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> done) {
  return Wait(RoutineWait::Kind::Until, 0, std::move(done));
}

// Names one running routine, for stopping it. Zero is no routine.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
