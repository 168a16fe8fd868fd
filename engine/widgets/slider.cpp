/*
 * Turns presses and drags along a widget into a value from 0 to 1 and shows that value. Pointer
 * events pass through SetFromPointer to SetValue, which clamps and snaps, then stops if nothing
 * changed. Otherwise it stores the value, redraws through Show and runs the signal, in that order,
 * so listeners find the slider up to date.
 */
#include "engine/widgets/slider.h"

#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"

namespace engine {

void Slider::Describe(Type<Slider>& type) {
    type.Field("direction", &Slider::direction)
        .Field("steps", &Slider::steps)
        .Field("foreground", &Slider::foreground)
        .Field("thumb", &Slider::thumb)
        .Field("changed", &Slider::changed)
        .Property("value", &Slider::value, &Slider::SetValue);
}

void Slider::SetValue(float value) {
    value = Clamp01(std::isfinite(value) ? value : 0);
    // With 5 steps, 0.6 becomes 2.4, rounds to 2 and gives 0.5. One step would divide by zero, so
    // it is treated like none.
    if (steps > 1) value = std::nearbyint(value * (steps - 1)) / static_cast<float>(steps - 1);
    // Compared after snapping, so a drag that stays within one step signals nothing.
    if (value == value_) return;
    value_ = value;
    // A value set while this is false is kept without drawing or signalling; Start draws it later.
    if (!live()) return;
    Show();
    Scope scope(this);
    changed(value_);
}

void Slider::Start() { Show(); }

void Slider::OnPress(bool down) {
    if (down) SetFromPointer();
}

void Slider::OnDrag(Vec2) { SetFromPointer(); }

void Slider::SetFromPointer() {
    Ref<Widget> widget = object()->Get<Widget>();
    Ref<UiRoot> root = FindAbove<UiRoot>(object());
    if (!widget || !root) return;
    // The pointer is brought into the widget's own space, the one localRect is in, so the two can
    // be compared directly.
    Vec2 local = widget->FromScreen(root->ToUnits(UiEvents::lastEventPosition()));
    Rect area = widget->localRect();
    if (direction == Direction::Horizontal) {
        SetValue(area.width > 0 ? (local.x - area.x) / area.width : 0);
    } else {
        // Measured up from the bottom edge, as y grows downward: in an area from 0 to 200, a press
        // at 50 gives 0.75.
        SetValue(area.height > 0 ? (area.max().y - local.y) / area.height : 0);
    }
}

void Slider::Show() {
    if (foreground) foreground->fillAmount = value_;
    Ref<Widget> widget = object()->Get<Widget>();
    if (!thumb || !widget) return;
    Rect area = widget->localRect();
    // Along the track at the value, across it in the middle.
    Vec2 centre = area.center();
    Vec3 at = thumb->localPosition();
    if (direction == Direction::Horizontal) {
        at = {area.x + value_ * area.width, centre.y, at.z};
    } else {
        at = {centre.x, area.max().y - value_ * area.height, at.z};
    }
    thumb->SetLocalPosition(at);
}

}  // namespace engine
