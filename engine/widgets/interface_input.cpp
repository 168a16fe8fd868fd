#include "engine/input/input.h"
#include "engine/scene/frame.h"
#include "engine/widgets/immediate.h"
#include "engine/widgets/ui_events.h"

// Hands the device's input of each frame to the interface: mouse buttons, the wheel, touches, typing and the keys that
// edit text. A captured pointer steers the game and reaches no widget.
namespace engine {
namespace {

constexpr std::string_view kEditingKeys[] = {"backspace", "return", "keypad enter"};

Vec2 fedMouse{};

// Only what the device reports: a position that did not change moves nothing.
void FeedMouse() {
    if (Input::pointerCaptured()) return;
    Vec2 mouse = Input::mousePosition();
    if (std::exchange(fedMouse, mouse) != mouse) UiEvents::MouseMove(mouse);
    for (int button = 0; button < 3; ++button) {
        int id = UiEvents::kLeftMouse - button;
        if (Input::MouseButtonDown(button)) UiEvents::PointerDown(id, mouse);
        if (Input::MouseButtonUp(button)) UiEvents::PointerUp(id, mouse);
    }
    if (Input::MouseButtonDown(0)) Immediate::PointerDown(mouse);
    if (Input::MouseButtonUp(0)) Immediate::PointerUp(mouse);
    if (float steps = Input::wheel().y; steps != 0) {
        UiEvents::Wheel(mouse, steps);
        Immediate::Wheel(steps);
    }
}

void FeedTouches() {
    for (const Input::Touch& touch : Input::touches()) {
        switch (touch.phase) {
            case Input::Touch::Phase::Began:
                UiEvents::PointerDown(touch.id, touch.position);
                Immediate::PointerDown(touch.position);
                break;
            case Input::Touch::Phase::Moved: UiEvents::PointerMove(touch.id, touch.position); break;
            case Input::Touch::Phase::Ended:
                UiEvents::PointerUp(touch.id, touch.position);
                Immediate::PointerUp(touch.position);
                break;
            case Input::Touch::Phase::Stationary: break;
        }
    }
}

void FeedKeyboard() {
    UiEvents::TypeText(Input::text());
    Immediate::TypeText(Input::text());
    for (std::string_view key : kEditingKeys) {
        if (!Input::KeyDown(key)) continue;
        UiEvents::PressKey(key);
        Immediate::PressKey(key);
    }
}

void FeedInterface() {
    FeedMouse();
    FeedTouches();
    FeedKeyboard();
    UiEvents::Refresh();
}

void Forget() { fedMouse = {}; }

FrameHook feed(FramePhase::WidgetEvents, &FeedInterface);
FrameHook reset(FramePhase::Reset, &Forget);

}  // namespace
}  // namespace engine
