#pragma once

#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

/// The menus' small controls. Each one that tells of a change names itself as `current()` while its listeners run.
namespace velk {

/// A text selector between left and right arrows; the arrows wrap around.
class LRButton : public engine::Component, public engine::CurrentSender<LRButton> {
public:
    static void Describe(engine::Type<LRButton>& type);

    engine::Ref<engine::Button> left, right;
    engine::Ref<engine::Label> label;
    engine::Signal<> onChange;

    int index() const { return _index; }
    /// Clamped to the texts; -1 for none.
    void SetIndex(int index);
    const std::vector<std::string>& states() const { return _states; }
    void SetStates(std::vector<std::string> states);
    /// Empty for no selection.
    std::string value() const;
    /// An absent text selects the first.
    void SetValue(const std::string& text);
    /// Without telling the listeners.
    void PreSet(int index, std::vector<std::string> states);

    void onLeft();
    void onRight();

    void Start() override;

private:
    void Redraw();
    void Change();

    int _index = 0;
    std::vector<std::string> _states;
};

/// A count between a minimum and a maximum, shown as "3/5" and stepped by two buttons.
class IncDecButton : public engine::Component {
public:
    static void Describe(engine::Type<IncDecButton>& type);

    engine::Ref<engine::Label> _countLabel;
    engine::Ref<engine::Button> _incButton, _decButton;
    bool HideMaxCount = false;
    /// After each step of the buttons.
    engine::Signal<> OnCountChanged;

    int Count() const { return _currentCount; }
    void SetCount(int count);
    void SetMaxCount(int count);
    void SetMinCount(int count);

    void OnIncrementClick();
    void OnDecrementClick();

    void Enable() override;
    void Disable() override;

private:
    void Redraw();

    int _maxCount = 0;
    int _minCount = 0;
    int _currentCount = 0;
};

/// Shows exactly one of its objects.
class ToggleState : public engine::Component {
public:
    static void Describe(engine::Type<ToggleState>& type);

    std::vector<engine::Ref<engine::Object>> objects;

    int state() const { return _state; }
    /// A state outside the objects is ignored.
    void SetState(int state);
    engine::Ref<engine::Object> current() const;

    void Start() override;

private:
    int _state = 0;
};

/// The index of the toggle that is on among the toggles under its object, inactive ones included.
class UIToggleGroup : public engine::Component {
public:
    static void Describe(engine::Type<UIToggleGroup>& type);

    int startActive = -1;

    void Init();
    int value();
    /// Switches toggle v on, which switches the others of its radio group off.
    void SetValue(int v);
    engine::Ref<engine::Toggle> current();
    /// For the toggles' change handlers.
    void OnToggle();

    void Wake() override;

private:
    std::vector<engine::Ref<engine::Toggle>> _togles;
    int _current = -1;
    bool _init = false;
};

/// Names the step of the slider on its object with one of its texts.
class SliderTextValue : public engine::Component {
public:
    static void Describe(engine::Type<SliderTextValue>& type);

    engine::Ref<engine::Label> label;
    std::vector<std::string> states;
    std::string locale;  // the key of a list of localized texts that replaces `states`

    void Start() override;

private:
    void OnChange(float value);
    engine::Ref<engine::Slider> slider;
};

/// Shows the slider's value as a percentage: 0.5 reads "50%".
class SliderValue : public engine::Component {
public:
    static void Describe(engine::Type<SliderValue>& type);

    engine::Ref<engine::Label> label;

    void Start() override;

protected:
    virtual void onChange(float value);
};

/// The same on a scale that reads "100%" at the middle.
class SliderValueMod : public SliderValue {
public:
    static void Describe(engine::Type<SliderValueMod>& type);

protected:
    void onChange(float value) override;
};

}  // namespace velk
