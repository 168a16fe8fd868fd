#pragma once

#include <array>

#include "engine/base/math.h"

/// The render resolution steps and the full-screen state. A step scales the 3D picture against the native size of
/// the window, never the window or the interface: step 5 is the native size, each step below it a tenth less.
namespace velk::VelkScreen {

/// The window's size, halved when it is wider than 1200 pixels, and the size itself.
std::array<engine::Vec2Int, 2> screenResolutions();
/// The entry of the current step, the index held within the two entries.
engine::Vec2Int screenResolution();
int resolution_index();
/// Scales the picture to step / 10 + 0.5 of the native size. The native size is taken once and kept in the
/// preferences, so that later starts scale from it.
void SetResolutionIndex(int value);
bool fullScreen();
void SetFullScreen(bool value);

}  // namespace velk::VelkScreen
