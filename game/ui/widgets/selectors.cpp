/*
 * Keeps the state behind small menu controls and draws it into labels, buttons and objects. User
 * input changes the state before the listeners run, so a handler reads the new value. Listeners
 * are attached in Start or Enable, and both slider texts also draw once there, to show a value
 * that is already set. Setters differ in what they report: SetIndex, SetStates and SetValue of the
 * arrow selector signal, while the counter signals only for steps of its buttons.
 */
#include "game/ui/widgets/selectors.h"

#include <algorithm>
#include <cmath>

#include "game/core/text/localize.h"

namespace velk {

void LRButton::Describe(engine::Type<LRButton>& type) {
    type.Field("left", &LRButton::left)
        .Field("right", &LRButton::right)
        .Field("label", &LRButton::label)
        .Field("onChange", &LRButton::onChange)
        .Property("states", &LRButton::states, &LRButton::SetStates)
        .Property("index", &LRButton::index, &LRButton::SetIndex);
}

void LRButton::Start() {
    if (left) left->click.Add(this, &LRButton::onLeft);
    if (right) right->click.Add(this, &LRButton::onRight);
}

// The range test matters because SetStates keeps the old index and PreSet takes any: for an index
// that fits no text the label keeps what it showed.
void LRButton::Redraw() {
    if (label && _index >= 0 && _index < static_cast<int>(_states.size())) label->SetText(_states[_index]);
}

// The Scope has to be open before onChange runs, since a handler shared by several selectors finds
// its sender through it.
void LRButton::Change() {
    Redraw();
    Scope scope(this);
    onChange();
}

void LRButton::onLeft() {
    if (_states.empty()) return;
    // With three texts, 0 goes to 2 and 2 goes to 1. An index of -1, for no selection, also goes
    // to the last text.
    _index = _index <= 0 ? static_cast<int>(_states.size()) - 1 : _index - 1;
    Change();
}

void LRButton::onRight() {
    if (_states.empty()) return;
    _index = _index + 1 >= static_cast<int>(_states.size()) ? 0 : _index + 1;
    Change();
}

void LRButton::SetIndex(int index) {
    // The empty case is split off because std::clamp needs a lower bound no greater than the
    // upper, and here they would be 0 and -1. With three texts, 7 becomes 2.
    _index = _states.empty() ? -1 : std::clamp(index, 0, static_cast<int>(_states.size()) - 1);
    Change();
}

void LRButton::SetStates(std::vector<std::string> states) {
    _states = std::move(states);
    Change();
}

std::string LRButton::value() const {
    return _index >= 0 && _index < static_cast<int>(_states.size()) ? _states[_index] : std::string();
}

// With no texts at all the index is 0 as well, and value() still returns an empty string.
void LRButton::SetValue(const std::string& text) {
    auto found = std::ranges::find(_states, text);
    _index = found == _states.end() ? 0 : static_cast<int>(found - _states.begin());
    Change();
}

void LRButton::PreSet(int index, std::vector<std::string> states) {
    _index = index;
    _states = std::move(states);
    Redraw();
}

void IncDecButton::Describe(engine::Type<IncDecButton>& type) {
    type.Field("_countLabel", &IncDecButton::_countLabel)
        .Field("_incButton", &IncDecButton::_incButton)
        .Field("_decButton", &IncDecButton::_decButton)
        .Field("HideMaxCount", &IncDecButton::HideMaxCount)
        .Field("_maxCount", &IncDecButton::_maxCount)
        .Field("_minCount", &IncDecButton::_minCount)
        .Message("OnIncrementClick", &IncDecButton::OnIncrementClick)
        .Message("OnDecrementClick", &IncDecButton::OnDecrementClick);
}

// Each enabling starts again at the minimum, so a SetCount has to come after it. Redraw is
// attached as a listener, which is how a step of the buttons reaches the label.
void IncDecButton::Enable() {
    _currentCount = _minCount;
    Redraw();
    OnCountChanged.Add(this, &IncDecButton::Redraw);
}

// The maximum does not survive disabling: the owner has to call SetMaxCount again for the next
// use.
void IncDecButton::Disable() {
    OnCountChanged.Remove(this);
    _maxCount = 0;
}

void IncDecButton::Redraw() {
    if (_countLabel) {
        _countLabel->SetText(HideMaxCount ? std::to_string(_currentCount)
                                          : std::to_string(_currentCount) + "/" + std::to_string(_maxCount));
    }
    // In a range of 0 to 3 the increment button is off at 3 and the decrement button at 0.
    if (_incButton) _incButton->SetIsEnabled(_currentCount < _maxCount);
    if (_decButton) _decButton->SetIsEnabled(_minCount < _currentCount);
}

void IncDecButton::OnIncrementClick() {
    if (_currentCount >= _maxCount) return;
    ++_currentCount;
    OnCountChanged();
}

void IncDecButton::OnDecrementClick() {
    if (_currentCount <= _minCount) return;
    --_currentCount;
    OnCountChanged();
}

// Neither clamps the count nor raises OnCountChanged, so the caller keeps it in range.
void IncDecButton::SetCount(int count) {
    _currentCount = count;
    Redraw();
}

void IncDecButton::SetMaxCount(int count) {
    _maxCount = count;
    Redraw();
}

void IncDecButton::SetMinCount(int count) {
    _minCount = count;
    Redraw();
}

void ToggleState::Describe(engine::Type<ToggleState>& type) {
    type.Field("objects", &ToggleState::objects).Property("state", &ToggleState::state, &ToggleState::SetState);
}

// The objects have to be listed first: while the list is empty every state is refused and the old
// one stays.
void ToggleState::SetState(int state) {
    if (state < 0 || state >= static_cast<int>(objects.size())) return;
    _state = state;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (objects[index]) objects[index]->SetActive(static_cast<int>(index) == state);
    }
}

