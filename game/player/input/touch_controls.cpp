/*
 * Turns fingers on the on-screen widgets into walking, looking and button presses. Interface
 * events enter a control through OnPress and OnDrag and meet in InternalStateChange, which records
 * the finger and its movement and then calls StateUpdate, where a stick computes its vector and a
 * HUD button presses its input row. The game reads sticks and zones through the static
 * TouchController::Axis, which asks the current controller. The TouchReset hook clears the press
 * and release marks through BeforeInput, so it has to run before the interface delivers new
 * events.
 */
#include "game/player/input/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/host/device.h"
#include "engine/input/input.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"
#include "engine/widgets/stable_sort.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/player/input/velk_input.h"

namespace velk {
namespace {

// The controller that woke last. It may be empty or not live, so each user checks it first.
engine::Ref<TouchController>& Current() {
    static engine::Ref<TouchController> current;
    return current;
}

// Set once the device has reported a touch; a desktop without one never shows the on-screen controls.
bool& TouchSeen() {
    static bool seen = false;
    return seen;
}

void ResetControls() {
    if (engine::Ref<TouchController> controller = Current(); controller && controller->live()) {
        controller->BeforeInput();
    }
}

void Forget() { TouchSeen() = false; }

engine::FrameHook reset(engine::FramePhase::TouchReset, &ResetControls);
engine::FrameHook forget(engine::FramePhase::Reset, &Forget);

engine::Vec2 Position(const engine::Object& object) {
    engine::Vec3 position = object.localPosition();
    return {position.x, position.y};
}

void Place(engine::Object& object, engine::Vec2 position) {
    object.SetLocalPosition({position.x, position.y, object.localPosition().z});
}

}  // namespace

void TouchableControl::Describe(engine::Type<TouchableControl>& type) { static_cast<void>(type); }

// The control's own widget counts first, then one found among its children; without either the
// depth is 0. Both the order of the zones and the search beneath a zone use this value.
int TouchableControl::depth() const {
    engine::Ref<engine::Widget> widget = object()->Get<engine::Widget>();
    if (!widget) widget = object()->GetInChildren<engine::Widget>();
    return widget ? widget->depth : 0;
}

void TouchableControl::OnPress(bool pressed) {
    InternalStateChange(engine::UiEvents::currentTouchId(), pressed, !pressed);
}

void TouchableControl::OnDrag(engine::Vec2 delta) {
    static_cast<void>(delta);  // the event's position gives the drag in pixels
    // Neither down nor up: the finger has moved, and the pressed state stays as it is.
    InternalStateChange(engine::UiEvents::currentTouchId(), false, false);
}

// A control hidden under a finger may get no release event, so it releases itself. It uses the
// finger it is held by, since any other would be turned away.
void TouchableControl::Disable() {
    if (_isPressed) InternalStateChange(_currentTouchID, false, true);
}

void TouchableControl::InternalStateChange(int touchID, bool isDown, bool isUp) {
    // The first finger owns the control until it lifts; events of others are dropped.
    if (_isPressed && touchID != _currentTouchID) return;
    _currentTouchID = touchID;
    _evtime = engine::Time::now();
    _isDown = isDown;
    _isUp = isUp;
    if (isDown || isUp) _isPressed = isDown;
    engine::Vec2 at = engine::UiEvents::lastEventPosition();
    if (isDown) {
        // A press starts a new gesture with no movement. Later events measure the total from the
        // press and the delta from the event before: pressed at x 100, then moved to 110 and 125,
        // the total is 25 and the delta 15.
        pressedAt = lastAt = at;
        _totalDelta = _delta = {};
    } else {
        _totalDelta = at - pressedAt;
        _delta = at - lastAt;
        lastAt = at;
    }
    engine::Ref<engine::Widget> widget = object()->Get<engine::Widget>();
    engine::Ref<engine::UiRoot> root = object()->GetInParents<engine::UiRoot>();
    // Window pixels become interface units and then the widget's local coordinates, in which the
    // sticks calculate.
    if (widget && root) _touchPos = widget->FromScreen(root->ToUnits(at));
    StateUpdate();
}

// Ends the press or release mark of the last frame. StateUpdate runs again only if there was one;
// a HUD button ignores that call because both marks are now clear, so it does not press twice.
void TouchableControl::BeforeInput() {
    bool changed = _isDown || _isUp;
    _isDown = _isUp = false;
    if (!changed) return;
    _totalDelta = _delta = {};
    StateUpdate();
}

void TouchStick::Describe(engine::Type<TouchStick>& type) {
    type.Base<TouchableControl>()
        .Field("headSprite", &TouchStick::headSprite)
        .Field("baseSprite", &TouchStick::baseSprite)
        .Field("offset", &TouchStick::offset)
        .Field("isDynamic", &TouchStick::isDynamic)
        .Field("allowedSprintAngle", &TouchStick::allowedSprintAngle)
        .Field("SprintMagniturePercent", &TouchStick::SprintMagniturePercent)
        .Field("YAdditionalMagnitude", &TouchStick::YAdditionalMagnitude);
}

// At Start rather than Wake, so that sprites which code sets after adding the stick count too.
void TouchStick::Start() {
    engine::Ref<engine::Widget> home = baseSprite ? baseSprite : headSprite;
    if (home) _pos = _posReturn = Position(*home->object());
    StateUpdate();
}

void TouchStick::LateUpdate() { UpdatePosition(); }

void TouchStick::SetPos(engine::Vec2 screenPoint) {
    engine::Ref<engine::Widget> area = object()->Get<engine::Widget>();
    if (!area) return;
    engine::Rect bounds = area->localRect();
    // The point is kept inside the stick's area and also becomes the place where a returning stick
    // rests.
    _pos = _posReturn = glm::clamp(area->FromScreen(screenPoint), bounds.min(), bounds.max());
}

// Enlarges the ring until it is at least MinBaseInch high, and never shrinks it. A ring of 80
// pixels at 160 dpi with a minimum of 0.75 inch needs 120 pixels, so its scale grows by 1.5.
void TouchStick::CalcScaleToFitInch(const engine::Ref<engine::Widget>& baseSprite, float MinBaseInch) {
    engine::Ref<engine::UiRoot> root = baseSprite ? baseSprite->object()->GetInParents<engine::UiRoot>() : nullptr;
    if (!root) return;
    float pixels = baseSprite->screenRect().height * root->pixelScale();
    float least = MinBaseInch * engine::Device::dpi();
    if (pixels <= 0 || pixels >= least) return;
    engine::Object& ring = *baseSprite->object();
    ring.SetLocalScale(ring.localScale() * (least / pixels));
}

void TouchStick::StateUpdate() {
    // A dynamic stick centres itself under the finger, so that a new press begins without a
    // deflection.
    if (_isDown && isDynamic) _pos = _touchPos;
    // A stick that is let go rests in the middle, so that nothing reads a walk from a finger that has gone.
    engine::Vec2 raw = _isPressed ? _touchPos - _pos : engine::Vec2{};
    _stickDelta = engine::Vec2{raw.x, -raw.y} / offset;
    // The stick's reach is half the ring's scaled width. Without a ring the earlier value stays.
    if (baseSprite) _MaxMagniture = baseSprite->size.x * baseSprite->object()->localScale().x / 2;
    _SprintAdditionalMagniture = _MaxMagniture * SprintMagniturePercent;
    float length = glm::length(_stickDelta);
    // Rounding can push the quotient just past 1, where acos gives no number. A centred stick
    // counts as pointing straight down, away from the sprint direction.
    float fromUp = length > 0 ? glm::degrees(std::acos(std::clamp(_stickDelta.y / length, -1.0f, 1.0f))) : 180;
    // Has to be judged before the vector is shortened below, since afterwards its length cannot
    // exceed the reach. With a reach of 50 and SprintMagniturePercent 0.5, the finger must pull
    // beyond 75 and stay within the allowed angle of straight up.
    sprint = YAdditionalMagnitude && raw.y < 0 && length > _MaxMagniture + _SprintAdditionalMagniture &&
             fromUp < allowedSprintAngle;
    // Keeps the direction and cuts the length: with a reach of 25, (30, 40) becomes (15, 20).
    if (length > _MaxMagniture) _stickDelta *= _MaxMagniture / length;
}

void TouchStick::UpdatePosition() {
    // The vector has y upward, the widgets downward, so y is flipped back for drawing.
    engine::Vec2 knob{_stickDelta.x, -_stickDelta.y};
    if (baseSprite) {
        Place(*baseSprite->object(), _pos);
        // With a ring the knob is placed relative to the ring, otherwise relative to the stick's
        // centre.
        if (headSprite) Place(*headSprite->object(), knob);
        baseSprite->object()->SetActive(!isDynamic || _isPressed);
    } else if (headSprite) {
        Place(*headSprite->object(), _pos + knob);
    }
}

void TouchStickReturn::Describe(engine::Type<TouchStickReturn>& type) { type.Base<TouchStick>(); }

void TouchStickReturn::StateUpdate() {
    TouchStick::StateUpdate();
    // On release a stick that had moved under the finger goes back to its resting place. Its ring
    // stays visible there, unlike that of a plain dynamic stick.
    if (!_isPressed) _pos = _posReturn;
}

void TouchStickReturn::UpdatePosition() {
    engine::Vec2 knob{_stickDelta.x, -_stickDelta.y};
    if (baseSprite) {
        Place(*baseSprite->object(), _pos);
        if (headSprite) Place(*headSprite->object(), knob);
    } else if (headSprite) {
        Place(*headSprite->object(), _pos + knob);
    }
}

void TouchZone::Describe(engine::Type<TouchZone>& type) {
    type.Base<TouchableControl>().Field("nonExclusiveTouches", &TouchZone::nonExclusiveTouches);
}

void TouchZone::InternalStateChange(int touchID, bool isDown, bool isUp) {
    TouchableControl::InternalStateChange(touchID, isDown, isUp);
    // The base call has already turned away a second finger and kept the first one's id, so this
    // test keeps it from the control beneath as well.
    if (!nonExclusiveTouches || touchID != _currentTouchID) return;
    // Chosen at the press and kept until the release: a finger that slides away still releases the
    // control it pressed.
    if (isDown) pressedBeneath = Beneath(engine::UiEvents::lastEventPosition());
    BubbleEvent(pressedBeneath, isDown, isUp);
    if (isUp) pressedBeneath = {};
}

// The highest control at the point whose depth is not above this zone's: zones first, then sticks.
engine::Ref<TouchableControl> TouchZone::Beneath(engine::Vec2 pixels) const {
    engine::Ref<TouchController> controller = TouchController::instance();
    engine::Ref<engine::UiRoot> root = object()->GetInParents<engine::UiRoot>();
    if (!controller || !root) return {};
    engine::Vec2 units = root->ToUnits(pixels);
    auto hits = [&](const TouchableControl& control) {
        engine::Ref<engine::Widget> widget = control.object()->Get<engine::Widget>();
        return &control != this && control.live() && widget && control.depth() <= depth() &&
               widget->screenRect().Contains(units);
    };
    // Start sorts the zones by rising depth, so the search from the back meets the highest one
    // first. Sticks are not sorted; among them the last in the list wins.
    for (auto zone = controller->zones.rbegin(); zone != controller->zones.rend(); ++zone) {
        if (*zone && hits(**zone)) return *zone;
    }
    for (auto stick = controller->sticks.rbegin(); stick != controller->sticks.rend(); ++stick) {
        if (*stick && hits(**stick)) return *stick;
    }
    return {};
}

void TouchZone::BubbleEvent(const engine::Ref<TouchableControl>& control, bool isDown, bool isUp) {
    // Two overlapping zones of equal depth could each find the other beneath and pass the event
    // back and forth without end; the flag stops the second round.
    if (!control || control.get() == this || bubbling) return;
    bubbling = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{bubbling};
    control->InternalStateChange(_currentTouchID, isDown, isUp);
}

engine::Vec2 TouchZone::GetUniDragDelta(TouchCoordSys coordSys) {
    // A finger that rests sends no events, and its last movement would otherwise be read again in
    // each frame and keep turning the view.
    if (_evtime < engine::Time::now()) _delta = {};
    if (coordSys == TouchCoordSys::SCREEN_PX) return _delta;
    engine::Vec2Int window = engine::UiRoot::windowSize();
    return window.x > 0 && window.y > 0 ? _delta / engine::Vec2(window) : engine::Vec2{};
}

std::string TouchZone::GetName() const { return object()->name(); }

void HUDTouch::Describe(engine::Type<HUDTouch>& type) {
    type.Base<TouchZone>().Field("key", &HUDTouch::key).Field("axis", &HUDTouch::axis);
}

void HUDTouch::StateUpdate() {
    // Drags and the reset before input carry neither mark, so only real presses and releases reach
    // the input.
    if (!_isDown && !_isUp) return;
    if (key != 0) {
        VelkInput::Press(key, _isDown, _isUp);
    } else {
        VelkInput::Press(axis, _isDown, _isUp);
    }
}

void TouchController::Describe(engine::Type<TouchController>& type) {
    type.Field("zones", &TouchController::zones)
        .Field("sticks", &TouchController::sticks)
        .Field("controls", &TouchController::controls);
}

engine::Ref<TouchController> TouchController::instance() { return Current(); }

engine::Ref<TouchZone> TouchController::GetZone(int index) const {
    return index >= 0 && index < static_cast<int>(zones.size()) ? zones[index] : engine::Ref<TouchZone>();
}

engine::Ref<TouchStick> TouchController::GetStick(int index) const {
    return index >= 0 && index < static_cast<int>(sticks.size()) ? sticks[index] : engine::Ref<TouchStick>();
}

// An empty answer means that touch has no value for this axis, which differs from a stick held at
// 0. The stick and the zone count only while a finger holds them.
std::optional<float> TouchController::Axis(std::string_view name) {
    engine::Ref<TouchController> controller = Current();
    if (!controller || !controller->live()) return std::nullopt;
    engine::Ref<TouchStick> stick = controller->GetStick(VelkInput::STICK_WALK);
    if (stick && stick->Pressed()) {
        if (name == "Horizontal") return stick->GetVec().x;
        if (name == "Vertical") return stick->GetVec().y;
    }
    engine::Ref<TouchZone> zone = controller->GetZone(VelkInput::ZONE_FIRE);
    if (zone && zone->Pressed() && (name == "Mouse X" || name == "Mouse Y")) {
        // The drag is a share of the window: 32 pixels across a window 1280 wide are 0.025, which
        // gives a look value of 1.
        engine::Vec2 drag = zone->GetUniDragDelta(TouchCoordSys::SCREEN_NORMALIZED) * 40.0f;
        return name == "Mouse X" ? drag.x : -drag.y;  // window y grows downward, the look axis upward
    }
    return std::nullopt;
}

void TouchController::Wake() { Current() = engine::Ref<TouchController>(this); }

// Fields that code sets after adding the controller are in place by now.
void TouchController::Start() {
    ShowControls(TouchSeen());
    // The player's option of a fixed walk stick, which the profile keeps in the preferences as "lsticksStaticMode".
    if (engine::Ref<TouchStick> walk = GetStick(VelkInput::STICK_WALK); walk && Velk::OH) {
        walk->isDynamic = !Velk::OH->lsticksStaticMode;
    }
    // Beneath needs this order. GetZone's index, ZONE_FIRE included, counts in the sorted list;
    // zones of equal depth keep the order they were listed in, and an empty entry sorts as depth
    // 0.
    engine::StableSort(zones, std::less<>{},
                       [](const engine::Ref<TouchZone>& zone) { return zone ? zone->depth() : 0; });
}

void TouchController::Update() {
    // The first touch shows the controls at once. The mark outlives this controller, so a later
    // one shows them from its Start.
    if (!TouchSeen() && !engine::Input::touches().empty()) {
        TouchSeen() = true;
        ShowControls(true);
    }
}

void TouchController::Destroy() {
    // Cleared only if it is still this one, so that an old controller destroyed late does not
    // remove its successor.
    if (Current().get() == this) Current() = {};
}

void TouchController::BeforeInput() {
    for (const engine::Ref<TouchZone>& zone : zones) {
        if (zone) zone->BeforeInput();
    }
    for (const engine::Ref<TouchStick>& stick : sticks) {
        if (stick) stick->BeforeInput();
    }
}

bool TouchController::TouchesSeen() { return TouchSeen(); }

void TouchController::ShowControls(bool shown) {
    for (const engine::Ref<engine::Object>& control : controls) {
        if (control) control->SetActive(shown);
    }
}

}  // namespace velk
