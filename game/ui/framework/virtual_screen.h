#pragma once

#include "engine/base/math.h"

/// The virtual screen that menus lay themselves out against: its shorter side is at least 600 units and it keeps the
/// window's aspect. The UI root recomputes it every frame.
namespace velk::ui {

struct VirtualSize {
    int width = 0;
    int height = 0;
};

/// For a window of that many pixels; a 1920 x 1080 window gives 1067 x 600, 1024 x 768 gives 1000 x 750.
VirtualSize ComputeVirtualSize(engine::Vec2Int window);

class VUI {
public:
    /// 0 until first computed.
    static int width();
    static int height();
    static void Recompute();

    /// Window pixels per virtual unit, for the immediate-mode GUI to draw at; computes the size first when no UI root
    /// has yet.
    static float DownScale();
    static float scale() { return scale_; }

    /// From window pixels to units about the screen's middle: y up for ScreenPoint, down for FromScreenPoint.
    static engine::Vec3 ScreenPoint(engine::Vec3 pixels);
    static engine::Vec3 FromScreenPoint(engine::Vec3 pixels);
    static engine::Vec2 FromScreenSize(engine::Vec2 pixels);

private:
    static inline float scale_ = 1;
};

}  // namespace velk::ui
