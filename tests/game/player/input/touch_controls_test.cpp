/*
 * Checks the on-screen controls, from finger events to the axes, buttons and keys that VelkInput
 * reports. Most tests use the hand-built pad of the input fixture, already revealed by a tap; two
 * of them start on it while it is still hidden or unused. The TouchSceneTest cases load the real
 * touch_controls scene instead and find its parts by path. In all of them events are queued first
 * and take effect in the next frame, so presses, moves and releases are set apart by RunFrames.
 */
#include <string>

#include "engine/host/device.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "game/core/objects_holder_script.h"
#include "tests/game/player/input/input_fixture.h"

namespace velk {
namespace {

using TouchSceneTest = SceneTest;

// The fixture's constructor has run before this one, so the tap finds a finished pad. The tests
// start with the controls shown and no finger down.
class TouchTest : public PlayerInputTest {
protected:
    TouchTest() { RevealTouch(); }

    // The frame between the two events lets a control take the finger at the start point, so that
    // the move is then measured from there. The finger stays down and the caller has to lift it.
    void Drag(int id, engine::Vec2 from, engine::Vec2 by) {
        Finger(id, from);
        RunFrames(1);
        Finger(id, from + by);
        RunFrames(1);
    }
};

// A key, a mouse button and a mouse move together, over several frames, must leave the pad hidden.
// The first finger alone brings it up, within one frame.
TEST_F(PlayerInputTest, ControlsStayHiddenUntilATouch) {
    engine::Ref<engine::Object> controls = ui->Find("controls");
    Key("w", true);
    Button(0, true);
    Move({30, 0});
    RunFrames(3);
    EXPECT_FALSE(controls->activeSelf());
    Finger(0, {640, 360});
    RunFrames(1);
    EXPECT_TRUE(controls->activeSelf());
}

TEST_F(TouchTest, StickAndLookZoneTakeTwoFingersAtOnce) {
    engine::Vec2 onStick = Centre(*stick);
    engine::Vec2 onZone = Centre(*look) + engine::Vec2{0, -150};
    Finger(0, onStick);
    Finger(1, onZone);
    RunFrames(1);
    EXPECT_TRUE(stick->Pressed());
    EXPECT_TRUE(look->Pressed());

    // 30 pixels are 25 units on this window, half the ring's radius; a tenth of the width looks by 4.
    Finger(0, onStick + engine::Vec2{30, 0});
    Finger(1, onZone + engine::Vec2{128, 0});
    RunFrames(1);
    EXPECT_NEAR(VelkInput::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(VelkInput::GetAxis("Vertical"), 0, 1e-4f);
    EXPECT_NEAR(VelkInput::GetAxis("Mouse X"), 4, 1e-4f);

    // A look value is the step since the finger's last position, not the distance from where it
    // landed. This step is straight up, so Mouse X drops from 4 to 0 although the finger is still
    // 128 pixels to the right.
    Finger(1, onZone + engine::Vec2{128, -72});  // up a tenth of the height looks up by 4
    RunFrames(1);
    EXPECT_NEAR(VelkInput::GetAxis("Mouse Y"), 4, 1e-4f);
    EXPECT_NEAR(VelkInput::GetAxis("Mouse X"), 0, 1e-4f);
    RunFrames(1);
    EXPECT_EQ(VelkInput::GetAxis("Mouse Y"), 0);                 // no event, no drag
    EXPECT_NEAR(VelkInput::GetAxis("Horizontal"), 0.5f, 1e-4f);  // the held stick keeps its vector

    // A second finger on the held stick does not take it over.
    Finger(2, onStick + engine::Vec2{-60, 0});
    // The second finger lands 60 pixels to the left and then drags 60 further. Had the stick
    // followed it, the axis would have turned negative instead of staying at 0.5.
    RunFrames(1);
    Finger(2, onStick + engine::Vec2{-120, 0});
    RunFrames(1);
    EXPECT_NEAR(VelkInput::GetAxis("Horizontal"), 0.5f, 1e-4f);

    // Both fingers go up in one frame: the axes must fall to 0 in that same frame, and
    // JustReleased holds for that frame alone.
    Finger(0, onStick + engine::Vec2{30, 0}, false);
    Finger(1, onZone, false);
    RunFrames(1);
    EXPECT_TRUE(stick->JustReleased());
    EXPECT_FALSE(stick->Pressed());
    EXPECT_EQ(VelkInput::GetAxis("Horizontal"), 0);
    EXPECT_EQ(VelkInput::GetAxis("Mouse X"), 0);
    RunFrames(1);
    EXPECT_FALSE(stick->JustReleased());
}

// A dynamic stick has no fixed place: its ring is hidden until a finger lands and is then centred
// under it, here 100 pixels left of and 60 below the middle. With dynamic mode off the ring shows
// without a finger.
TEST_F(TouchTest, DynamicStickRingFollowsTheFingerAndShowsOnlyWhileHeld) {
    engine::Ref<engine::Object> ring = stick->baseSprite->object();
    EXPECT_FALSE(ring->activeSelf());
    engine::Vec2 at = Centre(*stick) + engine::Vec2{-100, 60};
    Finger(0, at);
    RunFrames(1);
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_NEAR(Centre(*stick->baseSprite).x, at.x, 0.5f);
    EXPECT_NEAR(Centre(*stick->baseSprite).y, at.y, 0.5f);
    Finger(0, at, false);
    RunFrames(1);
    EXPECT_FALSE(ring->activeSelf());

    stick->SetDynamicMode(false);
    RunFrames(1);
    EXPECT_TRUE(ring->activeSelf());
}

TEST_F(TouchTest, ReturningStickGoesHomeWhenLetGo) {
    engine::Ref<TouchStickReturn> back = Make<TouchStickReturn>("back", ui->Find("controls"), {300, 300}, {-300, 0});
    engine::Ref<engine::Object> ring = engine::Object::Create("ring", back->object());
    ring->SetLocalPosition({20, 40, 0});
    back->baseSprite = ring->Add<engine::Widget>();
    back->baseSprite->size = {100, 100};
    // This stick takes the place of the fixture's in the controller's list, so the axis read below
    // comes from it.
    controller->sticks = {back};
    RunFrames(1);
    engine::Vec2 at = Centre(*back) + engine::Vec2{-60, -60};
    Finger(0, at);
    RunFrames(1);
    EXPECT_NEAR(Centre(*back->baseSprite).x, at.x, 0.5f);
    Finger(0, at + engine::Vec2{24, 0});
    RunFrames(1);
    // 24 pixels are 20 units, and 20 of the ring's radius of 50 is 0.4.
    EXPECT_NEAR(VelkInput::GetAxis("Horizontal"), 0.4f, 1e-4f);
    Finger(0, at, false);
    RunFrames(2);
    // The ring goes back to the local position it was given at the start, not to the stick's
    // middle, and unlike a dynamic ring it stays visible.
    EXPECT_EQ(ring->localPosition(), (engine::Vec3{20, 40, 0}));
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_EQ(back->GetVec(), engine::Vec2{});
}

TEST_F(TouchTest, HudPlacesAndSizesTheStick) {
    engine::Ref<engine::Object> ring = stick->baseSprite->object();
    engine::Rect area = stick->object()->Get<engine::Widget>()->screenRect();
    stick->SetDynamicMode(false);
    stick->SetPos(area.min() + engine::Vec2{60, 80});
    RunFrames(1);
    // screenRect gives the ring's corner in units; adding 50, half of its width of 100, gives the
    // centre that SetPos placed.
    EXPECT_NEAR(stick->baseSprite->screenRect().x + 50, area.x + 60, 1e-3f);
    EXPECT_NEAR(stick->baseSprite->screenRect().y + 50, area.y + 80, 1e-3f);
    // A point 500 units outside the corner is pulled back to the edge: the ring's centre ends on
    // area.x, so half of the ring may still stick out.
    stick->SetPos(area.min() - engine::Vec2{500, 500});  // kept inside the stick
    RunFrames(1);
    EXPECT_NEAR(stick->baseSprite->screenRect().x + 50, area.x, 1e-3f);

    // 100 units are 120 pixels here; ask for twice that many inches' worth of pixels.
    float inches = 240 / engine::Device::dpi();
    TouchStick::CalcScaleToFitInch(stick->baseSprite, inches);
    EXPECT_NEAR(ring->localScale().x, 2, 1e-4f);
    // The layout needs a frame to take in the new scale, so that the second call measures a ring
    // of 240 pixels and leaves it alone.
    RunFrames(1);
    TouchStick::CalcScaleToFitInch(stick->baseSprite, inches);  // already tall enough
    EXPECT_NEAR(ring->localScale().x, 2, 1e-4f);
    EXPECT_NEAR(stick->baseSprite->screenRect().height * root->pixelScale(), 240, 0.01f);
}

// Sprinting needs a pull beyond the ring and upwards. The sideways and downward drags go just as
// far without sprinting, and the last drag goes up but covers 30 pixels, 25 units, which is half
// the radius.
TEST_F(TouchTest, PullingUpPastTheRingSprints) {
    stick->YAdditionalMagnitude = true;
    struct Case {
        engine::Vec2 drag;  // 1.5 radii, in pixels
        bool sprints;
    };
    for (Case step : {Case{{0, -90}, true}, Case{{90, 0}, false}, Case{{0, 90}, false}, Case{{0, -30}, false}}) {
        engine::Vec2 at = Centre(*stick);
        Drag(0, at, step.drag);
        EXPECT_EQ(stick->OnSprint(), step.sprints);
        EXPECT_LE(glm::length(stick->GetVec()), 1 + 1e-5f);  // the knob stays on the ring's edge
        Finger(0, at + step.drag, false);
        RunFrames(1);
    }
}

TEST_F(TouchTest, OnScreenButtonPressesItsVirtualKey) {
    engine::Vec2 at = Centre(*jump);
    Finger(3, at);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetButtonDown("Jump"));
    EXPECT_FALSE(look->Pressed());  // the button lies above the look zone
    RunFrames(1);
    EXPECT_FALSE(VelkInput::GetButtonDown("Jump"));
    EXPECT_TRUE(VelkInput::GetButton("Jump"));
    Finger(3, at, false);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetButtonUp("Jump"));
    EXPECT_FALSE(VelkInput::GetButton("Jump"));

