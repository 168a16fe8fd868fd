#include "game/hud/hud_values.h"

#include <algorithm>

#include "engine/base/text.h"

namespace velk {

std::string GeneralNumber(float value) { return fmt::format("{:.7g}", value); }

void HUDBar::Describe(engine::Type<HUDBar>& type) {
    type.Field("label", &HUDBar::label)
        .Field("bar", &HUDBar::bar)
        .Field("maxvalue", &HUDBar::_maxvalue)
        .Field("format", &HUDBar::format)
        .Field("showOneMinus", &HUDBar::showOneMinus);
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

void HUDBar::Redraw() {
    if (bar) bar->fillAmount = _maxvalue != 0 ? std::clamp(_value / _maxvalue, 0.f, 1.f) : 0;
    if (!label) return;
    float shown = showOneMinus ? _maxvalue - _value : _value;
    std::string number = GeneralNumber(shown);
    if (format.empty()) {
        label->SetText(number);
    } else {
        std::string text = format;
        for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size())) {
            text.replace(at, 3, number);
        }
        label->SetText(text);
    }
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
        sprite->sprite = names[static_cast<std::size_t>(std::clamp(bulletsType, 0, last))];
    }
}

}  // namespace velk
