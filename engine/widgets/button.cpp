/*
 * Turns hover, press and the enabled switch into one of four states and shows it on the target
 * widget. Setters and pointer callbacks store their flag and leave the rest to Show, which does
 * nothing until Start has settled the target, the normal sprite and the base scale.
 */
#include "engine/widgets/button.h"

#include "engine/widgets/sprite.h"
#include "engine/widgets/tween.h"
#include "engine/widgets/ui_events.h"

namespace engine {

void Button::Describe(Type<Button>& type) {
    type.Field("target", &Button::target)
        .Field("normal", &Button::normal)
        .Field("hover", &Button::hover)
        .Field("pressed", &Button::pressed)
        .Field("disabled", &Button::disabled)
        .Field("hoverSprite", &Button::hoverSprite)
        .Field("pressedSprite", &Button::pressedSprite)
        .Field("disabledSprite", &Button::disabledSprite)
        .Field("hoverScale", &Button::hoverScale)
        .Field("pressedScale", &Button::pressedScale)
        .Field("duration", &Button::duration)
        .Field("click", &Button::click)
        .Property("normalSprite", &Button::normalSprite, &Button::SetNormalSprite)
        .Property("isEnabled", &Button::isEnabled, &Button::SetIsEnabled);
}

void Button::SetIsEnabled(bool enabled) {
    enabled_ = enabled;
    if (started) Show();
}

void Button::SetNormalSprite(std::string sprite) {
    normalSprite_ = std::move(sprite);
    // Keeps Start from replacing this name with the target's own sprite.
    normalSpriteSet = true;
    if (started) Show();
}

void Button::Start() {
    if (!target) target = object()->Get<Widget>();
    if (auto sprite = target.As<Sprite>(); sprite && !normalSpriteSet) normalSprite_ = sprite->sprite;
    // Hover and press scales multiply this stored value, not the current scale, so repeated tweens
    // do not add up.
    baseScale = object()->localScale();
    started = true;
    Show();
}

void Button::OnHover(bool isOver) {
    over = isOver;
    Show();
}

void Button::OnPress(bool isDown) {
    // A release always clears the flag, whichever touch id is current.
    down = isDown && UiEvents::currentTouchId() >= UiEvents::kLeftMouse;
    Show();
}

void Button::OnClick() {
    if (!enabled_ || UiEvents::currentTouchId() < UiEvents::kLeftMouse) return;
    Scope scope(this);
    click();
}

void Button::Show() {
    if (!started) return;
    // Disabled wins over pressed, and pressed over hover.
    State shown = !enabled_ ? State::Disabled : down ? State::Pressed : over ? State::Hover : State::Normal;
    bool changed = std::exchange(state_, shown) != shown;
    auto index = static_cast<std::size_t>(shown);
    if (target) {
        // The arrays here and below follow the order of State. Colour and sprite are written even
        // when the state is unchanged, so a new normal sprite shows at once.
        target->color = std::array{normal, hover, pressed, disabled}[index];
        if (auto sprite = target.As<Sprite>()) {
            const std::string& named =
                *std::array{&normalSprite_, &hoverSprite, &pressedSprite, &disabledSprite}[index];
            sprite->sprite = named.empty() ? normalSprite_ : named;
        }
    }
    // With both scales at 1 no tween begins, which leaves the object's scale to others.
    if (changed && (hoverScale != Vec3{1} || pressedScale != Vec3{1})) {
        // With a base scale of 2 and a pressed scale of 0.9, the tween goes to 1.8.
        Vec3 factor = shown == State::Pressed ? pressedScale : shown == State::Hover ? hoverScale : Vec3{1};
        TweenScale::Begin(*object(), duration, baseScale * factor);
    }
}

}  // namespace engine