    // With a key code set, the same press is read back as that key. The code is changed while no
    // finger is down, so the press and its release belong to the same key.
    jump->key = 114;
    Finger(3, at);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetKeyDown(114));
    // The finger is still down here and no release is sent, so it is the disabling that has to
    // clear the key, or it would stay held.
    jump->object()->SetActive(false);  // disabling a held control lets go of it
    RunFrames(1);
    EXPECT_FALSE(VelkInput::GetKey(114));
}

TEST_F(TouchTest, NonExclusiveZoneAlsoPressesTheButtonBeneath) {
    engine::Ref<HUDTouch> under = Make<HUDTouch>("use", ui->Find("controls"), {100, 100}, {200, -150});
    under->axis = "Use";
    // Raised above the button, the look zone is the one that gets the finger. In the first pass it
    // keeps the touch to itself, and in the second it passes it on as well.
    look->object()->Get<engine::Widget>()->depth = 1;
    controller->zones.push_back(under);
    RunFrames(1);
    engine::Vec2 at = Centre(*under);
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared);
        look->nonExclusiveTouches = shared;
        Finger(4, at);
        RunFrames(1);
        EXPECT_TRUE(look->Pressed());
        EXPECT_EQ(VelkInput::GetButtonDown("Use"), shared);
        // 40 pixels are about 33 units, so the finger is still within the button, which reaches 50
        // units from its centre.
        Finger(4, at + engine::Vec2{40, 0});
        RunFrames(1);
        EXPECT_EQ(VelkInput::GetButton("Use"), shared);
        Finger(4, at + engine::Vec2{40, 0}, false);
        RunFrames(1);
        EXPECT_EQ(VelkInput::GetButtonUp("Use"), shared);
        EXPECT_FALSE(VelkInput::GetButton("Use"));
        // The shared press must not stay latched in the button once the finger is gone.
        EXPECT_FALSE(under->UniPressed());
    }
}

