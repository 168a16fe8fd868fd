#include "engine/scene/scheduler.h"

#include "engine/scene/component.h"
#include "engine/scene/guard.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

// Sixty frames of 1/60 s must count as a second.
constexpr double kTimeSlack = 1e-5;

Wait::Kind MomentOf(Wait::Kind kind) { return kind == Wait::Kind::EndOfFrame ? kind : Wait::Kind::Frame; }

double ClockOf(Wait::Kind kind) { return kind == Wait::Kind::RealSeconds ? Time::unscaledNow() : Time::exactNow(); }

}  // namespace

std::suspend_always Routine::promise_type::await_transform(Wait next) {
    wait = std::move(next);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine part) {
    nested = std::move(part);
    return await_transform(Until([] { return true; }));
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle other) {
    return await_transform(Until([other] { return !other.running(); }));
}

bool RoutineHandle::running() const {
    auto locked = run.lock();
    return locked && locked->running();
}

float RoutineHandle::lastStepTime() const {
    auto locked = run.lock();
    return locked ? locked->lastStepTime() : 0;
}

void RoutineHandle::Stop() {
    if (auto locked = run.lock()) locked->Stop();
}

RoutineRun::RoutineRun(Component& host, Routine routine) : host(&host), hostName(host.type().name) {
    stack.push_back(std::move(routine));
}

bool RoutineRun::running() const { return !stopped && !stack.empty(); }

void RoutineRun::Stop() {
    stopped = true;
    if (stepping) return;
    wait = {};
    Unwind(0);
}

// The innermost go first, and each leaves the stack before its locals are destroyed, since those may stop this run.
void RoutineRun::Unwind(std::size_t depth) {
    while (stack.size() > depth) {
        Routine ended = std::move(stack.back());
        stack.pop_back();
    }
}

bool RoutineRun::DropOrphanedParts() {
    auto orphan = std::ranges::find_if(stack, [](const Routine& part) {
        const AnyRef& owner = part.frame.promise().owner;
        return owner.id() != 0 && !owner;
    });
    if (orphan == stack.end()) return false;
    Unwind(orphan - stack.begin());
    return true;
}

void RoutineRun::Poll(Wait::Kind moment) {
    if (!running() || stepping || MomentOf(wait.kind) != moment) return;
    if (moment == Wait::Kind::Frame && waitFrame == Time::frame()) return;
    if (DropOrphanedParts() || IsWaitOver()) Step();
    if (stopped) Stop();
}

bool RoutineRun::IsWaitOver() {
    if (wait.kind != Wait::Kind::Condition) return ClockOf(wait.kind) + kTimeSlack >= wakeTime;
    bool wasStepping = std::exchange(stepping, true);
    bool over = false;
    if (!Guard(hostName, "a routine's condition", [&] { over = wait.condition(); })) stopped = true;
    stepping = wasStepping;
    return over;
}

void RoutineRun::Step() {
    stepping = true;
    lastStep = Time::now();
    do {
        DropOrphanedParts();
    } while (running() && ResumeInnermost());
    stepping = false;
    if (stopped) Stop();
}

// True when the routine can go on at once.
bool RoutineRun::ResumeInnermost() {
    auto frame = stack.back().frame;
    frame.resume();
    Routine::promise_type& promise = frame.promise();
    if (promise.failure) {
        Guard(hostName, "a routine", [&] { std::rethrow_exception(promise.failure); });
        stopped = true;
    } else if (frame.done()) {
        Unwind(stack.size() - 1);
    } else if (promise.nested) {
        stack.push_back(std::move(promise.nested));
    } else {
        wait = std::move(promise.wait);
        wakeTime = ClockOf(wait.kind) + wait.seconds;
        waitFrame = Time::frame();
        return wait.kind == Wait::Kind::Condition && (DropOrphanedParts() || IsWaitOver());
    }
    return true;
}

RoutineHandle Scheduler::Start(Component& host, Routine routine) {
    auto run = std::make_shared<RoutineRun>(host, std::move(routine));
    routines.push_back(run);
    run->Step();
    return RoutineHandle(run);
}

// The loops below go by index, because what they call may add entries.

void Scheduler::StopRoutines(const Component& host) {
    for (std::size_t index = 0; index < routines.size(); ++index) {
        if (routines[index]->IsHostedBy(host)) routines[index]->Stop();
    }
}

void Scheduler::RunRoutines(Wait::Kind moment) {
    for (std::size_t index = 0, count = routines.size(); index < count; ++index) routines[index]->Poll(moment);
    std::erase_if(routines, [](const auto& run) { return !run->running(); });
}

void Scheduler::RunTimedCalls() {
    for (std::size_t index = 0, count = timedCalls.size(); index < count; ++index) {
        TimedCall& call = timedCalls[index];
        if (!call.action || Time::exactNow() + kTimeSlack < call.due) continue;
        Action action = call.period > 0 ? call.action : std::exchange(call.action, nullptr);
        call.due = std::max(call.due + call.period, Time::exactNow());
        Guard("a timed call", action);
    }
    std::erase_if(timedCalls, [](const TimedCall& call) { return !call.action; });
}

bool Scheduler::TimedCall::Matches(const Referent& owner, std::string_view wanted) const {
    return action.owner() == &owner && (wanted.empty() || key == wanted);
}

void Scheduler::Schedule(Action action, float delay, float period, std::string_view key) {
    timedCalls.push_back({std::move(action), Time::exactNow() + delay, period, std::string(key)});
}

void Scheduler::Cancel(const Referent& owner, std::string_view key) {
    for (TimedCall& call : timedCalls) {
        if (call.Matches(owner, key)) call.action = nullptr;
    }
}

bool Scheduler::IsScheduled(const Referent& owner, std::string_view key) const {
    return std::ranges::any_of(timedCalls, [&](const TimedCall& call) { return call.Matches(owner, key); });
}

}  // namespace engine
