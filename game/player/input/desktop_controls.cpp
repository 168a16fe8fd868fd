#include "game/player/input/desktop_controls.h"

#include <array>
#include <utility>

#include "engine/input/input.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"
#include "engine/widgets/ui_events.h"
#include "game/player/input/velk_input.h"

namespace velk {
namespace {

// Rows that a phone presses only from its on-screen buttons: digits 1 to 8, q (sprint) and c (weapon list).
constexpr std::array kVirtualKeys{49, 50, 51, 52, 53, 54, 55, 56, 113, 99};

engine::Ref<DesktopControls>& Current() {
    static engine::Ref<DesktopControls> current;
    return current;
}

float KeyAxis(std::string_view minus, std::string_view plus) {
    return (engine::Input::Key(plus) ? 1.0f : 0.0f) - (engine::Input::Key(minus) ? 1.0f : 0.0f);
}

void FeedCurrent() {
    if (engine::Ref<DesktopControls> controls = Current(); controls && controls->live()) controls->Feed();
}

engine::FrameHook feed(engine::FramePhase::Network, &FeedCurrent);

}  // namespace

void DesktopControls::Describe(engine::Type<DesktopControls>& type) {
    type.Field("degreesPerPixel", &DesktopControls::degreesPerPixel)
        .Field("startSensitivity", &DesktopControls::startSensitivity);
}

engine::Ref<DesktopControls> DesktopControls::instance() { return Current(); }

void DesktopControls::Enable() { Current() = engine::Ref<DesktopControls>(this); }

void DesktopControls::Disable() {
    ReleaseAll();
    Capture(false);
    if (Current().get() == this) Current() = {};
}

void DesktopControls::SetPawnControl(bool control) {
    pawnControl_ = control;
    waiting = control ? Wait::Capture : Wait::Nothing;
    if (!control) {
        ReleaseAll();
        Capture(false);
    }
    TryCapture();
}

float DesktopControls::Axis(std::string_view name) {
    engine::Ref<DesktopControls> controls = Current();
    if (!controls || !controls->live() || !engine::Input::pointerCaptured()) return 0;
    if (name == "Horizontal") return KeyAxis("a", "d");
    if (name == "Vertical") return KeyAxis("s", "w");
    // Window y grows downward, the look axis upward.
    float scale = controls->degreesPerPixel / controls->startSensitivity;
    if (name == "Mouse X") return engine::Input::mouseDelta().x * scale;
    if (name == "Mouse Y") return -engine::Input::mouseDelta().y * scale;
    if (name == "Mouse ScrollWheel") return engine::Input::wheel().y;
    return 0;
}

void DesktopControls::Feed() {
    bool captured = engine::Input::pointerCaptured();
    bool typing = VelkInput::TextFocused();
    if (captured && (engine::Input::KeyDown("escape") || typing)) {
        ReleaseAll();
        Capture(false);
        waiting = typing ? Wait::Typing : Wait::Click;
        return;
    }
    if (!captured) {
        if (waiting == Wait::Typing && !typing) waiting = Wait::Capture;
        // The interface has had this click; only one on the bare game view takes the pointer back.
        bool onView = !engine::UiEvents::hovered();
        if (engine::Input::MouseButtonDown(0)) clickOnView = waiting == Wait::Click && onView;
        if (clickOnView && engine::Input::MouseButtonUp(0)) {
            clickOnView = false;
            if (onView) waiting = Wait::Capture;
        }
        TryCapture();
        return;
    }
    // A tap shorter than a frame is a press in its frame and a release in the next, so that it acts once and leaves
    // nothing held.
    for (int key : std::exchange(keysToRelease, {})) VelkInput::Press(key, false, true);
    if (!typing) {
        for (int key : kVirtualKeys) {
            std::string name = VelkInput::KeyName(key);
            bool down = engine::Input::KeyDown(name);
            bool up = engine::Input::KeyUp(name);
            if (down && up && !engine::Input::Key(name)) keysToRelease.push_back(key);
            if (down || up) VelkInput::Press(key, down, up && !down);
        }
    }
    // The buttons of the frame that took the pointer were the interface's: a click that started the battle at once
    // would fire its first shot.
    if (engine::Time::frame() == capturedInFrame) return;
    for (auto [button, held, axis, release] :
         {std::tuple{0, &firing, "Fire1", &releaseFire}, std::tuple{1, &aiming, "Fire2", &releaseAim}}) {
        if (std::exchange(*release, false) && *held) {
            *held = false;
            VelkInput::Press(axis, false, true);
        }
        bool down = engine::Input::MouseButtonDown(button);
        // A release whose press went to the interface, or took the pointer, fires nothing.
        bool up = engine::Input::MouseButtonUp(button) && (*held || down);
        if (!down && !up) continue;
        if (down && up) {
            *held = true;
            *release = !engine::Input::MouseButton(button);  // else pressed again since: it stays down
            VelkInput::Press(axis, true, false);
            continue;
        }
        *held = down;
        VelkInput::Press(axis, down, up);
    }
}

// Waits for every mouse button to be up, so that the interface, which saw a press, also sees its release.
void DesktopControls::TryCapture() {
    if (waiting != Wait::Capture || !live()) return;
    for (int button = 0; button < 3; ++button) {
        if (engine::Input::MouseButton(button)) return;
    }
    waiting = Wait::Nothing;
    Capture(true);
}

void DesktopControls::Capture(bool captured) {
    if (engine::Input::pointerCaptured() == captured) return;
    engine::Input::SetPointerCaptured(captured);
    if (captured) capturedInFrame = engine::Time::frame();
}

// Nothing stays pressed when the pointer is freed: the button's release never reaches us afterwards.
void DesktopControls::ReleaseAll() {
    keysToRelease.clear();
    releaseFire = releaseAim = false;
    for (auto [held, axis] : {std::pair{&firing, "Fire1"}, std::pair{&aiming, "Fire2"}}) {
        if (*held) VelkInput::Press(axis, false, true);
        *held = false;
    }
    for (int key : kVirtualKeys) {
        for (VelkKeyInput& row : VelkInput::keyInput()) {
            if (row.key == key && row.val == 1) VelkInput::Press(key, false, true);
        }
    }
}

}  // namespace velk
