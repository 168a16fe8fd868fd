#pragma once

#include "engine/scene/type.h"

/// The defaults of the player's look sensitivity, for touch and for the gyroscope, that content sets for the profile.
/// The stored preferences override them once the player changes an option.
namespace velk {

struct SensitivitySettingsConfig {
    float AimVerticalMul = 0.5f;
    float AimAccelerationMul = 0.2f;
    bool AdvancedSettingsEnabled = false;
    float SimpleAimSensitivity = 0.5f;
    float SimpleSniperSensitivity = 0.25f;
    float AimDefaultSight = 1, AimHoloSight = 1, AimColim1Sight = 1, AimColim2Sight = 1, AimMonocleSight = 1,
          Aim2xSight = 1, AimSrsSight = 1, AimBravoSight = 1, Aim5xSight = 1;
    float AimSniperMul = 0.25f;

    static void Describe(engine::Type<SensitivitySettingsConfig>& type);
};

struct GyroscopeConfig {
    int gyroscopeMode = 0;
    float GyroscopeSensitivity = 0;  // the default of the slider
    float VerticalSensitivityMul = 0.5f;
    bool AdvancedSettingsEnabled = false;
    bool InversionMode = false;
    float SimpleSightSensitivity = 0.5f;
    float SimpleSniperSightSensitivity = 0.25f;
    float AimDefaultSight = 1, AimHoloSight = 1, AimColim1Sight = 1, AimColim2Sight = 1, AimMonocleSight = 1,
          Aim2xSight = 1, AimSrsSight = 1, AimBravoSight = 1, Aim5xSight = 1;
    float AimSniperMul = 0.25f;

    static void Describe(engine::Type<GyroscopeConfig>& type);
};

/// A look sensitivity with the range that the options offer.
struct MouseSensParams {
    float Value = 0;
    float Min = 0;
    float Max = 0;
};

}  // namespace velk