TEST_F(TouchSceneTest, WalkStickIsFixedWhenThePlayerChoseSo) {
    for (bool fixed : {false, true}) {
        // The second pass needs an empty world, or the holder and controller of the first would
        // still be there.
        engine::ResetWorld();
        ObjectsHolderScript* holder = engine::Object::Create("holder")->Add<ObjectsHolderScript>().get();
        // The choice is set before the scene loads, so that the stick finds it when it starts.
        holder->lsticksStaticMode = fixed;
        engine::LoadScene("touch_controls", engine::SceneMode::Add);
        RunFrames(2);
        ASSERT_TRUE(TouchController::instance());
        EXPECT_EQ(TouchController::instance()->GetStick(VelkInput::STICK_WALK)->isDynamic, !fixed);
    }
}

// Several rows carry the name Weapons, and one press by name sets them all: keys 49, 52, 56 and 99
// read as held together. A name or a key code without a row reads as 0 or false, not as an error.
TEST_F(PlayerInputTest, VirtualKeysShareNamesAndLastOneFrame) {
    VelkInput::Press("Weapons", true, false);
    for (int key : {49, 52, 56, 99}) EXPECT_TRUE(VelkInput::GetKey(key));
    EXPECT_TRUE(VelkInput::GetButtonDown("Weapons"));
    RunFrames(1);
    EXPECT_FALSE(VelkInput::GetButtonDown("Weapons"));
    EXPECT_TRUE(VelkInput::GetButton("Weapons"));
    EXPECT_EQ(VelkInput::GetAxis("Weapons"), 1);
    EXPECT_EQ(VelkInput::GetAxis("Nothing"), 0);
    EXPECT_FALSE(VelkInput::GetButton("Nothing"));
    EXPECT_FALSE(VelkInput::GetKey(1000));
}

