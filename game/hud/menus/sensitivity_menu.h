#pragma once

#include "engine/widgets/grid.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

/// The look-sensitivity panel: the overall sensitivity, the vertical and acceleration multipliers, and how much the
/// view slows while aiming, as one value for ordinary and one for sniper sights or, in the advanced mode, one per
/// kind of sight. It edits the profile's values: it loads them each time it shows and writes them back each time it
/// hides; the options screen stores them.
namespace velk {

struct SensitivitySettingsConfig;

class SensitivityMenu : public engine::Component {
public:
    static void Describe(engine::Type<SensitivityMenu>& type);

    /// The multipliers never fall below this, so that aiming always turns the view.
    static constexpr float kLeastMultiplier = 0.01f;

    engine::Ref<engine::Grid> _grid;
    engine::Ref<engine::Slider> overallSensitivity, aimVerticalMul, aimAccelerationMul;
    engine::Ref<engine::Toggle> _advancedSettingsToggle;
    engine::Ref<engine::Slider> _simpleAimSightSlider, _simpleSniperSightSlider;
    engine::Ref<engine::Slider> aimDefaultSight, aimHoloSight, aimColim1Sight, aimColim2Sight, aimMonocleSight,
        aim2xSight, aimSrsSight, aimBravoSight, aim5xSight, aimSniperMul;

    void Show();
    void ReturnDefaultSensSetting();
    void OnAdvancedSettingsToggle();
    void ShowAdvancedSettings(bool show);
    /// The profile's defaults; none without a profile.
    const SensitivitySettingsConfig* _config() const;

    void Wake() override;
    void Enable() override;
    void Disable() override;

private:
    void Store();

    float mouseSensDelta = 1;
};

}  // namespace velk
