#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/ref.h"

namespace engine {

class RoutineRun;

/// What a routine waits for. Made by the functions below it.
struct Wait {
    enum class Kind { Frame, Seconds, RealSeconds, EndOfFrame, Condition };

    Kind kind = Kind::Frame;
    float seconds = 0;
    std::function<bool()> condition;
};

inline Wait NextFrame() { return {}; }
/// Of game time, and a frame at least.
inline Wait Seconds(float seconds) { return {Wait::Kind::Seconds, seconds}; }
/// Whatever the time scale.
inline Wait RealSeconds(float seconds) { return {Wait::Kind::RealSeconds, seconds}; }
inline Wait EndOfFrame() { return {Wait::Kind::EndOfFrame}; }
/// Asked at once and then every frame.
inline Wait Until(std::function<bool()> condition) { return {Wait::Kind::Condition, 0, std::move(condition)}; }

/// A routine that was started. Dropping the handle does not stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : run(std::move(run)) {}

    bool running() const;
    /// The game time of its latest step.
    float lastStepTime() const;
    /// A routine that stops itself runs on to its next wait.
    void Stop();

private:
    std::weak_ptr<RoutineRun> run;
};

/// A function that pauses and resumes across frames. It does nothing until a component starts it or another routine
/// awaits it. It can `co_await` a Wait, a Routine (run as a part of this one), a RoutineHandle, or a pointer to
/// anything with `done()`. A member routine of a Referent ends with that object, whoever hosts it.
///
/// Take parameters by value, and never make a capturing lambda a routine: neither would outlive the first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(frame, other.frame);
        return *this;
    }
    ~Routine() {
        if (frame) frame.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(frame); }

private:
    friend class RoutineRun;

    std::coroutine_handle<promise_type> frame;
};

struct Routine::promise_type {
    promise_type() = default;
    template <std::derived_from<Referent> Self, class... Parameters>
    explicit promise_type(const Self& self, const Parameters&...) : owner(const_cast<Self*>(&self)) {}

    Routine get_return_object() {
        Routine routine;
        routine.frame = std::coroutine_handle<promise_type>::from_promise(*this);
        return routine;
    }
    std::suspend_always initial_suspend() { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    std::suspend_always await_transform(Wait next);
    std::suspend_always await_transform(Routine part);
    std::suspend_always await_transform(RoutineHandle other);
    template <class Pointer>
        requires requires(Pointer operation) { operation->done(); }
    std::suspend_always await_transform(Pointer operation) {
        return await_transform(Until([operation] { return !operation || operation->done(); }));
    }

    AnyRef owner;
    Wait wait;
    Routine nested;
    std::exception_ptr failure;
};

}  // namespace engine
