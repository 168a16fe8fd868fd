/*
 * Turns values pushed by callers or read from the game clock into label text and sprite fills. The
 * bar, value and timer setters compare with what they last kept and skip the widgets when nothing
 * changed, while the clock labels and countdowns advance themselves from Update or PhysicsStep.
 * Widget references may be unset: they are tested before use, and the kept values move on without
 * them.
 */
#include "game/hud/hud_values.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"

namespace velk {

std::string GeneralNumber(float value) { return fmt::format("{:.7g}", value); }

std::string MinutesSeconds(int seconds) {
    // Clamped before the split, since / and % on a negative count would give negative parts. 125
    // gives 2 and 5, shown as 02:05.
    seconds = std::max(seconds, 0);
    return engine::Format("{0:00}:{1:00}", seconds / 60, seconds % 60);
}

void HUDBar::Describe(engine::Type<HUDBar>& type) {
    type.Field("label", &HUDBar::label)
        .Field("bar", &HUDBar::bar)
        .Field("maxvalue", &HUDBar::_maxvalue)
        .Field("format", &HUDBar::format)
        .Field("showOneMinus", &HUDBar::showOneMinus)
        .Property("value", &HUDBar::value, &HUDBar::SetValue);
}

void HUDBar::SetValue(float value) {
    if (value == _value) return;
    _value = value;
    Redraw();
}

void HUDBar::SetMaxValue(float value) {
    if (value == _maxvalue) return;
    _maxvalue = value;
    Redraw();
}

// The fill is clamped to 0..1 but the number is not: 150 of 100 fills the bar and still prints
// 150. With value 30 of 120 the fill is 0.25, and showOneMinus prints 90. A zero maximum gives an
// empty bar instead of a division by zero.
void HUDBar::Redraw() {
    if (bar) bar->fillAmount = _maxvalue != 0 ? std::clamp(_value / _maxvalue, 0.f, 1.f) : 0;
    if (!label) return;
    float shown = showOneMinus ? _maxvalue - _value : _value;
    std::string number = GeneralNumber(shown);
    if (format.empty()) {
        label->SetText(number);
    } else {
        std::string text = format;
        // The search resumes behind the inserted number, so replaced text is not scanned again and
        // a pattern may hold {0} more than once.
        for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size())) {
            text.replace(at, 3, number);
        }
        label->SetText(text);
    }
}

void HUDValue::Describe(engine::Type<HUDValue>& type) {
    type.Field("lable", &HUDValue::lable).Field("sprite", &HUDValue::sprite);
}

void HUDValue::SetValue(const engine::Value& value) {
    // The kind is compared as well as the value, and _hasValue lets the first call through even
    // when it equals the default-constructed cache.
    if (_hasValue && value == _cachedValue && value.kind() == _cachedValue.kind()) return;
    _hasValue = true;
    _cachedValue = value;
    if (!value.isNull() && lable) lable->SetText(value.ToString());
}

void HUDTimer::Describe(engine::Type<HUDTimer>& type) {
    type.Field("label", &HUDTimer::label).Property("timer", &HUDTimer::timer, &HUDTimer::SetTimer);
}

void HUDTimer::SetTimer(int seconds) {
    // _drawn lets a first call with 0 through, which would otherwise match the initial _timer and
    // leave the label unwritten.
    if (_drawn && seconds == _timer) return;
    _drawn = true;
    _timer = std::max(seconds, 0);
    if (label) label->SetText(MinutesSeconds(_timer));
}

engine::Color HUDTimer::color() const { return label ? label->color : engine::kWhite; }

void HUDTimer::SetColor(engine::Color color) {
    if (label) label->color = color;
}

void HUDAmmo::Describe(engine::Type<HUDAmmo>& type) {
    type.Field("label", &HUDAmmo::label)
        .Field("labeltotal", &HUDAmmo::labeltotal)
        .Field("sprite", &HUDAmmo::sprite)
        .Field("names", &HUDAmmo::names);
}

void HUDAmmo::Show(int clips, int bullets, int bulletsType) {
    if (label) label->SetText(std::to_string(clips));
    if (labeltotal) labeltotal->SetText("/" + std::to_string(bullets));
    if (sprite && !names.empty()) {
        int last = static_cast<int>(names.size()) - 1;
        // A bullet type outside the list takes the nearest end: with three names, type 7 shows
        // names[2] and -1 shows names[0].
        sprite->sprite = names[static_cast<std::size_t>(std::clamp(bulletsType, 0, last))];
    }
}

namespace {
int WholeSeconds() { return static_cast<int>(engine::Time::now()); }
}  // namespace

void Timer::Describe(engine::Type<Timer>& type) { type.Field("label", &Timer::label); }

void Timer::Enable() {
    // Both ends are cut to whole seconds, so the label steps with the game clock: enabled at 9.8,
    // it shows 00:01 at 10.1. Enabling again restarts from 00:00.
    waittimer = WholeSeconds();
    Update();
}

void Timer::Update() {
    if (label) label->SetText(MinutesSeconds(WholeSeconds() - waittimer));
}

void UITimer::Describe(engine::Type<UITimer>& type) {
    type.Field("BackGroundFillSprite", &UITimer::BackGroundFillSprite).Field("timer", &UITimer::timer);
}

// Keeps the full duration as the divisor for the fill, so `timer` has to be set before Start runs.
void UITimer::Start() { _startTime = timer; }

void UITimer::PhysicsStep() {
    if (_done) return;
    timer -= engine::Time::kPhysicsStep;
    // The fill grows as time passes: with 10 seconds at the start and 2.5 left it is 0.75.
    if (BackGroundFillSprite && _startTime != 0) BackGroundFillSprite->fillAmount = 1 - timer / _startTime;
    if (timer < 0) {
        // Set before the callback, so that done() already answers true inside it and later steps
        // return at once.
        _done = true;
        if (callback) callback();
    }
}

void SecondsTimer::Describe(engine::Type<SecondsTimer>& type) {
    type.Field("timersecond", &SecondsTimer::timersecond).Field("label", &SecondsTimer::label);
}

void SecondsTimer::Update() {
    secondgametime += engine::Time::delta();
    if (secondgametime < 1 || timersecond < 1) return;
    --timersecond;
    // The part beyond one second is dropped, not carried over, so each count lasts at least a full
    // second.
    secondgametime = 0;
    if (label) label->SetText(std::to_string(timersecond));
}

void HUDPointShootingRange::Describe(engine::Type<HUDPointShootingRange>& type) {
    type.Field("label", &HUDPointShootingRange::label);
}

void HUDPointShootingRange::Start() {
    if (label) label->SetText("0");
    if (Velk::BCS && Velk::BCS->ps) {
        point = Velk::BCS->ps->points;
        if (label) label->SetText(std::to_string(point));
    }
}

void HUDPointShootingRange::Update() {
    if (!Velk::BCS || !Velk::BCS->ps || Velk::BCS->ps->points == point) return;
    point = Velk::BCS->ps->points;
    if (label) label->SetText(std::to_string(point));
}

}  // namespace velk
