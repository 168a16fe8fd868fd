#include "game/core/velk_screen.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/host/window.h"
#include "engine/render/quality.h"
#include "engine/scene/frame.h"

namespace velk::VelkScreen {
namespace {

namespace prefs = engine::Preferences;

constexpr int kHalvedAbove = 1200;  // pixels of width
constexpr float kStepScale = 0.1f, kStepBase = 0.5f;
constexpr std::string_view kNativeWidth = "DeviceScreenResolution_wigth";
constexpr std::string_view kNativeHeight = "DeviceScreenResolution_height";

int _resolution_index = 1;
bool _fullscreen = false;

// The picture scale goes back to 1 with a new run of the world, and so does the step.
const engine::FrameHook forget(engine::FramePhase::Reset, [] { _resolution_index = 1; });

engine::Vec2Int WindowSize() { return engine::Window::Instance().size(); }

}  // namespace

std::array<engine::Vec2Int, 2> screenResolutions() {
    engine::Vec2Int size = WindowSize();
    engine::Vec2Int reduced = size.x > kHalvedAbove ? size / 2 : size;
    return {reduced, size};
}

engine::Vec2Int screenResolution() {
    // The options' steps go past the two entries; the entry is the nearest one.
    return screenResolutions()[std::clamp(_resolution_index, 0, 1)];
}

int resolution_index() { return _resolution_index; }

void SetResolutionIndex(int value) {
    // Compared with the step really held, so that a step above 1 can go back to 1.
    if (value == _resolution_index) return;
    _resolution_index = value;
    if (prefs::GetInt(kNativeWidth, 0) == 0) {
        engine::Vec2Int native = WindowSize();
        prefs::SetInt(kNativeWidth, native.x);
        prefs::SetInt(kNativeHeight, native.y);
    }
    engine::Quality::SetPictureScale(static_cast<float>(value) * kStepScale + kStepBase);
}

bool fullScreen() { return _fullscreen; }

void SetFullScreen(bool value) {
    engine::Log("Change fullscreen {}", value ? "True" : "False");
    engine::Window::Instance().SetFullscreen(value);
    _fullscreen = value;
}

}  // namespace velk::VelkScreen
