#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/routine.h"

namespace engine {

class Component;

/// One started routine, with the routines that it is awaiting inside itself.
class RoutineRun {
public:
    RoutineRun(Component& host, Routine routine);

    bool running() const;
    bool IsHostedBy(const Component& component) const { return host == &component; }
    float lastStepTime() const { return lastStep; }

    void Step();
    void Stop();
    /// Steps it when it waits for this moment of the frame and its wait is over.
    void Poll(Wait::Kind moment);

private:
    bool DropOrphanedParts();
    bool IsWaitOver();
    bool ResumeInnermost();
    void Unwind(std::size_t depth);

    Ref<Component> host;
    std::string_view hostName;  // of its type, which outlives it
    std::vector<Routine> stack;
    Wait wait;
    double wakeTime = 0;
    int waitFrame = 0;
    float lastStep = 0;
    bool stepping = false;
    bool stopped = false;
};

/// Everything that is due later: routines and timed calls. Internal to the scene.
class Scheduler {
public:
    RoutineHandle Start(Component& host, Routine routine);
    void StopRoutines(const Component& host);
    /// `moment` is Frame, EndOfFrame or PhysicsStep.
    void RunRoutines(Wait::Kind moment);

    /// A period of 0 calls once.
    void Schedule(Action action, float delay, float period, std::string_view key);
    /// An empty key stands for all of the owner's calls.
    void Cancel(const Referent& owner, std::string_view key);
    bool IsScheduled(const Referent& owner, std::string_view key) const;
    void RunTimedCalls();

    std::size_t routineCount() const { return routines.size(); }
    std::size_t timedCallCount() const { return timedCalls.size(); }

private:
    struct TimedCall {
        Action action;
        double due;
        float period;
        std::string key;

        bool Matches(const Referent& owner, std::string_view wanted) const;
    };

    std::vector<std::shared_ptr<RoutineRun>> routines;
    std::vector<TimedCall> timedCalls;
};

}  // namespace engine
