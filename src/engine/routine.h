#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/block_pool.h"

namespace engine {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, NextPhysicsStep, Until, Routine };

struct RoutineState {
    bool done = false;
};

// A timed routine: a C++20 coroutine owned by a component and resumed by the world.
//   engine::Routine T::count() { co_await engine::wait_seconds(1); ... }
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wait_until = 0;  // in scaled or real seconds, by kind
        float wait_for = 0;     // seconds asked, turned into wait_until by the scheduler
        std::function<bool()> predicate;
        std::shared_ptr<RoutineState> state = std::allocate_shared<RoutineState>(detail::BlockAllocator<RoutineState>());
        std::shared_ptr<RoutineState> awaited;          // a child routine this one waits for
        std::coroutine_handle<promise_type> child;      // handed to the scheduler to start
        std::exception_ptr error;

        // Frames come from the block pool: routines start and end all through a stage.
        static void* operator new(std::size_t size) { return detail::block_allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::block_free(p, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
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
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child with the same owner; the parent resumes
    // once the child has finished.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent) {
        auto& p = parent.promise();
        p.wait = WaitKind::Routine;
        p.awaited = handle_.promise().state;
        p.child = release();
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = kind;
        p.wait_for = seconds;
        p.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits scaled seconds: holds while the time scale is 0.
inline detail::WaitAwaiter wait_seconds(float s) { return {WaitKind::Seconds, s, {}}; }
// Waits real seconds: runs on while the game is paused.
inline detail::WaitAwaiter wait_real_seconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
inline detail::WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter next_physics_step() { return {WaitKind::NextPhysicsStep, 0, {}}; }
inline detail::WaitAwaiter until(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
