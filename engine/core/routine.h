#pragma once
// Timed sequences: C++20 coroutines run by a component. A sequence runs at once up to its
// first wait when started, then is resumed by the engine once per frame (after update)
// whenever its wait is over:
//
//   dusk::Routine Door::PlayUnlock() {
//       co_await dusk::WaitForSeconds(unlockSound.length());
//       type = type::Normal;
//   }
//   startCoroutine(PlayUnlock());
//
// A sequence stops when its component's object is deactivated or destroyed, when the
// component calls stopAllCoroutines, or when it throws (the error is logged).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace dusk {

using RoutineId = std::uint64_t;

struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, UnscaledSeconds, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0.0;
    std::function<bool()> condition;
    std::coroutine_handle<> child;  // a nested sequence handed over by co_await
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, nullptr); }
    bool valid() const { return static_cast<bool>(handle_); }

    // `co_await otherRoutine()` runs the other sequence and continues when it is done.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = {RoutineWait::Kind::Child, 0.0, {}, release()};
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Game seconds: frozen while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {{RoutineWait::Kind::GameSeconds, seconds, {}, {}}};
}
// Real seconds, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {{RoutineWait::Kind::UnscaledSeconds, seconds, {}, {}}};
}
// Resume in the next frame.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, {}, {}}}; }
// Resume in the first frame (checked once per frame) in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0.0, std::move(condition), {}}};
}

}  // namespace dusk
