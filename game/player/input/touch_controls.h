#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/widget.h"

/// The on-screen controls of a battle: a stick to walk, zones that report drags to look, and buttons that press the
/// input facade's virtual keys. Each turns the interface's press, drag and release into state of one frame, held by
/// one touch at a time; the touch controller clears that state at the start of every frame.
namespace velk {

class TouchableControl : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<TouchableControl>& type);

    bool UniPressed() const { return _isPressed; }
    int depth() const;

    /// An event of one touch: pressed, released, or neither for a drag.
    virtual void InternalStateChange(int touchID, bool isDown, bool isUp);
    virtual void StateUpdate() {}
    /// Before the frame's input: what was just pressed or released is no longer.
    virtual void BeforeInput();

    bool WantsDrag() const override { return true; }
    void OnPress(bool pressed) override;
    void OnDrag(engine::Vec2 delta) override;
    void Disable() override;

protected:
    int _currentTouchID = 0;
    bool _isDown = false;
    bool _isUp = false;
    bool _isPressed = false;
    engine::Vec2 _totalDelta{};  // window pixels since the press
    engine::Vec2 _delta{};       // window pixels of the last event
    engine::Vec2 _touchPos{};    // the touch in the control's own units, y down
    float _evtime = 0;           // engine time of the last event

private:
    engine::Vec2 pressedAt{};  // window pixels
    engine::Vec2 lastAt{};
};

/// The walk stick. A dynamic one puts its ring under the finger at each press and shows it only while held; pulled
/// up past the ring by the sprint share, it sprints.
class TouchStick : public TouchableControl {
public:
    static void Describe(engine::Type<TouchStick>& type);

    engine::Ref<engine::Widget> headSprite;  // the knob, a child of the ring
    engine::Ref<engine::Widget> baseSprite;  // the ring, a child of the stick
    float offset = 1;                        // touch distance per knob distance
    bool isDynamic = true;
    float allowedSprintAngle = 45;  // degrees from straight up
    float SprintMagniturePercent = 0.2f;
    bool YAdditionalMagnitude = false;  // the sprint zone is on

    /// The knob's offset over the ring's radius, y up.
    engine::Vec2 GetVec() const { return _stickDelta / _MaxMagniture; }
    bool Pressed() const { return _isPressed; }
    bool JustPressed() const { return _isDown; }
    bool JustReleased() const { return _isUp; }
    bool OnSprint() const { return sprint; }
    void SetDynamicMode(bool dynamic) { isDynamic = dynamic; }
    /// Moves the ring's home, and the ring, to a point in units of the virtual screen, kept inside the stick.
    void SetPos(engine::Vec2 screenPoint);
    /// Scales a ring up until it is at least that many inches tall on this screen, once it has been laid out.
    static void CalcScaleToFitInch(const engine::Ref<engine::Widget>& baseSprite, float MinBaseInch);

    void Start() override;
    void LateUpdate() override;
    void StateUpdate() override;

protected:
    virtual void UpdatePosition();

    engine::Vec2 _pos{};         // ring centre in the stick's units
    engine::Vec2 _posReturn{};   // the ring's home
    engine::Vec2 _stickDelta{};  // y up
    float _MaxMagniture = 2;
    float _SprintAdditionalMagniture = 100;
    bool sprint = false;
};

/// A stick whose ring goes home when it is let go, and whose ring's visibility is left to the scene.
class TouchStickReturn : public TouchStick {
public:
    static void Describe(engine::Type<TouchStickReturn>& type);
    void StateUpdate() override;

protected:
    void UpdatePosition() override;
};

enum class TouchCoordSys { SCREEN_PX = 0, SCREEN_NORMALIZED = 1 };

/// An area that reports the drags of the finger on it, as the look zone does. A non-exclusive one also hands its
/// touch to the zone or stick beneath it, so that a look zone laid over the fire button still fires.
class TouchZone : public TouchableControl {
public:
    static void Describe(engine::Type<TouchZone>& type);

    bool nonExclusiveTouches = false;

    void InternalStateChange(int touchID, bool isDown, bool isUp) override;

    bool Pressed() const { return _isPressed; }
    bool JustPressed() const { return _isDown; }
    bool JustReleased() const { return _isUp; }
    /// The drag of this frame; zero when no event came in it.
    engine::Vec2 GetUniDragDelta(TouchCoordSys coordSys);
    std::string GetName() const;

private:
    engine::Ref<TouchableControl> Beneath(engine::Vec2 pixels) const;
    void BubbleEvent(const engine::Ref<TouchableControl>& control, bool isDown, bool isUp);

    engine::Ref<TouchableControl> pressedBeneath;
    bool bubbling = false;
};

/// An on-screen button that presses a virtual key: by code when `key` is set, else by name.
class HUDTouch : public TouchZone {
public:
    static void Describe(engine::Type<HUDTouch>& type);

    int key = 0;
    std::string axis;

    void StateUpdate() override;
};

/// The scene's one register of zones and sticks: zone 0 (lowest depth) is the look zone and stick 0 walks. Its
/// `controls` stay hidden until the device reports a touch.
class TouchController : public engine::Component {
public:
    static void Describe(engine::Type<TouchController>& type);

    std::vector<engine::Ref<TouchZone>> zones;
    std::vector<engine::Ref<TouchStick>> sticks;
    std::vector<engine::Ref<engine::Object>> controls;

    static engine::Ref<TouchController> instance();
    engine::Ref<TouchZone> GetZone(int index) const;
    engine::Ref<TouchStick> GetStick(int index) const;

    /// The facade's axes from stick 0 and zone 0 while they are held.
    static std::optional<float> Axis(std::string_view name);
    /// Whether a real touch has been seen since the start: until then the on-screen controls stay hidden and the
    /// keyboard and mouse play.
    static bool TouchesSeen();

    void Wake() override;
    void Start() override;
    void Update() override;
    void Destroy() override;
    void BeforeInput();

private:
    void ShowControls(bool shown);
};

}  // namespace velk
