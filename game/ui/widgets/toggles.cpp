/*
 * Swaps sprites, texts, colours and scales to follow a kept state, a toggle or the pointer. The
 * button classes route their changes through ShowValue, which swaps the sprite and then stores the
 * value; only a click raises onChange. The scale classes read the target's rest scale in Start and
 * multiply each factor by it, so nothing scales before Start and repeated effects do not add up.
 * Disabling puts the rest scale back.
 */
#include "game/ui/widgets/toggles.h"

#include "engine/widgets/tween.h"
#include "engine/widgets/ui_events.h"

namespace velk {

void ToggleButton::Describe(engine::Type<ToggleButton>& type) {
    type.Field("button", &ToggleButton::button)
        .Field("mNormalSprite", &ToggleButton::mNormalSprite)
        .Property("value", &ToggleButton::value, &ToggleButton::SetValue);
}

void ToggleButton::Start() {
    if (!button) button = object()->Get<engine::Button>();
}

void ToggleButton::SetValue(bool value) { ShowValue(value); }

// Looks for the button itself because a value may be set before Start. From a sprite "a", turning
// on saves "a" and shows mNormalSprite, and turning off puts "a" back; the saving has to come
// before the swap.
void ToggleButton::ShowValue(bool value) {
    if (!button) button = object()->Get<engine::Button>();
    // Saved only when it turns on, so that setting on twice keeps the sprite of the off state.
    if (value && !_value && button) _SavedNormalSprite = button->normalSprite();
    if (button && value != _value) button->SetNormalSprite(value ? mNormalSprite : _SavedNormalSprite);
    _value = value;
}

void ToggleTextButton::Describe(engine::Type<ToggleTextButton>& type) {
    type.Base<ToggleButton>()
        .Field("label", &ToggleTextButton::label)
        .Field("states", &ToggleTextButton::states)
        .Field("onChange", &ToggleTextButton::onChange);
}

void ToggleTextButton::Start() {
    // The base finds the button that the next line listens to.
    ToggleButton::Start();
    if (button) button->click.Add(this, &ToggleTextButton::OnClick);
    Redraw();
}

void ToggleTextButton::SetValue(bool value) {
    ShowValue(value);
    Redraw();
}

// The value flips before onChange, so listeners read the new one. The label is drawn after them
// and so shows any text or value that they changed.
void ToggleTextButton::OnClick() {
    ShowValue(!_value);
    {
        Scope scope(this);
        onChange();
    }
    Redraw();
}

void ToggleTextButton::Redraw() {
    if (label) label->SetText(states[_value ? 1 : 0]);
}

void DayToggle::Describe(engine::Type<DayToggle>& type) {
    type.Field("sprite", &DayToggle::sprite)
        .Field("states", &DayToggle::states)
        .Field("state", &DayToggle::state)
        .Field("onChange", &DayToggle::onChange);
}

void DayToggle::OnClick() {
    if (states.empty()) return;
    // With three pictures, 2 goes back to 0. Setting `state` from outside does not change the
    // picture until the next click.
    state = state + 1 >= static_cast<int>(states.size()) ? 0 : state + 1;
    if (sprite) sprite->sprite = states[state];
    Scope scope(this);
    onChange();
}

void UIToggleIcon::Describe(engine::Type<UIToggleIcon>& type) {
    type.Field("enabledSprite", &UIToggleIcon::enabledSprite).Field("disabledSprite", &UIToggleIcon::disabledSprite);
}

// The button is read once, here; a later change of it does not move the icons. No button counts as
// disabled.
void UIToggleIcon::Start() {
    engine::Ref<engine::Button> button = object()->Get<engine::Button>();
    bool on = button && button->isEnabled();
    if (enabledSprite) enabledSprite->SetActive(on);
    if (disabledSprite) disabledSprite->SetActive(!on);
}

void UIToggleTextColor::Describe(engine::Type<UIToggleTextColor>& type) {
    type.Field("target", &UIToggleTextColor::target)
        .Field("idle", &UIToggleTextColor::idle)
        .Field("pressed", &UIToggleTextColor::pressed);
}

void UIToggleTextColor::Wake() {
    if (engine::Ref<engine::Toggle> toggle = object()->Get<engine::Toggle>()) {
        // The colour is set only on a change, so until the first one the label keeps its own.
        toggle->changed.Add(this, [this](bool on) {
            if (target) target->color = on ? pressed : idle;
        });
    }
}

void UIToggleScale::Describe(engine::Type<UIToggleScale>& type) {
    type.Field("tweenTarget", &UIToggleScale::tweenTarget)
        .Field("hover", &UIToggleScale::hover)
        .Field("pressed", &UIToggleScale::pressed)
        .Field("duration", &UIToggleScale::duration);
}

bool UIToggleScale::toggledOn() const {
    engine::Ref<engine::Toggle> toggle = object()->Get<engine::Toggle>();
    return toggle && toggle->value();
}

void UIToggleScale::Wake() {
    if (engine::Ref<engine::Toggle> toggle = object()->Get<engine::Toggle>()) {
        toggle->changed.Add(this, [this](bool on) {
            // A repeated report of the same value starts no new tween. The value is remembered
            // even when the object is not live and nothing scales.
            if (on == misSet) return;
            if (live()) ScaleTo(on ? hover : engine::Vec3{1});
            misSet = on;
        });
    }
}

void UIToggleScale::Start() {
    if (!tweenTarget) tweenTarget = object();
    mScale = tweenTarget->localScale();
    mStarted = true;
}

// The factor applies to the rest scale, not to the current one: at rest 2, a hover of 1.1 always
// aims at 2.2.
void UIToggleScale::ScaleTo(engine::Vec3 factor) {
    if (mStarted && tweenTarget) engine::TweenScale::Begin(*tweenTarget, duration, mScale * factor);
}

// The pointer may have come or gone while this was disabled, so the hover look is worked out
// afresh.
void UIToggleScale::Enable() {
    if (mStarted) OnHover(engine::UiEvents::hovered() == engine::Ref<engine::Object>(object()));
}

void UIToggleScale::Disable() {
    if (!mStarted || !tweenTarget) return;
    // The tween is stopped first, or it could go on writing over the rest scale set below.
    if (engine::Ref<engine::TweenScale> tween = tweenTarget->Get<engine::TweenScale>()) tween->SetEnabled(false);
    tweenTarget->SetLocalScale(mScale);
}

// A toggle that is on stays grown when the pointer leaves.
void UIToggleScale::OnHover(bool over) {
    if (!enabled()) return;
    ScaleTo(toggledOn() || over ? hover : engine::Vec3{1});
}

void UIToggleScale::OnPress(bool down) {
    if (!enabled()) return;
    bool highlighted = engine::UiEvents::hovered() == engine::Ref<engine::Object>(object());
    // On release the target returns to the hover size if the pointer is still on this object,
    // otherwise to rest.
    ScaleTo(down ? pressed : highlighted ? hover : engine::Vec3{1});
}

void UIToggleScale::OnSelect(bool selected) {
    if (enabled() && !selected) OnHover(false);
}

void UIGroupScale::Describe(engine::Type<UIGroupScale>& type) {
    type.Base<UIToggleScale>().Field("groupCollider", &UIGroupScale::groupCollider);
}

// An exit to a place that still counts as the group returns early and leaves misOver set, so
// Update asks again each frame. Once the pointer is really away, the group shrinks and misOver
// clears, which ends the asking.
void UIGroupScale::OnHover(bool over) {
    if (!enabled()) return;
    if (!over) {
        engine::Ref<engine::Object> hovered = engine::UiEvents::hovered();
        bool inside = hovered && hovered->IsUnder(object());
        bool sibling = hovered && !groupCollider && hovered->parent() == object()->parent();
        if (inside || sibling) return;
    }
    ScaleTo(over ? hover : engine::Vec3{1});
    misOver = over;
}

void UIGroupScale::Update() {
    if (misOver) OnHover(false);
}

}  // namespace velk
