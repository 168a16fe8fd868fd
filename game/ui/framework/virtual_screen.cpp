/*
 * Derives the virtual screen's size from the window and converts window pixels into its units.
 * Recompute stores the size in `active`, which the conversions read; until it has run once they
 * give 0, except DownScale, which runs it itself.
 */
#include "game/ui/framework/virtual_screen.h"

#include <cmath>

#include "engine/base/math.h"
#include "engine/widgets/ui_root.h"

namespace velk::ui {
namespace {

VirtualSize active;

// Halves go to the even neighbour, as with the default rounding mode.
engine::Vec2 WindowPixels() {
    engine::Vec2Int pixels = engine::UiRoot::windowSize();
    // At least one pixel each way, as the conversions divide by these.
    return {static_cast<float>(std::max(pixels.x, 1)), static_cast<float>(std::max(pixels.y, 1))};
}

}  // namespace

VirtualSize ComputeVirtualSize(engine::Vec2Int window) {
    float w = static_cast<float>(std::max(window.x, 1));
    float h = static_cast<float>(std::max(window.y, 1));
    // The height is chosen first and the width follows by the same scale. 1920 x 1080 gives 562,
    // raised to 600, and a scale of 600 / 1080; an upright 1080 x 1920 gives 1778 and a width of
    // 1000.
    int heightAtThousand = engine::RoundToInt(1000.f / (w / h));
    float shorter = static_cast<float>(std::max(heightAtThousand, 600));
    float scale = shorter / h;
    return {engine::RoundToInt(scale * w), engine::RoundToInt(scale * h)};
}

int VUI::width() { return active.width; }
int VUI::height() { return active.height; }

void VUI::Recompute() { active = ComputeVirtualSize(engine::UiRoot::windowSize()); }

float VUI::DownScale() {
    if (active.width < 1) Recompute();
    scale_ = WindowPixels().x / static_cast<float>(active.width);
    return scale_;
}

engine::Vec3 VUI::ScreenPoint(engine::Vec3 pixels) {
    // An odd size loses its half pixel: a height of 1081 has its centre at 540.
    engine::Vec2Int centre = engine::UiRoot::windowSize() / 2;  // in whole pixels
    engine::Vec2 size = WindowPixels();
    return {(pixels.x - static_cast<float>(centre.x)) / size.x * static_cast<float>(active.width),
            (pixels.y - static_cast<float>(centre.y)) / size.y * static_cast<float>(active.height), pixels.z};
}

engine::Vec3 VUI::FromScreenPoint(engine::Vec3 pixels) {
    engine::Vec3 point = ScreenPoint(pixels);
    return {point.x, -point.y, point.z};
}

engine::Vec2 VUI::FromScreenSize(engine::Vec2 pixels) {
    engine::Vec2 size = WindowPixels();
    return {pixels.x / size.x * static_cast<float>(active.width),
            pixels.y / size.y * static_cast<float>(active.height)};
}

}  // namespace velk::ui
