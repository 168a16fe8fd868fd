/*
 * Keeps the game's clock and runs a frame as a fixed sequence of world passes, scheduler passes
 * and hooks. FrameHook objects enter their functions into one list per phase, and RunHooks calls a
 * list in order of entry. RunFrame advances the clock before anything else, lets physics catch up
 * with it, and then goes through the remaining phases, so the order of its lines is the contract
 * that components and hooks build on.
 */
#include "engine/scene/frame.h"

#include "engine/assets/assets.h"
#include "engine/scene/guard.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// After a stall the game slows down rather than run a burst of physics steps.
constexpr double kLongestFrame = 0.25;

// now and physicsNow both count scaled game time, and physicsNow trails now by less than one step
// once RunPhysicsSteps is done. The sums are doubles so that small deltas still add up after hours
// of play.
struct FrameClock {
    double now = 0;
    double unscaledNow = 0;
    double physicsNow = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    int targetFrameRate = 0;
    int frame = 0;
    bool inPhysicsStep = false;
} frameClock;

// The map is built on first use because hooks at namespace scope register before main, in no fixed
// order between source files. Hooks of one phase in different files must therefore not rely on
// their order.
std::vector<void (*)()>& Hooks(FramePhase phase) {
    static std::map<FramePhase, std::vector<void (*)()>> hooks;
    return hooks[phase];
}

void RunHooks(FramePhase phase) {
    // Each hook has a guard of its own, so one that throws does not keep the rest of the phase
    // from running.
    for (auto function : Hooks(phase)) Guard("the frame", function);
}

void AdvanceClock(double seconds) {
    // Only game time is capped. At scale 0.5 a frame of 1 second adds 0.125 to now but the full 1
    // to unscaledNow.
    double scaled = std::min(seconds, kLongestFrame) * frameClock.scale;
    frameClock.now += scaled;
    frameClock.delta = static_cast<float>(scaled);
    frameClock.unscaledNow += seconds;
    frameClock.unscaledDelta = static_cast<float>(seconds);
    ++frameClock.frame;
}

void RunPhysicsSteps(World& world) {
    frameClock.inPhysicsStep = true;
    // The remainder is carried over: with a step of 0.02, say, a first frame of 0.05 runs two
    // steps and leaves 0.01 for the next frame.
    while (frameClock.physicsNow + Time::kPhysicsStep <= frameClock.now) {
        frameClock.physicsNow += Time::kPhysicsStep;
        world.RunPhysicsStep();
        RunHooks(FramePhase::Physics);
    }
    frameClock.inPhysicsStep = false;
}

}  // namespace

float Time::now() { return static_cast<float>(frameClock.now); }
double Time::exactNow() { return frameClock.now; }
// Inside a physics step this is the fixed step, so code that multiplies by delta works there
// unchanged.
float Time::delta() { return frameClock.inPhysicsStep ? kPhysicsStep : frameClock.delta; }
double Time::unscaledNow() { return frameClock.unscaledNow; }
float Time::unscaledDelta() { return frameClock.unscaledDelta; }
int Time::frame() { return frameClock.frame; }
float Time::scale() { return frameClock.scale; }
// AdvanceClock reads the scale, so a change made during a frame counts from the next one. The
// lower bound keeps a negative scale from turning game time back.
void Time::SetScale(float scale) { frameClock.scale = std::max(0.f, scale); }
int Time::targetFrameRate() { return frameClock.targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { frameClock.targetFrameRate = std::max(0, framesPerSecond); }

FrameHook::FrameHook(FramePhase phase, void (*function)()) { Hooks(phase).push_back(function); }

void RunFrame(double seconds, bool draw) {
    using enum FramePhase;
    World& world = World::Instance();
    AdvanceClock(seconds);
    world.LoadRequestedScenes();
    // Starts run after scene loading and before physics, so that new components are started ahead
    // of their first PhysicsStep.
    world.RunStarts();
    RunPhysicsSteps(world);
    for (FramePhase phase : {TouchReset, Input, WidgetEvents, Network}) RunHooks(phase);
    world.RunUpdate();
    world.scheduler.RunRoutines(Wait::Kind::Frame);
    world.scheduler.RunTimedCalls();
    RunHooks(Animation);
    world.RunLateUpdate();
    // A second round, for components that came up during this frame, before it is settled and
    // drawn.
    world.RunStarts();
    world.RunDestruction();
    RunHooks(Settle);
    if (draw) RunHooks(Draw);
    world.scheduler.RunRoutines(Wait::Kind::EndOfFrame);
    // Catches what the hooks and end-of-frame routines above have doomed since the first pass.
    world.RunDestruction();
}

void DrawFrame() {
    // The hooks see no time passing, so what moves by delta stays where it is. The last frame's
    // values come back afterwards.
    float delta = std::exchange(frameClock.delta, 0);
    float unscaledDelta = std::exchange(frameClock.unscaledDelta, 0);
    RunHooks(FramePhase::Settle);
    RunHooks(FramePhase::Draw);
    frameClock.delta = delta;
    frameClock.unscaledDelta = unscaledDelta;
}

void ResetWorld() {
    // The world goes first, while the assets its objects may use are still loaded. The Reset hooks
    // come last and find the clock at 0 and the scale at 1.
    World::Instance().Clear();
    ForgetAssets();
    frameClock = {};
    RunHooks(FramePhase::Reset);
}

}  // namespace engine