// The controls as the battle's content lays them out: the buttons lie over the look zone, and the walk stick and the
// look zone are what the facade reads.
TEST_F(TouchSceneTest, TouchControlsSceneWalksLooksAndFires) {
    engine::UiRoot::SetWindowSize({1280, 720});
    engine::LoadScene("touch_controls");
    RunFrames(2);
    engine::Ref<TouchController> controller = TouchController::instance();
    ASSERT_TRUE(controller);
    // The pad is inactive until a touch, so the search has to take in inactive objects. The lambda
    // below uses the plain search and is called after the pad has come up.
    engine::Ref<engine::Object> pad = engine::FindObject("ui/touch_controls/pad", engine::Search::All);
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->activeSelf());
    auto centre = [](const std::string& path) {
        engine::Ref<engine::Widget> widget = engine::FindObject(path)->Get<engine::Widget>();
        engine::Rect rect = widget->screenRect();
        return engine::UiRoot::roots().back()->ToPixels(
            engine::Vec2{rect.x + rect.width / 2, rect.y + rect.height / 2});
    };
    auto finger = [](int id, engine::Vec2 position, bool down) {
        engine::Input::Event event;
        event.kind = engine::Input::Event::Kind::Touch;
        event.touchId = id;
        event.position = position;
        event.down = down;
        engine::Input::Queue(event);
    };
    finger(0, {10, 10}, true);
    RunFrames(1);
    finger(0, {10, 10}, false);
    RunFrames(2);
    ASSERT_TRUE(pad->activeSelf());
    EXPECT_EQ(controller->GetZone(VelkInput::ZONE_FIRE)->GetName(), "look");
    EXPECT_EQ(controller->GetStick(VelkInput::STICK_WALK)->object()->name(), "stick");

    engine::Vec2 fire = centre("ui/touch_controls/pad/fire");
    engine::Vec2 walk = centre("ui/touch_controls/pad/stick");
    finger(1, fire, true);
    finger(2, walk, true);
    RunFrames(1);
    EXPECT_TRUE(VelkInput::GetButtonDown("Fire1"));
    // The fire button lies over the look zone and takes the finger for itself, so firing does not
    // turn the view.
    EXPECT_FALSE(controller->GetZone(VelkInput::ZONE_FIRE)->Pressed());
    // 300 pixels up are 250 units, far past the ring: the axis stops at 1, and the rest of the
    // pull counts as a sprint. Finger 1 sends no event in this frame, yet the trigger stays held.
    finger(2, walk + engine::Vec2{0, -300}, true);
    RunFrames(1);
    EXPECT_NEAR(VelkInput::GetAxis("Vertical"), 1, 1e-4f);
    EXPECT_TRUE(controller->GetStick(VelkInput::STICK_WALK)->OnSprint());
    EXPECT_TRUE(VelkInput::GetButton("Fire1"));
}

}  // namespace
}  // namespace velk
