#include <string>
#include <utility>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/ui_events.h"
#include "tests/game/player/input/input_fixture.h"

namespace velk {
namespace {

using engine::Input::pointerCaptured;

class DesktopTest : public PlayerInputTest {
protected:
    DesktopTest() { desktop->SetPawnControl(true); }

    struct Axes {
        float horizontal, vertical;
    };
    static Axes Walk() { return {VelkInput::GetAxis("Horizontal"), VelkInput::GetAxis("Vertical")}; }
};

TEST_F(DesktopTest, WasdAndTheStickGiveTheSameAxes) {
    RevealTouch();
    struct Case {
        const char* key;
        engine::Vec2 drag;  // window pixels, far past the ring's edge
    };
    for (Case step : {Case{"w", {0, -200}}, Case{"s", {0, 200}}, Case{"a", {-200, 0}}, Case{"d", {200, 0}}}) {
        SCOPED_TRACE(step.key);
        Key(step.key, true);
        RunFrames(1);
        Axes keys = Walk();
        Key(step.key, false);
        RunFrames(1);
        EXPECT_EQ(Walk().horizontal, 0);
        EXPECT_EQ(Walk().vertical, 0);

        engine::Vec2 at = Centre(*stick);
        Finger(1, at);
        RunFrames(1);
        Finger(1, at + step.drag);
        RunFrames(1);
        Axes touch = Walk();
        Finger(1, at + step.drag, false);
        RunFrames(1);
        EXPECT_NEAR(keys.horizontal, touch.horizontal, 1e-5f);
        EXPECT_NEAR(keys.vertical, touch.vertical, 1e-5f);
        EXPECT_NE(keys.horizontal + keys.vertical, 0);
    }
    Key("w", true);
    Key("d", true);
    RunFrames(1);
    EXPECT_EQ(Walk().horizontal, 1);
    EXPECT_EQ(Walk().vertical, 1);
}

TEST_F(DesktopTest, MouseLookTurnsByTheSameDegreesPerPixelEveryFrame) {
    constexpr float kSensitivity = 8.5f;  // what the pawn multiplies the look axes with at first
    Move({100, -50});
    RunFrames(1);
    EXPECT_NEAR(VelkInput::GetAxis("Mouse X") * kSensitivity, 6.6f, 1e-4f);
    EXPECT_NEAR(VelkInput::GetAxis("Mouse Y") * kSensitivity, 3.3f, 1e-4f);  // moving up looks up
    RunFrames(1);
    EXPECT_EQ(VelkInput::GetAxis("Mouse X"), 0);  // no easing: a still mouse stops the view at once

    desktop->SetPawnControl(false);
    Move({100, 0});
    RunFrames(1);
    EXPECT_EQ(VelkInput::GetAxis("Mouse X"), 0);
}

TEST_F(DesktopTest, LeftButtonFiresAndRightButtonAims) {
    Button(0, true);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetButtonDown("Fire1"));
    EXPECT_TRUE(VelkInput::GetButton("Fire1"));
    EXPECT_FALSE(VelkInput::ScreenTouch(false));  // a fire click is not a tap
    RunFrames(1);
    EXPECT_FALSE(VelkInput::GetButtonDown("Fire1"));
    EXPECT_TRUE(VelkInput::GetButton("Fire1"));
    Button(0, false);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetButtonUp("Fire1"));
    EXPECT_FALSE(VelkInput::GetButton("Fire1"));
    EXPECT_LT(VelkInput::GetAxis("Fire1"), 0);  // a release leaves -1, which a fire test must not take for a press

    Button(1, true);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetKeyDown(324));
    EXPECT_TRUE(VelkInput::GetKey(324));
    EXPECT_TRUE(VelkInput::GetButton("Fire2"));
    EXPECT_FALSE(VelkInput::GetButton("Fire1"));
    Button(1, false);
    RunFrames(1);
    EXPECT_FALSE(VelkInput::GetKey(324));
}

