#pragma once

/// The input layer's side of the operating system, which only this folder's SDL code knows.
namespace engine::Input::detail {

/// Turns what the system reports into events on the queue, and hands window events to the window. Does nothing
/// while SDL's video is not up.
void PumpSystemEvents();
void CapturePointer(bool captured);

}  // namespace engine::Input::detail
