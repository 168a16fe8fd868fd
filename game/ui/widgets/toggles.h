#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"

/// Buttons that keep a state, and the looks that follow a toggle or the pointer.
namespace velk {

/// A button that shows `mNormalSprite` while its value is on, and its own normal sprite while off.
class ToggleButton : public engine::Component {
public:
    static void Describe(engine::Type<ToggleButton>& type);

    engine::Ref<engine::Button> button;  // the one on this object when unset
    std::string mNormalSprite;

    bool value() const { return _value; }
    virtual void SetValue(bool value);

    void Start() override;

protected:
    void ShowValue(bool value);

    std::string _SavedNormalSprite;
    bool _value = false;
};

/// A ToggleButton whose click flips it, with a text for each state: `states` holds the off and the on text.
class ToggleTextButton : public ToggleButton, public engine::CurrentSender<ToggleTextButton> {
public:
    static void Describe(engine::Type<ToggleTextButton>& type);

    engine::Ref<engine::Label> label;
    std::array<std::string, 2> states;
    engine::Signal<> onChange;

    void SetValue(bool value) override;
    void Start() override;

private:
    void OnClick();
    void Redraw();
};

/// A picture that turns to the next of `states` on each click, wrapping around.
class DayToggle : public engine::Component, public engine::PointerListener, public engine::CurrentSender<DayToggle> {
public:
    static void Describe(engine::Type<DayToggle>& type);

    engine::Ref<engine::Sprite> sprite;
    std::vector<std::string> states;
    int state = 0;
    engine::Signal<> onChange;

    void OnClick() override;
};

/// Shows one object while the button on its object is enabled and the other while it is not, as it starts.
class UIToggleIcon : public engine::Component {
public:
    static void Describe(engine::Type<UIToggleIcon>& type);

    engine::Ref<engine::Object> enabledSprite, disabledSprite;

    void Start() override;
};

/// Colours a label after the toggle on its object.
class UIToggleTextColor : public engine::Component {
public:
    static void Describe(engine::Type<UIToggleTextColor>& type);

    engine::Ref<engine::Label> target;
    engine::Color idle{1.1f, 1.1f, 1.1f, 1};
    engine::Color pressed{1.05f, 1.05f, 1.05f, 1};

    void Wake() override;
};

/// Grows its target while hovered or pressed and, with a toggle on its object, while that is on.
class UIToggleScale : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<UIToggleScale>& type);

    engine::Ref<engine::Object> tweenTarget;  // its own object when unset
    engine::Vec3 hover{1.1f};
    engine::Vec3 pressed{1.05f};
    float duration = 0.2f;  // seconds

    void Wake() override;
    void Start() override;
    void Enable() override;
    void Disable() override;
    void OnHover(bool over) override;
    void OnPress(bool down) override;
    void OnSelect(bool selected) override;

protected:
    void ScaleTo(engine::Vec3 factor);
    bool toggledOn() const;

    engine::Vec3 mScale{1};
    bool mStarted = false;
    bool misSet = false;
};

/// The same for a group of controls: it stays grown while the pointer is over it, anything below it, or, without
/// `groupCollider`, a sibling of it.
class UIGroupScale : public UIToggleScale {
public:
    static void Describe(engine::Type<UIGroupScale>& type);

    bool groupCollider = false;

    void OnHover(bool over) override;
    void Update() override;

private:
    bool misOver = false;
};

}  // namespace velk
