/*
 * Checks how the sensitivity panel carries values between the player's profile and its sliders.
 * Activating the panel loads the profile into the sliders, and deactivating it writes them back,
 * so the tests drive the menu through SetActive and look at the profile after closing. The simple
 * or advanced mode decides which rows are visible, not which values are written.
 */
#include "game/hud/menus/sensitivity_menu.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/local_settings.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class SensitivityMenuTest : public SceneTest {
protected:
    SensitivityMenuTest() {
        profile = engine::Object::Create("profile")->Add<GameParamsScript>();
        // The overall slider runs from 0 to 1 across this range, which is 25 - 0.5 = 24.5 wide.
        profile->mouseSensMin = 0.5f;
        profile->mouseSensMax = 25;
        // The first number is the overall sensitivity that the reset test expects as the default.
        profile->SensitivityMob = {8, 5, 12};
        panel = engine::Object::Create("panel");
        // The panel stays closed while the sliders are wired, so a test can fill the profile
        // before the first opening loads it.
        panel->SetActive(false);
        menu = panel->Add<SensitivityMenu>();
        // Each slider sits in a row of its own, because the menu hides the whole row; Shown
        // therefore asks the slider's parent.
        auto slider = [&](const char* name) {
            engine::Ref<engine::Object> row = engine::Object::Create(name, panel);
            return engine::Object::Create("slider", row)->Add<engine::Slider>();
        };
        menu->overallSensitivity = slider("overall");
        menu->aimVerticalMul = slider("vertical");
        menu->aimAccelerationMul = slider("acceleration");
        menu->_simpleAimSightSlider = slider("simple aim");
        menu->_simpleSniperSightSlider = slider("simple sniper");
        menu->aimHoloSight = slider("holo");
        menu->aimSniperMul = slider("sniper");
        engine::Ref<engine::Object> toggleRow = engine::Object::Create("advanced", panel);
        menu->_advancedSettingsToggle = engine::Object::Create("toggle", toggleRow)->Add<engine::Toggle>();
    }

    bool Shown(const engine::Ref<engine::Slider>& slider) const { return slider->object()->parent()->activeSelf(); }

    engine::Ref<GameParamsScript> profile;
    engine::Ref<engine::Object> panel;
    engine::Ref<SensitivityMenu> menu;
};

TEST_F(SensitivityMenuTest, OpeningAndClosingKeepsTheValuesButLiftsMultipliersToTheLeast) {
    // This is the middle of the range: (12.75 - 0.5) / 24.5 = 0.5 on the slider.
    profile->mouseSens = 12.75f;
    // This lies below the least value of 0.01, so closing the panel raises it, while the 0.3
    // further down comes back unchanged.
    profile->aimVerticalMul = 0.001f;
    profile->SetAimAccelerationMul(0);
    profile->SimpleAimSightSensitivity = 0.3f;
    profile->aimHoloSight = 0;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(menu->overallSensitivity->value(), 0.5f);
    EXPECT_TRUE(Shown(menu->_simpleAimSightSlider));
    EXPECT_FALSE(Shown(menu->aimHoloSight)) << "the simple mode hides the sights' own values";
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(profile->mouseSens, 12.75f);
    EXPECT_FLOAT_EQ(profile->aimVerticalMul, 0.01f);
    EXPECT_FLOAT_EQ(profile->aimAccelerationMul(), 0) << "the acceleration may reach the bottom of its slider";
    EXPECT_FLOAT_EQ(profile->SimpleAimSightSensitivity, 0.3f);
    EXPECT_FLOAT_EQ(profile->aimHoloSight, 0.01f) << "hidden values are written too";

    panel->SetActive(true);
    // The two ends of the slider must give exactly the profile's limits, 0.5 and 25.
    menu->overallSensitivity->SetValue(0);
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(profile->mouseSens, 0.5f);
    panel->SetActive(true);
    menu->overallSensitivity->SetValue(1);
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(profile->mouseSens, 25);
}

TEST_F(SensitivityMenuTest, TheResetShowsTheDefaultsInTheSimpleModeAndWritesThemOnClosing) {
    // Starting in the advanced mode lets the test see the reset switch back to the simple one.
    profile->AdvancedSettingsEnabled = true;
    profile->aimVerticalMul = 0.9f;
    panel->SetActive(true);
    EXPECT_TRUE(Shown(menu->aimHoloSight));
    menu->ReturnDefaultSensSetting();
    // The expected values are read from the profile's own configuration, so changing a default
    // there does not break this test.
    const SensitivitySettingsConfig& defaults = *profile->SensitivitySettings;
    EXPECT_FLOAT_EQ(menu->aimVerticalMul->value(), defaults.AimVerticalMul);
    // The default of 8 lands at 7.5 / 24.5, about 0.306 of the slider.
    EXPECT_FLOAT_EQ(menu->overallSensitivity->value(), (8 - 0.5f) / 24.5f);
    EXPECT_FALSE(menu->_advancedSettingsToggle->value());
    EXPECT_FALSE(Shown(menu->aimHoloSight));
    EXPECT_FLOAT_EQ(profile->aimVerticalMul, 0.9f) << "the profile changes only when the panel closes";
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(profile->aimVerticalMul, defaults.AimVerticalMul);
    EXPECT_FLOAT_EQ(profile->SimpleSniperSightSensitivity, defaults.SimpleSniperSensitivity);
    // The mode is written on closing like the values, taken from the toggle that the reset turned
    // off.
    EXPECT_FALSE(profile->AdvancedSettingsEnabled);
}

}  // namespace
}  // namespace velk
