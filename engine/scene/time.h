#pragma once

/// The time of the frame, in seconds since start. It is constant within a frame.
namespace engine::Time {

inline constexpr float kPhysicsStep = 0.02f;

/// Game time, which follows the time scale.
float now();
double exactNow();
/// The game time that this frame covers; inside a physics step, that step's.
float delta();

double unscaledNow();
float unscaledDelta();

int frame();
float scale();
void SetScale(float scale);

/// The frames a second that the window's loop paces itself to; 0 runs as fast as it can. A virtual clock ignores it.
int targetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

}  // namespace engine::Time
