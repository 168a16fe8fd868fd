/*
 * Holds an on/off value and keeps radio groups exclusive through a shared list of enabled toggles.
 * Switching one on calls SetValue on its group mates, so their signals run before its own.
 */
#include "engine/widgets/toggle.h"

#include "engine/widgets/ui_events.h"

namespace engine {
namespace {

std::vector<Ref<Toggle>>& LiveToggles() {
    static std::vector<Ref<Toggle>> toggles;
    return toggles;
}

}  // namespace

void Toggle::Describe(Type<Toggle>& type) {
    type.Field("group", &Toggle::group)
        .Field("optionCanBeNone", &Toggle::optionCanBeNone)
        .Field("checkmark", &Toggle::checkmark)
        .Field("isEnabled", &Toggle::isEnabled)
        .Field("changed", &Toggle::changed)
        .Property("value", &Toggle::value, &Toggle::SetValue);
}

void Toggle::SetValue(bool value) {
    if (value_ == value) return;
    // Stored before any signal runs, so a listener that reads the toggle sees the new value.
    value_ = value;
    // Content sets the value before the toggle wakes; it takes effect when it is enabled.
    if (!live()) return ShowCheckmark();
    if (value) SwitchOthersOff();
    ShowCheckmark();
    Scope scope(this);
    changed(value);
}

void Toggle::Enable() {
    LiveToggles().push_back(this);
    ShowCheckmark();
    if (value_) SwitchOthersOff();
}

void Toggle::SwitchOthersOff() {
    if (group <= 0) return;
    // Walks a copy, since a listener of the other toggle may enable or disable toggles and so
    // change the list.
    for (const Ref<Toggle>& other : std::vector(LiveToggles())) {
        if (other && other.get() != this && other->group == group) other->SetValue(false);
    }
}

void Toggle::Disable() { std::erase(LiveToggles(), Ref<Toggle>(this)); }

void Toggle::OnClick() {
    // The right and middle buttons have ids below kLeftMouse; the left button and touches pass.
    if (!isEnabled || UiEvents::currentTouchId() < UiEvents::kLeftMouse) return;
    if (value_ && group > 0 && !optionCanBeNone) return;
    SetValue(!value_);
}

void Toggle::ShowCheckmark() {
    if (checkmark) checkmark->alpha = value_ ? 1 : 0;
}

}  // namespace engine
