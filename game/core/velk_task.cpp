/*
 * Runs a restartable routine on a host component and puts single calls off to a later moment.
 * Run() stops the old routine, picks a host and keeps the handle; Alive(), LastTime() and
 * WatchDog() then judge the task by that handle. Deferred calls keep no handle, so a caller cannot
 * stop them through this class.
 */
#include "game/core/velk_task.h"

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "game/core/velk.h"

namespace velk::data {
namespace {

// Both parameters are taken by value so that the coroutine's frame owns them; references would
// dangle once the caller returned during the wait.
engine::Routine Deferred(engine::Wait wait, engine::Action method) {
    co_await std::move(wait);
    method();
}

engine::Component* HostFor(const engine::AnyRef& owner) {
    if (engine::Component* component = owner.As<engine::Component>().get()) return component;
    return Velk::appHost.get();
}

void Defer(engine::Wait wait, engine::Action method) {
    // The owner is read here, before the method is moved into the routine.
    engine::Component* host = HostFor(method.owner());
    if (!host) {
        engine::LogError("A deferred call has no component to run on");
        return;
    }
    host->StartRoutine(Deferred(std::move(wait), std::move(method)));
}

}  // namespace

VelkTask::VelkTask(MethodCallback method, std::string alias) : method(std::move(method)), alias_(std::move(alias)) {}

void VelkTask::Run(engine::Component* newHost) {
    Stop();
    if (!newHost) newHost = method.owner().As<engine::Component>().get();
    // With neither an argument nor a component as owner, the host of the previous run serves
    // again.
    if (!newHost) newHost = host.get();
    if (!newHost) {
        engine::LogError("The task \"{}\" has no component to run on", alias_);
        return;
    }
    host = newHost;
    // Stop() has already cleared the handle, so an empty routine from the method leaves the task
    // not alive.
    if (engine::Routine routine = method()) running = newHost->StartRoutine(std::move(routine));
}

void VelkTask::Stop() {
    running.Stop();
    running = {};
}

bool VelkTask::WatchDog(float delta) {
    // A finished or stopped task is not revived.
    if (!Alive()) return true;
    // With delta 5 and a last step at 10 s, the task is left alone up to and including 15 s.
    if (engine::Time::now() <= LastTime() + delta) return true;
    engine::Log("The task \"{}\" has not stepped for {} s and starts again", alias_, engine::Time::now() - LastTime());
    Run(host.get());
    return false;
}

VelkTask VelkTask::StartCoroutine(MethodCallback method, std::string alias) {
    VelkTask task(std::move(method), std::move(alias));
    task.Run();
    return task;
}

VelkTask VelkTask::StartCoroutine(engine::Component& host, MethodCallback method, std::string alias) {
    VelkTask task(std::move(method), std::move(alias));
    task.Run(&host);
    return task;
}

VelkTask& VelkTask::StartSingleCoroutine(VelkTask& field, MethodCallback method, engine::Component* executor) {
    // The field keeps its first method; later calls only restart it.
    if (!field.method) field = VelkTask(std::move(method), {});
    field.Run(executor);
    return field;
}

void VelkTask::Execute(engine::Component& host, engine::Action method, float delay) {
    host.StartRoutine(Deferred(engine::Seconds(delay), std::move(method)));
}

void VelkTask::Execute(engine::Action method, float delay) { Defer(engine::Seconds(delay), std::move(method)); }

void VelkTask::ExecuteEndOfFrame(engine::Action method) { Defer(engine::EndOfFrame(), std::move(method)); }

void VelkTask::ExecuteNextFrame(engine::Action method) { Defer(engine::NextFrame(), std::move(method)); }

}  // namespace velk::data
