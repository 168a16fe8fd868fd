/*
 * Builds an interface with desktop and touch controls in a test scene and feeds it made-up input,
 * whose outcome tests read through VelkInput. The constructor makes the object tree, hands the
 * stick and the look zone to the controller and runs a frame. The static helpers only queue events
 * in engine::Input, so a test has to run a frame before it can see what an event did.
 */
#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/widgets/ui_root.h"
#include "game/player/input/desktop_controls.h"
#include "game/player/input/touch_controls.h"
#include "game/player/input/velk_input.h"
#include "tests/support/scene_test.h"

namespace velk {

/// A 1280x720 window with the desktop controls and the touch controls: a dynamic walk stick on the left half with a
/// ring of radius 50 units, the look zone on the right half, and a jump button over the look zone.
class PlayerInputTest : public SceneTest {
protected:
    PlayerInputTest() {
        engine::UiRoot::SetWindowSize({1280, 720});
        // These rows are static and outlive a test, so a key left pressed by one test would still
        // be down in the next.
        for (VelkKeyInput& row : VelkInput::keyInput()) row.val = row.time = 0;
        ui = engine::Object::Create("ui");
        root = ui->Add<engine::UiRoot>();
        desktop = ui->Add<DesktopControls>();
        engine::Ref<engine::Object> controls = engine::Object::Create("controls", ui);
        // The 600 units of height fill the 720 pixels of the window, so a unit is 1.2 pixels, and
        // 1066 units come to about 1279 pixels, nearly the whole width.
        controls->Add<engine::Widget>()->size = {1066, 600};

        stick = Make<TouchStick>("stick", controls, {533, 600}, {-266, 0});
        engine::Ref<engine::Object> ring = engine::Object::Create("ring", stick->object());
        stick->baseSprite = ring->Add<engine::Widget>();
        stick->baseSprite->size = {100, 100};
        stick->headSprite = engine::Object::Create("knob", ring)->Add<engine::Widget>();
        stick->headSprite->size = {40, 40};

        look = Make<TouchZone>("look", controls, {533, 600}, {266, 0});
        jump = Make<HUDTouch>("jump", controls, {100, 100}, {400, 200});
        jump->axis = "Jump";
        // The button spans 350 to 450 units across, inside the look zone, so both want a finger
        // there. The higher depth gives it to the button.
        jump->object()->Get<engine::Widget>()->depth = 5;

        controller = ui->Add<TouchController>();
        controller->controls = {controls};
        controller->sticks = {stick};
        controller->zones = {look};
        // The layout has to run once before Centre can give positions.
        RunFrames(1);
    }

    // The widget goes on before T, so a control already has its area when it is added.
    template <class T>
    engine::Ref<T> Make(const std::string& name, engine::Ref<engine::Object> parent, engine::Vec2 size,
                        engine::Vec2 position) {
        engine::Ref<engine::Object> object = engine::Object::Create(name, parent);
        object->SetLocalPosition({position, 0});
        object->Add<engine::Widget>()->size = size;
        return object->Add<T>();
    }

    /// The centre of a control's widget in window pixels, as the last layout placed it.
    engine::Vec2 Centre(const engine::Component& control) const {
        engine::Rect rect = control.object()->Get<engine::Widget>()->screenRect();
        return root->ToPixels(engine::Vec2{rect.x + rect.width / 2, rect.y + rect.height / 2});
    }

    static void Key(const std::string& name, bool down) {
        engine::Input::Event event;
        event.kind = engine::Input::Event::Kind::Key;
        event.key = name;
        event.down = down;
        engine::Input::Queue(event);
    }
    static void Button(int button, bool down, engine::Vec2 position = {640, 360}) {
        engine::Input::Event event;
        event.kind = engine::Input::Event::Kind::MouseButton;
        event.button = button;
        event.down = down;
        event.position = position;
        engine::Input::Queue(event);
    }
    // The position counts from the middle of the window, not from the last event: Move({30, 0})
    // puts the pointer at 670, 360 however often it is called.
    static void Move(engine::Vec2 delta) {
        engine::Input::Event event;
        event.kind = engine::Input::Event::Kind::MouseMove;
        event.position = engine::Vec2{640, 360} + delta;
        event.delta = delta;
        engine::Input::Queue(event);
    }
    static void Wheel(float steps) {
        engine::Input::Event event;
        event.kind = engine::Input::Event::Kind::Wheel;
        event.delta = {0, steps};
        engine::Input::Queue(event);
    }
    // The same call with down true both lands a finger and moves it; the id tells which. A finger
    // stays down until an event with its id and down false.
    static void Finger(int id, engine::Vec2 position, bool down = true) {
        engine::Input::Event event;
        event.kind = engine::Input::Event::Kind::Touch;
        event.touchId = id;
        event.position = position;
        event.down = down;
        engine::Input::Queue(event);
    }
    /// Reveals the touch controls with a tap on nothing in particular, as a phone's first touch would.
    void RevealTouch() {
        // Id 9 is apart from the ids that the tests press with, and the finger is lifted again so
        // that no touch is left over.
        Finger(9, {640, 700});
        RunFrames(1);
        Finger(9, {640, 700}, false);
        RunFrames(1);
    }

    engine::Ref<engine::Object> ui;
    engine::Ref<engine::UiRoot> root;
    engine::Ref<DesktopControls> desktop;
    engine::Ref<TouchController> controller;
    engine::Ref<TouchStick> stick;
    engine::Ref<TouchZone> look;
    engine::Ref<HUDTouch> jump;
};

}  // namespace velk
