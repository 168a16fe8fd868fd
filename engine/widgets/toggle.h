#pragma once

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

/// A switch that a click flips. Toggles that share a group number above 0 are radio buttons: switching one on
/// switches the others off, and a click on the one that is on does nothing unless the group may be empty.
class Toggle : public Component, public PointerListener, public CurrentSender<Toggle> {
public:
    static void Describe(Type<Toggle>& type);

    int group = 0;
    bool optionCanBeNone = false;
    Ref<Widget> checkmark;  // shown while on
    bool isEnabled = true;
    /// Runs only when the value changes.
    Signal<bool> changed;

    bool value() const { return value_; }
    void SetValue(bool value);

    void Enable() override;
    void Disable() override;
    void OnClick() override;

private:
    void ShowCheckmark();
    void SwitchOthersOff();

    bool value_ = false;
};

}  // namespace engine
