#pragma once

#include <string>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

/// A named routine that can be stopped and started afresh, which a watchdog restarts when it has not stepped for too
/// long; and calls put off by a delay, to the end of the frame or to the next frame. Menus, modes and matchmaking
/// run their state machines on it.
namespace velk::data {

class VelkTask {
public:
    /// Makes a fresh routine each time it is called. Its owner, when a component, hosts the routine.
    using MethodCallback = engine::Callback<engine::Routine()>;

    VelkTask() = default;
    VelkTask(MethodCallback method, std::string alias);

    const std::string& alias() const { return alias_; }
    /// Stops the routine that runs and starts a fresh one, on `host` or else on the method's owner.
    void Run(engine::Component* host = nullptr);
    void Stop();
    bool Alive() const { return running.running(); }
    /// The game time of the routine's latest step.
    float LastTime() const { return running.lastStepTime(); }
    /// Restarts a task that has been alive without a step for more than `delta` seconds, on the host it ran on, and
    /// then answers false. True otherwise.
    bool WatchDog(float delta);
    explicit operator bool() const { return Alive(); }

    static VelkTask StartCoroutine(MethodCallback method, std::string alias = {});
    static VelkTask StartCoroutine(engine::Component& host, MethodCallback method, std::string alias = {});
    /// Restarts the task in `field` when it has one, so that one routine runs however often this is called.
    static VelkTask& StartSingleCoroutine(VelkTask& field, MethodCallback method, engine::Component* executor);

    // A deferred call is dropped when its host is disabled or destroyed first, or its owner is gone. Without a host
    // it runs on the method's owner when that is a component, else on Velk::appHost.

    static void Execute(engine::Component& host, engine::Action method, float delay);
    static void Execute(engine::Action method, float delay);
    /// After the frame has been drawn.
    static void ExecuteEndOfFrame(engine::Action method);
    static void ExecuteNextFrame(engine::Action method);

private:
    MethodCallback method;
    std::string alias_;
    engine::Ref<engine::Component> host;
    engine::RoutineHandle running;
};

}  // namespace velk::data
