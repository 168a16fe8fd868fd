#include "game/inventory_ui/weapon_upgrade_info.h"

#include "engine/assets/content.h"
#include "engine/scene/object.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class WeaponUpgradeInfoTest : public SceneTest {};

// A bar of the comparison: the lower fill at the smaller number, the upper at the larger, yellow when the candidate
// lowers the number and green when it keeps or raises it, and the candidate's number beside it.
TEST_F(WeaponUpgradeInfoTest, AComparedBarFillsToBothNumbersAndColoursTheChange) {
    engine::Ref<engine::Object> row = engine::Object::Create("row");
    engine::Ref<WeaponUpgradeParams> bar = row->Add<WeaponUpgradeParams>();
    bar->slider = engine::Object::Create("fill", row)->Add<engine::Sprite>();
    bar->slider2 = engine::Object::Create("fill2", row)->Add<engine::Sprite>();
    bar->label = engine::Object::Create("value", row)->Add<engine::Label>();
    bar->maxValue = 300;
    const struct {
        float value, value2, lower, upper;
        std::string_view colour, label;
    } cases[] = {
        {100, 124, 100.f / 300, 124.f / 300, "success", "124"},
        {150, 120, 120.f / 300, 150.f / 300, "accent", "120"},
        {90, 90, 90.f / 300, 90.f / 300, "success", "90"},
        {0, 450, 0, 1, "success", "450"},  // past the scale the bar is full
    };
    for (const auto& c : cases) {
        bar->SetValue(c.value);
        bar->SetValue2(c.value2);
        EXPECT_FLOAT_EQ(bar->slider->fillAmount, c.lower) << c.value << " to " << c.value2;
        EXPECT_FLOAT_EQ(bar->slider2->fillAmount, c.upper) << c.value << " to " << c.value2;
        EXPECT_EQ(bar->slider2->color, engine::FindNamedColor(c.colour).value()) << c.value << " to " << c.value2;
        EXPECT_EQ(bar->label->text(), c.label);
    }
}

}  // namespace
}  // namespace velk
