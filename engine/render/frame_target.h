#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math.h"

/// The picture of a frame: 3D first, the interface over it, then to the screen or into a file. Internal to the
/// drawing layer and the window.
namespace engine::render {

/// Draws the scene's cameras once per frame that draws; whichever of the Draw phase and the first canvas call comes
/// first does it, so the interface is always over the 3D picture.
void EnsureSceneDrawn();
/// Draws what the canvas still holds.
void FinishFrame();
void CopyFrameToScreen(Vec2Int size);
/// The finished frame, rows from the top, 4 bytes a pixel. Empty when nothing can be read.
std::vector<std::uint8_t> ReadFrame(Vec2Int& size);
/// Binds the frame's framebuffer; false before anything was drawn into it.
bool BindFrame();
/// Returns when the GPU has done all that was asked of it, so that a benchmark measures the drawing itself.
void WaitForGpu();
/// Before the context goes.
void ReleaseFrameTargets();

}  // namespace engine::render
