/*
 * Passes what a component asks for on to the one World: activity changes, routines and timed calls
 * are carried out there, and the component itself keeps little more than flags. Messages come in
 * through Receive, which looks the name up in the component's TypeInfo and hands the match to
 * TryCall. A message that yields a routine has it started on the same component.
 */
#include "engine/scene/component.h"

#include "engine/base/log.h"
#include "engine/scene/guard.h"
#include "engine/scene/world.h"

namespace engine {

void Component::Describe(Type<Component>& type) {
    type.Property("enabled", &Component::enabled, &Component::SetEnabled);
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // While object_ is still null only the flag changes. Setting the value it already has does
    // nothing.
    if (std::exchange(enabled_, enabled) != enabled && object_) World::Instance().RefreshActivity(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // TryCall hands over its routine even when the message filled none in, so an empty one has to
    // leave silently, before the warning below.
    if (!routine || finished) return {};
    if (!object_->active() || !enabled_) {
        LogWarning("{} on {} cannot start a routine while it is switched off", type_->name, object_->path());
        return {};
    }
    hostsRoutines = true;
    return World::Instance().scheduler.Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    // StartRoutine sets the flag, so a component that has started none skips the scheduler.
    if (std::exchange(hostsRoutines, false)) World::Instance().scheduler.StopRoutines(*this);
}

void Component::CallLater(float delay, std::function<void()> function, std::string_view key) {
    CallRepeatedly(delay, 0, std::move(function), key);
}

void Component::CallRepeatedly(float delay, float period, std::function<void()> function, std::string_view key) {
    World::Instance().scheduler.Schedule({this, std::move(function)}, delay, period, key);
}

void Component::CancelCalls(std::string_view key) { World::Instance().scheduler.Cancel(*this, key); }

bool Component::HasCall(std::string_view key) const { return World::Instance().scheduler.IsScheduled(*this, key); }

bool Component::Receive(std::string_view name, std::span<const Value> arguments) {
    const TypeInfo::Message* message = type_->FindMessage(name);
    if (!message) return false;
    // A misfit still counts as received: the name exists, so the caller gets true and only the log
    // tells of the arguments.
    if (!TryCall(name, *message, arguments)) {
        LogError("{}.{} does not take {}", type_->name, name,
                 Value(Array(arguments.begin(), arguments.end())).ToString());
    }
    return true;
}

bool Component::TryCall(std::string_view name, const TypeInfo::Message& message, std::span<const Value> arguments) {
    Routine routine;
    // A call that throws leaves this true, so Guard's log entry is the only report and the
    // arguments are not blamed as well.
    bool fits = true;
    // The offset counts from the start of the most derived object, which instance() gives and a
    // plain this need not be.
    Guard(type_->name, name,
          [&] { fits = message.call(static_cast<char*>(instance()) + message.offset, arguments, routine); });
    if (fits) StartRoutine(std::move(routine));
    return fits;
}

}  // namespace engine
