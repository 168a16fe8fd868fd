#pragma once

/// The frame loop, and how the engine's systems take part in it.
namespace engine {

/// In the order of a frame. The components' own callbacks run where the comments say.
enum class FramePhase {
    Physics,  // after each round of PhysicsStep
    TouchReset,
    Input,
    WidgetEvents,
    Network,
    Animation,  // after Update, routines and timed calls
    Settle,     // after LateUpdate: layout, sound, particles
    Draw,       // skipped in a frame that is not drawn
    Reset,      // not part of a frame: at the end of ResetWorld
};

/// Calls a function in every frame. Define one at namespace scope.
struct FrameHook {
    FrameHook(FramePhase phase, void (*function)());
};

/// Runs one frame that covers `seconds`.
void RunFrame(double seconds, bool draw = false);

/// The frames a second that the game's own loop paces itself to: 60 at start and after ResetWorld, below 1 for as
/// many as it can. A driven or tested world runs its frames as fast as it can whatever this says.
int targetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
/// Seconds that a loop that began its frame at `frameStart` still waits at `now` to keep to the target; never below 0.
double FramePacingWait(double frameStart, double now);

/// Runs only the Settle and Draw phases, to draw what the last frame left.
void DrawFrame();

/// Destroys every object, those kept across scenes too, forgets loaded content and sets time back to 0.
void ResetWorld();

}  // namespace engine
