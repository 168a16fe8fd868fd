#pragma once

#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The small displays that the battle HUD and the mode rules write into: a gauge with its number and the ammunition
/// counter. Their setters redraw only on a change, so callers may write them every frame.
namespace velk {

/// A filled bar with its number; `format` is a locale-style pattern with {0} for the value, empty for the plain number.
class HUDBar : public engine::Component {
public:
    static void Describe(engine::Type<HUDBar>& type);

    float value() const { return _value; }
    void SetValue(float value);
    float maxvalue() const { return _maxvalue; }
    void SetMaxValue(float value);

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Sprite> bar;
    std::string format;
    bool showOneMinus = false;  // the label shows maximum - value

private:
    void Redraw();

    float _value = -1;
    float _maxvalue = 100;
};

/// The rounds in the magazine, "/" and the reserve, and the sprite of the bullet type.
class HUDAmmo : public engine::Component {
public:
    static void Describe(engine::Type<HUDAmmo>& type);

    void Show(int clips, int bullets, int bulletsType);

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> labeltotal;  // optional
    engine::Ref<engine::Sprite> sprite;
    std::vector<std::string> names;  // sprite per bullet type
};

/// The general number form with up to seven significant digits; an integral value has no decimals.
std::string GeneralNumber(float value);

}  // namespace velk
