/*
 * Copies the aiming settings from the player's profile into the widgets when the page shows and
 * back into the profile when it hides. Between Enable and Disable the widgets alone hold the
 * changes: restoring defaults or switching the advanced toggle leaves the profile untouched until
 * Store runs. The overall slider holds a position within the profile's mouse range, converted both
 * ways with the mouseSensDelta that Wake computes, so Wake has to come before Show; the other
 * sliders hold their setting directly. The toggle decides which rows are visible, not which values
 * are kept.
 */
#include "game/hud/menus/sensitivity_menu.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/local_settings.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"

namespace velk {
namespace {

// Sliders are optional: a page without one skips it here, and Read then answers with the fallback.
void Set(const engine::Ref<engine::Slider>& slider, float value) {
    if (slider) slider->SetValue(value);
}

float Read(const engine::Ref<engine::Slider>& slider, float fallback) { return slider ? slider->value() : fallback; }

// The floor applies to the fallback too, so a multiplier below kLeastMultiplier cannot reach the
// profile from here, wherever it came from.
float Multiplier(const engine::Ref<engine::Slider>& slider, float fallback) {
    return std::max(SensitivityMenu::kLeastMultiplier, Read(slider, fallback));
}

// Switches the slider's parent, so that whatever else lies in the row disappears with it. This
// needs each slider to sit directly under a row of its own; two under one parent would show and
// hide together.
void ShowRow(const engine::Ref<engine::Slider>& slider, bool shown) {
    if (!slider) return;
    engine::Ref<engine::Object> row = slider->object()->parent();
    if (row && row->activeSelf() != shown) row->SetActive(shown);
}

}  // namespace

void SensitivityMenu::Describe(engine::Type<SensitivityMenu>& type) {
    type.Field("_grid", &SensitivityMenu::_grid)
        .Field("overallSensitivity", &SensitivityMenu::overallSensitivity)
        .Field("aimVerticalMul", &SensitivityMenu::aimVerticalMul)
        .Field("aimAccelerationMul", &SensitivityMenu::aimAccelerationMul)
        .Field("_advancedSettingsToggle", &SensitivityMenu::_advancedSettingsToggle)
        .Field("_simpleAimSightSlider", &SensitivityMenu::_simpleAimSightSlider)
        .Field("_simpleSniperSightSlider", &SensitivityMenu::_simpleSniperSightSlider)
        .Field("aimDefaultSight", &SensitivityMenu::aimDefaultSight)
        .Field("aimHoloSight", &SensitivityMenu::aimHoloSight)
        .Field("aimColim1Sight", &SensitivityMenu::aimColim1Sight)
        .Field("aimColim2Sight", &SensitivityMenu::aimColim2Sight)
        .Field("aimMonocleSight", &SensitivityMenu::aimMonocleSight)
        .Field("aim2xSight", &SensitivityMenu::aim2xSight)
        .Field("aimSrsSight", &SensitivityMenu::aimSrsSight)
        .Field("aimBravoSight", &SensitivityMenu::aimBravoSight)
        .Field("aim5xSight", &SensitivityMenu::aim5xSight)
        .Field("aimSniperMul", &SensitivityMenu::aimSniperMul)
        .Message("ReturnDefaultSensSetting", &SensitivityMenu::ReturnDefaultSensSetting)
        .Message("OnAdvancedSettingsToggle", &SensitivityMenu::OnAdvancedSettingsToggle);
}

// Null when either the profile or its sensitivity settings are absent. The pointer is borrowed
// from the profile and not kept.
const SensitivitySettingsConfig* SensitivityMenu::_config() const {
    return Velk::GPS && Velk::GPS->SensitivitySettings ? Velk::GPS->SensitivitySettings.get() : nullptr;
}

void SensitivityMenu::Wake() {
    if (GameParamsScript* profile = Velk::GPS.get()) mouseSensDelta = profile->mouseSensMax - profile->mouseSensMin;
    // The range is a divisor in Show and ReturnDefaultSensSetting, so an empty one, with equal
    // minimum and maximum, is replaced by 1.
    if (mouseSensDelta == 0) mouseSensDelta = 1;
}

void SensitivityMenu::Enable() { Show(); }

// A battle has no options screen to store what the page changed, so the page stores it as it hides.
void SensitivityMenu::Disable() {
    Store();
    if (Velk::BCS && Velk::GPS) Velk::GPS->SaveSensitivitySettings();
}

void SensitivityMenu::Show() {
    GameParamsScript* profile = Velk::GPS.get();
    // Without a profile there are no values to show, but the rows are still arranged to match the
    // toggle; a missing toggle counts as simple mode.
    if (!profile) return ShowAdvancedSettings(_advancedSettingsToggle && _advancedSettingsToggle->value());
    // Maps the stored sensitivity to a slider position. With a range of 1 to 11, mouseSensDelta is
    // 10 and a stored 6 puts the slider at (6 - 1) / 10 = 0.5.
    Set(overallSensitivity, (profile->mouseSens - profile->mouseSensMin) / mouseSensDelta);
    Set(aimVerticalMul, profile->aimVerticalMul);
    Set(aimAccelerationMul, profile->aimAccelerationMul());
    if (_advancedSettingsToggle) _advancedSettingsToggle->SetValue(profile->AdvancedSettingsEnabled);
    Set(_simpleAimSightSlider, profile->SimpleAimSightSensitivity);
    Set(_simpleSniperSightSlider, profile->SimpleSniperSightSensitivity);
    // Each pair ties an advanced slider to its profile value. A new sight must be added here, in
    // ShowAdvancedSettings, in ReturnDefaultSensSetting and in Store, or it will be shown, hidden,
    // reset or saved inconsistently.
    for (const auto& [slider, value] : std::array{
             std::pair{aimDefaultSight, profile->aimDefaultSight}, std::pair{aimHoloSight, profile->aimHoloSight},
             std::pair{aimColim1Sight, profile->aimColim1Sight}, std::pair{aimColim2Sight, profile->aimColim2Sight},
             std::pair{aimMonocleSight, profile->aimMonocleSight}, std::pair{aim2xSight, profile->aim2xSight},
             std::pair{aimSrsSight, profile->aimSrsSight}, std::pair{aimBravoSight, profile->aimBravoSight},
             std::pair{aim5xSight, profile->aim5xSight}, std::pair{aimSniperMul, profile->aimSniperMul}}) {
        Set(slider, value);
    }
    // The rows follow the profile's flag rather than the toggle, which may be absent.
    ShowAdvancedSettings(profile->AdvancedSettingsEnabled);
}

// The two simple rows and the ten advanced ones are never visible together. Their slider values
// stay as they were, so switching back and forth loses nothing.
void SensitivityMenu::ShowAdvancedSettings(bool show) {
    ShowRow(_simpleAimSightSlider, !show);
    ShowRow(_simpleSniperSightSlider, !show);
    for (const auto& slider : {aimDefaultSight, aimHoloSight, aimColim1Sight, aimColim2Sight, aimMonocleSight,
                               aim2xSight, aimSrsSight, aimBravoSight, aim5xSight, aimSniperMul}) {
        ShowRow(slider, show);
    }
    // Asked for after all rows have switched, so that the grid closes the gaps of the hidden ones.
    if (_grid) _grid->RequestReposition();
}

// Reads the toggle that is reporting its change, so the call does nothing when none is. Only the
// rows change here; the flag reaches the profile in Store.
void SensitivityMenu::OnAdvancedSettingsToggle() {
    if (engine::Ref<engine::Toggle> changed = engine::Toggle::current()) ShowAdvancedSettings(changed->value());
}

// Puts the defaults into the widgets only; they become the player's settings when the page hides.
// Without a profile or its settings nothing changes, so the page is never reset halfway.
void SensitivityMenu::ReturnDefaultSensSetting() {
    GameParamsScript* profile = Velk::GPS.get();
    const SensitivitySettingsConfig* config = _config();
    if (!profile || !config) return;
    // The overall default comes from the profile's SensitivityMob instead of the settings object,
    // and as a raw sensitivity it needs the same mapping to a slider position as in Show.
    Set(overallSensitivity, (profile->SensitivityMob.Value - profile->mouseSensMin) / mouseSensDelta);
    Set(aimVerticalMul, config->AimVerticalMul);
    Set(aimAccelerationMul, config->AimAccelerationMul);
    if (_advancedSettingsToggle) _advancedSettingsToggle->SetValue(config->AdvancedSettingsEnabled);
    Set(_simpleAimSightSlider, config->SimpleAimSensitivity);
    Set(_simpleSniperSightSlider, config->SimpleSniperSensitivity);
    Set(aimDefaultSight, config->AimDefaultSight);
    Set(aimHoloSight, config->AimHoloSight);
    Set(aimColim1Sight, config->AimColim1Sight);
    Set(aimColim2Sight, config->AimColim2Sight);
    Set(aimMonocleSight, config->AimMonocleSight);
    Set(aim2xSight, config->Aim2xSight);
    Set(aimSrsSight, config->AimSrsSight);
    Set(aimBravoSight, config->AimBravoSight);
    Set(aim5xSight, config->Aim5xSight);
    Set(aimSniperMul, config->AimSniperMul);
    // Called directly so that the visible rows match the restored mode even on a page without the
    // toggle.
    ShowAdvancedSettings(config->AdvancedSettingsEnabled);
}

// Both the simple and the advanced values are written, whichever mode shows.
void SensitivityMenu::Store() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    // The inverse of the mapping in Show: with a range of 1 to 11, a slider at 0.5 stores 0.5 * 10
    // + 1 = 6.
    profile->mouseSens = Read(overallSensitivity, 0) * mouseSensDelta + profile->mouseSensMin;
    profile->aimVerticalMul = Multiplier(aimVerticalMul, profile->aimVerticalMul);
    // Acceleration goes through Read, not Multiplier, so it has no lower limit here and a slider
    // at 0 is stored as 0.
    profile->SetAimAccelerationMul(Read(aimAccelerationMul, profile->aimAccelerationMul()));
    if (_advancedSettingsToggle) profile->AdvancedSettingsEnabled = _advancedSettingsToggle->value();
    profile->SimpleAimSightSensitivity = Multiplier(_simpleAimSightSlider, profile->SimpleAimSightSensitivity);
    profile->SimpleSniperSightSensitivity = Multiplier(_simpleSniperSightSlider, profile->SimpleSniperSightSensitivity);
    // A missing slider falls back to the profile's own value, so a page that lacks some sights
    // keeps their settings, raised to the floor if they lie below it.
    profile->aimDefaultSight = Multiplier(aimDefaultSight, profile->aimDefaultSight);
    profile->aimHoloSight = Multiplier(aimHoloSight, profile->aimHoloSight);
    profile->aimColim1Sight = Multiplier(aimColim1Sight, profile->aimColim1Sight);
    profile->aimColim2Sight = Multiplier(aimColim2Sight, profile->aimColim2Sight);
    profile->aimMonocleSight = Multiplier(aimMonocleSight, profile->aimMonocleSight);
    profile->aim2xSight = Multiplier(aim2xSight, profile->aim2xSight);
    profile->aimSrsSight = Multiplier(aimSrsSight, profile->aimSrsSight);
    profile->aimBravoSight = Multiplier(aimBravoSight, profile->aimBravoSight);
    profile->aim5xSight = Multiplier(aim5xSight, profile->aim5xSight);
    profile->aimSniperMul = Multiplier(aimSniperMul, profile->aimSniperMul);
}

}  // namespace velk