// A click or a key tap shorter than a frame (a quick finger, a slow frame) acts once and leaves nothing held.
TEST_F(DesktopTest, APressAndItsReleaseInOneFrameActOnceAndLeaveNothingHeld) {
    desktop->SetPawnControl(true);
    Button(0, true);
    Button(0, false);
    Key("q", true);
    Key("q", false);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetButtonDown("Fire1"));
    EXPECT_TRUE(VelkInput::GetButton("Fire1")) << "the press counts for its frame";
    EXPECT_TRUE(VelkInput::GetKeyDown(113));
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetButtonUp("Fire1"));
    EXPECT_FALSE(VelkInput::GetButton("Fire1")) << "the gun would fire on its own";
    EXPECT_TRUE(VelkInput::GetKeyUp(113));
    EXPECT_FALSE(VelkInput::GetKey(113));
    RunFrames(1);
    EXPECT_FALSE(VelkInput::GetButton("Fire1"));
    EXPECT_FALSE(VelkInput::GetKey(113));

    // Released and pressed again within a frame: it stays held.
    Button(0, true);
    RunFrames(1);
    Button(0, false);
    Button(0, true);
    RunFrames(2);
    EXPECT_TRUE(VelkInput::GetButton("Fire1"));
    Button(0, false);
    RunFrames(1);
    EXPECT_FALSE(VelkInput::GetButton("Fire1"));
}

// The click on a lobby's team button starts the battle at once: its press and release, in one frame, fire nothing.
TEST_F(DesktopTest, AClickThatGivesThePawnControlFiresNothing) {
    desktop->SetPawnControl(false);
    engine::Ref<engine::Object> join = engine::Object::Create("join", ui);
    join->Add<engine::Widget>()->size = {200, 100};
    join->Add<engine::Button>()->click.Add(desktop.get(), [this] { desktop->SetPawnControl(true); });
    RunFrames(1);
    engine::Vec2 onButton = Centre(*join->Get<engine::Widget>());
    Move(onButton - engine::Vec2{640, 360});
    RunFrames(1);
    Button(0, true, onButton);
    Button(0, false, onButton);
    RunFrames(1);
    EXPECT_TRUE(pointerCaptured());
    EXPECT_FALSE(VelkInput::GetButtonDown("Fire1"));
    EXPECT_FALSE(VelkInput::GetButton("Fire1"));
    RunFrames(1);
    EXPECT_FALSE(VelkInput::GetButton("Fire1"));
    EXPECT_FALSE(VelkInput::GetButtonUp("Fire1"));
    Button(0, true);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetButtonDown("Fire1")) << "the next press fires";
}

TEST_F(DesktopTest, DigitsAndTheWheelChooseWeapons) {
    for (int digit = 0; digit <= 9; ++digit) {
        std::string name = std::to_string(digit);
        SCOPED_TRACE(name);
        int code = '0' + digit;
        Key(name, true);
        RunFrames(1);
        EXPECT_TRUE(VelkInput::GetKeyDown(code));
        RunFrames(1);
        EXPECT_FALSE(VelkInput::GetKeyDown(code));
        EXPECT_TRUE(VelkInput::GetKey(code));
        Key(name, false);
        RunFrames(1);
        EXPECT_FALSE(VelkInput::GetKey(code));
    }
    for (float steps : {1.0f, -1.0f}) {
        Wheel(steps);
        RunFrames(1);
        EXPECT_EQ(VelkInput::GetAxis("Mouse ScrollWheel"), steps);
        RunFrames(1);
        EXPECT_EQ(VelkInput::GetAxis("Mouse ScrollWheel"), 0);
    }
}

// Every key that the own pawn reads, by the code it reads it with, goes down for one frame only.
TEST_F(DesktopTest, EveryKeyThePawnReadsAnswers) {
    const std::pair<const char*, int> keys[] = {
        {"return", 13}, {"t", 116},         {"g", 103},          {"q", 113}, {"z", 122}, {"x", 120}, {"c", 99},
        {"e", 101},     {"f", 102},         {"r", 114},          {"y", 121}, {"b", 98},  {"tab", 9}, {"escape", 27},
        {"space", 32},  {"left ctrl", 306}, {"left shift", 304}, {"8", 56},  {"9", 57},  {"0", 48},
    };
    for (auto [name, code] : keys) {
        SCOPED_TRACE(name);
        desktop->SetPawnControl(true);
        Key(name, true);
        RunFrames(1);
        EXPECT_TRUE(VelkInput::GetKeyDown(code));
        EXPECT_TRUE(VelkInput::GetKey(code));
        RunFrames(1);
        EXPECT_FALSE(VelkInput::GetKeyDown(code));
        Key(name, false);
        RunFrames(1);
        EXPECT_TRUE(VelkInput::GetKeyUp(code));
        EXPECT_FALSE(VelkInput::GetKey(code));
    }
    for (auto [name, button] : {std::pair{"space", "Jump"}, std::pair{"left ctrl", "Down"}, std::pair{"q", "Sprint"},
                                std::pair{"r", "Reload"}, std::pair{"e", "Use"}}) {
        SCOPED_TRACE(name);
        Key(name, true);
        RunFrames(1);
        EXPECT_TRUE(VelkInput::GetButtonDown(button));
        Key(name, false);
        RunFrames(1);
    }
}

