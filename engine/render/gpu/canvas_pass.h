#pragma once

/// The canvas's part in a frame. Internal to the drawing layer.
namespace engine::render {

void FlushCanvas();
void ResetCanvasClip();
void ReleaseCanvas();

}  // namespace engine::render