// Only the upper bound needs a test, since _state starts at 0 and SetState refuses negatives. An
// empty list gives null.
engine::Ref<engine::Object> ToggleState::current() const {
    return _state < static_cast<int>(objects.size()) ? objects[_state] : nullptr;
}

void ToggleState::Start() { SetState(_state); }

void UIToggleGroup::Describe(engine::Type<UIToggleGroup>& type) {
    type.Field("startActive", &UIToggleGroup::startActive)
        .Property("value", &UIToggleGroup::value, &UIToggleGroup::SetValue)
        .Message("OnToggle", &UIToggleGroup::OnToggle);
}

void UIToggleGroup::Wake() { Init(); }

// Runs once, from Wake or from whichever accessor comes first, so the group can be asked before it
// wakes. If several toggles are on, the last one found counts; if none is, the index is 0.
void UIToggleGroup::Init() {
    if (_init) return;
    _togles = object()->GetAllInChildren<engine::Toggle>(engine::Search::All);
    for (std::size_t index = 0; index < _togles.size(); ++index) {
        if (_togles[index]->value()) _current = static_cast<int>(index);
    }
    if (_current == -1) _current = 0;
    _init = true;
}

int UIToggleGroup::value() {
    Init();
    return _current;
}

// An index outside the toggles is still stored: value() returns it and current() gives null.
void UIToggleGroup::SetValue(int v) {
    Init();
    _current = v;
    // A toggle that has not woken takes the value when it is enabled.
    if (v >= 0 && v < static_cast<int>(_togles.size())) _togles[v]->SetValue(true);
}

engine::Ref<engine::Toggle> UIToggleGroup::current() {
    Init();
    return _current >= 0 && _current < static_cast<int>(_togles.size()) ? _togles[_current] : nullptr;
}

void UIToggleGroup::OnToggle() {
    engine::Ref<engine::Toggle> toggle = engine::Toggle::current();
    auto found = std::ranges::find(_togles, toggle);
    // A change also comes from the toggle that goes off, so only one that is on counts. Going from
    // 0 to 2, the report of 0 is ignored and that of 2 sets the index.
    if (toggle && toggle->value() && found != _togles.end()) _current = static_cast<int>(found - _togles.begin());
}

void SliderTextValue::Describe(engine::Type<SliderTextValue>& type) {
    type.Field("label", &SliderTextValue::label)
        .Field("states", &SliderTextValue::states)
        .Field("locale", &SliderTextValue::locale);
}

void SliderTextValue::Start() {
    slider = object()->Get<engine::Slider>();
    if (slider) slider->changed.Add(this, &SliderTextValue::OnChange);
    // The localized texts have to be in place before the first OnChange below, which picks from
    // them.
    if (!locale.empty()) states = Localize::TT(locale);
    // Its owner may have set the value before this listened.
    if (slider) OnChange(slider->value());
}

void SliderTextValue::OnChange(float value) {
    engine::Ref<engine::Slider> changed = engine::Slider::current();
    int steps = changed ? changed->steps : slider->steps;
    // Scales the value to a step index and rounds, so that float error cannot drop a step: with 5
    // steps, 0.5 gives 2 and 0.7499 gives 3.
    auto step = static_cast<int>(std::nearbyintf(value * static_cast<float>(steps - 1)));
    if (label && step >= 0 && step < static_cast<int>(states.size())) label->SetText(states[step]);
}

void SliderValue::Describe(engine::Type<SliderValue>& type) { type.Field("label", &SliderValue::label); }

void SliderValue::Start() {
    if (engine::Ref<engine::Slider> slider = object()->Get<engine::Slider>()) {
        // The call goes through the virtual onChange, so a SliderValueMod keeps its own scale with
        // this same Start.
        slider->changed.Add(this, [this](float value) { onChange(value); });
        onChange(slider->value());
    }
}

void SliderValue::onChange(float value) {
    // Rounds down, so 0.755 reads "75%" and "100%" needs the full value.
    if (label) label->SetText(std::to_string(static_cast<int>(std::floor(value * 100))) + "%");
}

void SliderValueMod::Describe(engine::Type<SliderValueMod>& type) { type.Base<SliderValue>(); }

void SliderValueMod::onChange(float value) {
    // 0.5 gives "100%" and 1 gives "200%".
    if (label) label->SetText(std::to_string(static_cast<int>(std::floor(value * 200))) + "%");
}

}  // namespace velk