TEST_F(DesktopTest, TypingInAFieldPressesNoGameKey) {
    engine::Ref<engine::Object> field = engine::Object::Create("chat", ui);
    field->Add<engine::Widget>();
    field->Add<engine::TextInput>()->label = engine::Object::Create("text", field)->Add<engine::Label>();
    engine::UiEvents::Select(field);
    for (auto [name, code] : {std::pair{"r", 114}, std::pair{"y", 121}, std::pair{"b", 98}, std::pair{"2", 50}}) {
        SCOPED_TRACE(name);
        Key(name, true);
        RunFrames(1);
        EXPECT_FALSE(VelkInput::GetKeyDown(code));
        Key(name, false);
        RunFrames(1);
    }
    EXPECT_FALSE(pointerCaptured());  // a field waits for typing and clicks
    engine::UiEvents::Select({});
    RunFrames(1);
    EXPECT_TRUE(pointerCaptured());
}

TEST_F(DesktopTest, PointerIsCapturedOnlyWhileThePlayerSteers) {
    EXPECT_TRUE(pointerCaptured());
    Button(0, true);
    RunFrames(1);
    Key("escape", true);
    RunFrames(1);
    EXPECT_FALSE(pointerCaptured());
    EXPECT_TRUE(VelkInput::GetButtonUp("Fire1"));  // freeing the pointer lets go of the trigger
    Key("escape", false);
    Button(0, false);
    RunFrames(1);

    // A click on the interface stays the interface's.
    engine::Ref<engine::Object> menuButton = engine::Object::Create("menu_button", ui);
    menuButton->Add<engine::Widget>()->size = {200, 100};
    menuButton->Add<engine::Button>();
    RunFrames(1);
    engine::Vec2 onButton = Centre(*menuButton->Get<engine::Widget>());
    Move(onButton - engine::Vec2{640, 360});
    Button(0, true, onButton);
    RunFrames(1);
    EXPECT_FALSE(pointerCaptured());
    EXPECT_FALSE(VelkInput::GetButton("Fire1"));
    Button(0, false, onButton);
    RunFrames(1);
    menuButton->SetActive(false);

    // A click on the game view takes the pointer back, once it is released, and fires nothing.
    Move({0, 0});
    Button(0, true);
    RunFrames(1);
    EXPECT_FALSE(pointerCaptured());
    Button(0, false);
    RunFrames(1);
    EXPECT_TRUE(pointerCaptured());
    EXPECT_FALSE(VelkInput::GetButtonDown("Fire1"));
    EXPECT_FALSE(VelkInput::GetButtonUp("Fire1"));

    // Taking control while a button is held waits for its release, which the interface must see.
    desktop->SetPawnControl(false);
    Button(1, true);
    RunFrames(1);
    desktop->SetPawnControl(true);
    EXPECT_FALSE(pointerCaptured());
    Button(1, false);
    RunFrames(1);
    EXPECT_TRUE(pointerCaptured());
    EXPECT_FALSE(VelkInput::GetButtonUp("Fire2"));

    desktop->SetPawnControl(false);
    EXPECT_FALSE(pointerCaptured());
    Button(0, true);
    RunFrames(1);
    EXPECT_FALSE(pointerCaptured());
    EXPECT_TRUE(VelkInput::ScreenTouch(false));  // with the pointer free a click is a tap again
}

}  // namespace
}  // namespace velk
