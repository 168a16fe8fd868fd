// The profile's local settings: look sensitivity for touch and gyroscope, and the state holder's control options,
// each under a key of the device's preferences.

#include "game/backend/local_settings.h"

#include <string_view>

#include "engine/host/preferences.h"
#include "engine/render/quality.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/core/velk_quality.h"
#include "game/core/velk_screen.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;
using Profile = GameParamsScript;

// One row ties a preference key to the profile's field and to the config member that supplies its
// default. Loading, saving and Describe all loop over the rows, so a new row is covered by all
// three.
template <class Config>
struct FloatKey {
    std::string_view key;
    float Profile::* field;
    float Config::* fallback;
};

/// The graphics level that the options chose; the engine starts at its highest without it.
constexpr std::string_view kQualityLevelKey = "qualityLevel";

// The key text has two uses: it names the stored preference and, through Describe, the field that
// content sets. Changing one cuts off both the players' saved values and the content's defaults.
constexpr FloatKey<SensitivitySettingsConfig> kSensitivityKeys[] = {
    {"aimVerticalMul", &Profile::aimVerticalMul, &SensitivitySettingsConfig::AimVerticalMul},
    {"SimpleAimSightSensitivity", &Profile::SimpleAimSightSensitivity,
     &SensitivitySettingsConfig::SimpleAimSensitivity},
    {"SimpleSniperSightSensitivity", &Profile::SimpleSniperSightSensitivity,
     &SensitivitySettingsConfig::SimpleSniperSensitivity},
    {"aimDefaultSight", &Profile::aimDefaultSight, &SensitivitySettingsConfig::AimDefaultSight},
    {"aimHoloSight", &Profile::aimHoloSight, &SensitivitySettingsConfig::AimHoloSight},
    {"aimColim1Sight", &Profile::aimColim1Sight, &SensitivitySettingsConfig::AimColim1Sight},
    {"aimColim2Sight", &Profile::aimColim2Sight, &SensitivitySettingsConfig::AimColim2Sight},
    {"aimMonocleSight", &Profile::aimMonocleSight, &SensitivitySettingsConfig::AimMonocleSight},
    {"aim2xSight", &Profile::aim2xSight, &SensitivitySettingsConfig::Aim2xSight},
    {"aimSrsSight", &Profile::aimSrsSight, &SensitivitySettingsConfig::AimSrsSight},
    {"aimBravoSight", &Profile::aimBravoSight, &SensitivitySettingsConfig::AimBravoSight},
    {"aim5xSight", &Profile::aim5xSight, &SensitivitySettingsConfig::Aim5xSight},
    {"aimSniperMul", &Profile::aimSniperMul, &SensitivitySettingsConfig::AimSniperMul},
};

/// The stored gyroscope sensitivity.
constexpr std::string_view GYRO_SENS_KEY = "_gyroSensitivity";

// Both tables share one set of preferences, so the sight keys here carry a Gyro prefix:
// GyroAim2xSight stands beside aim2xSight without overwriting it.
constexpr FloatKey<GyroscopeConfig> kGyroscopeKeys[] = {
    {GYRO_SENS_KEY, &Profile::GyroscopeSensitivity, &GyroscopeConfig::GyroscopeSensitivity},
    {"GyroAimVerticalMul", &Profile::GyroAimVerticalMul, &GyroscopeConfig::VerticalSensitivityMul},
    {"SimpleGyroAimSightSensitivity", &Profile::SimpleGyroAimSightSensitivity,
     &GyroscopeConfig::SimpleSightSensitivity},
    {"SimpleGyroSniperSightSensitivity", &Profile::SimpleGyroSniperSightSensitivity,
     &GyroscopeConfig::SimpleSniperSightSensitivity},
    {"GyroAimDefaultSight", &Profile::GyroAimDefaultSight, &GyroscopeConfig::AimDefaultSight},
    {"GyroAimHoloSight", &Profile::GyroAimHoloSight, &GyroscopeConfig::AimHoloSight},
    {"GyroAimColim1Sight", &Profile::GyroAimColim1Sight, &GyroscopeConfig::AimColim1Sight},
    {"GyroAimColim2Sight", &Profile::GyroAimColim2Sight, &GyroscopeConfig::AimColim2Sight},
    {"GyroAimMonocleSight", &Profile::GyroAimMonocleSight, &GyroscopeConfig::AimMonocleSight},
    {"GyroAim2xSight", &Profile::GyroAim2xSight, &GyroscopeConfig::Aim2xSight},
    {"GyroAimSrsSight", &Profile::GyroAimSrsSight, &GyroscopeConfig::AimSrsSight},
    {"GyroAimBravoSight", &Profile::GyroAimBravoSight, &GyroscopeConfig::AimBravoSight},
    {"GyroAim5xSight", &Profile::GyroAim5xSight, &GyroscopeConfig::Aim5xSight},
    {"GyroAimSniperMul", &Profile::GyroAimSniperMul, &GyroscopeConfig::AimSniperMul},
};

/// The state holder's flags that the first frame reads, each stored as 0 or 1.
constexpr std::pair<std::string_view, bool ObjectsHolderScript::*> kHolderFlags[] = {
    {"autofire", &ObjectsHolderScript::autofire},
    {"autoaim2", &ObjectsHolderScript::autoAim},
    {"lefthanded", &ObjectsHolderScript::lefthanded},
    {"fastWeaponChange", &ObjectsHolderScript::fastWeaponChange},
    {"onlyFriendsInvite", &ObjectsHolderScript::onlyFriendsInvite},
    {"fireOnUpShotgun", &ObjectsHolderScript::fireOnUpShotgun},
    {"fireOnUpSniper", &ObjectsHolderScript::fireOnUpSniper},
    {"lsticksStaticMode", &ObjectsHolderScript::lsticksStaticMode},
};

// Any stored number above 0 reads as on, so 2 is on and -1 is off. The fallback counts only when
// the key is missing.
bool Flag(std::string_view key, bool fallback) { return prefs::GetInt(key, fallback ? 1 : 0) > 0; }
void SetFlag(std::string_view key, bool value) { prefs::SetInt(key, value ? 1 : 0); }

}  // namespace

void SensitivitySettingsConfig::Describe(engine::Type<SensitivitySettingsConfig>& type) {
    type.Field("AimVerticalMul", &SensitivitySettingsConfig::AimVerticalMul)
        .Field("AimAccelerationMul", &SensitivitySettingsConfig::AimAccelerationMul)
        .Field("AdvancedSettingsEnabled", &SensitivitySettingsConfig::AdvancedSettingsEnabled);
    // Registers the table's members under their preference keys, which may differ from the member
    // names: SimpleAimSensitivity is known to content as SimpleAimSightSensitivity.
    for (const auto& key : kSensitivityKeys) type.Field(key.key, key.fallback);
}

void GyroscopeConfig::Describe(engine::Type<GyroscopeConfig>& type) {
    type.Field("gyroscopeMode", &GyroscopeConfig::gyroscopeMode)
        .Field("AdvancedSettingsEnabled", &GyroscopeConfig::AdvancedSettingsEnabled)
        .Field("InversionMode", &GyroscopeConfig::InversionMode);
    // The members listed above are left out of the table because they are not floats, and the
    // loaders read them one by one.
    for (const auto& key : kGyroscopeKeys) type.Field(key.key, key.fallback);
}

// Sets the multiplier together with the product derived from it. With an amplitude of 10 and a
// value of 0.2 the cached product is 2; without a state holder it is 0. The amplitude is read at
// the call, so a later change of it needs another call.
void GameParamsScript::SetAimAccelerationMul(float value) {
    _aimAccelerationMul = value;
    aimAccelerationValueCached = (Velk::OH ? Velk::OH->accelerationAmplitude : 0) * value;
}

void GameParamsScript::LoadStartSettings() {
    // The mobile default enters here. LoadConfig below reads the same key again with the present
    // mouseSens as its fallback, so this line has to come first for the default to survive.
    mouseSens = prefs::GetFloat("mouseSens", mouseSensMob.Value);
    mouseSensMin = mouseSensMob.Min;
    mouseSensMax = mouseSensMob.Max;
    if (ObjectsHolderScript* holder = Velk::OH.get()) {
        holder->shootZone = prefs::GetFloat("shootZone", 0.5f);
        if (prefs::Has("autoaim")) {
            holder->autofire = prefs::GetInt("autoaim", 1) == 1;
            prefs::Delete("autoaim");
        }
        // The flag's present value is the fallback, so a missing key leaves it unchanged. Only a
        // stored 1 turns it on, unlike Flag, which accepts any positive number.
        for (const auto& [key, flag] : kHolderFlags) holder->*flag = prefs::GetInt(key, holder->*flag ? 1 : 0) == 1;
    }
    // A value under the key "screen" is dropped unread; the resolution index comes from "screen3"
    // alone.
    if (prefs::Has("screen")) prefs::Delete("screen");
    VelkScreen::SetResolutionIndex(prefs::GetInt("screen3", DefaultResolutionLevel));
    // Without a stored level the engine keeps its own, and the 0 passed here is never used because
    // the key is known to exist.
    if (prefs::Has(kQualityLevelKey)) engine::Quality::SetLevel(prefs::GetInt(kQualityLevelKey, 0));
    // Read back from the engine after the change above; taken earlier, the cache would hold the
    // level from before the stored one was applied.
    VelkQuality::cachedLevel = engine::Quality::level();
    LoadBattleHistory();
    LoadConfig();
}

void GameParamsScript::LoadConfig() {
    // The sensitivities belong to the profile, so they load before the test for a state holder and
    // do not depend on it.
    LoadSensitivitySettings();
    LoadGyroscopeSettings();
    ObjectsHolderScript* holder = Velk::OH.get();
    if (!holder) return;
    holder->shootButtonMode = prefs::GetInt("shootButtonMode", holder->shootButtonMode);
    holder->holdAimButton = Flag("holdAimButton", holder->holdAimButton);
    holder->visibleShootButton = Flag("visibleShootButton", holder->visibleShootButton);
    // The holder's present values serve as fallbacks, so loading again with missing keys changes
    // nothing. The frame lock goes through its setter rather than a plain field.
    holder->SetFpslock(Flag("fpslock", holder->fpslock()));
    holder->microVol = prefs::GetFloat("microVol", holder->microVol);
    holder->voiceChatVol = prefs::GetFloat("voiceChatVol", holder->voiceChatVol);
}

// Writes the present values whether or not the player changed them. From then on the keys exist
// and content defaults no longer apply: with AimDefaultSight saved as 1, a later content default
// of 0.8 is not seen on this device.
void GameParamsScript::SaveConfig() {
    // LoadStartSettings reads this key back, LoadConfig does not, so calling LoadConfig alone does
    // not bring back a saved quality level.
    prefs::SetInt(kQualityLevelKey, engine::Quality::level());
    SaveSensitivitySettings();
    SaveGyroscopeSettings();
    ObjectsHolderScript* holder = Velk::OH.get();
    if (!holder) return;
    prefs::SetInt("shootButtonMode", holder->shootButtonMode);
    SetFlag("visibleShootButton", holder->visibleShootButton);
    SetFlag("holdAimButton", holder->holdAimButton);
    SetFlag("fpslock", holder->fpslock());
    prefs::SetFloat("microVol", holder->microVol);
    prefs::SetFloat("voiceChatVol", holder->voiceChatVol);
}

void GameParamsScript::LoadSensitivitySettings() {
    // Content's config wins when the profile has one; otherwise the struct's own initial values
    // apply, such as 0.25 for AimSniperMul.
    const SensitivitySettingsConfig defaults = SensitivitySettings ? *SensitivitySettings : SensitivitySettingsConfig{};
    // The config has no member for this one, so the value already in the profile is the fallback.
    mouseSens = prefs::GetFloat("mouseSens", mouseSens);
    // Uses the setter so that the cached acceleration follows; writing the field directly would
    // leave the old product in use.
    SetAimAccelerationMul(prefs::GetFloat("aimAccelerationMul", defaults.AimAccelerationMul));
    AdvancedSettingsEnabled = Flag("AdvancedSettingsEnabled", defaults.AdvancedSettingsEnabled);
    for (const auto& key : kSensitivityKeys) this->*key.field = prefs::GetFloat(key.key, defaults.*key.fallback);
}

void GameParamsScript::SaveSensitivitySettings() {
    prefs::SetFloat("mouseSens", mouseSens);
    // Stores the bare multiplier, not the cached product. Loading multiplies by the amplitude
    // again, so saving the product would apply it twice.
    prefs::SetFloat("aimAccelerationMul", _aimAccelerationMul);
    SetFlag("AdvancedSettingsEnabled", AdvancedSettingsEnabled);
    // The gyroscope's inversion is written here but read in LoadGyroscopeSettings.
    // SaveGyroscopeSettings does not write it, so storing all gyroscope options takes both saves,
    // as SaveConfig does.
    SetFlag("GyroInversionModeEnabled", GyroInversionModeEnabled);
    for (const auto& key : kSensitivityKeys) prefs::SetFloat(key.key, this->*key.field);
}

void GameParamsScript::LoadGyroscopeSettings() {
    const GyroscopeConfig defaults = Gyroscope ? *Gyroscope : GyroscopeConfig{};
    if (ObjectsHolderScript* holder = Velk::OH.get()) {
        // The mode lives in the state holder, not the profile, so without a holder it is neither
        // loaded nor saved.
        holder->GyroscopeMode = prefs::GetInt("GyroscopeMode", defaults.gyroscopeMode);
    }
    // Both configs name this member AdvancedSettingsEnabled; the separate key keeps the touch and
    // gyroscope switches independent.
    GyroAdvancedSettingsEnabled = Flag("GyroAdvancedSettingsEnabled", defaults.AdvancedSettingsEnabled);
    GyroInversionModeEnabled = Flag("GyroInversionModeEnabled", defaults.InversionMode);
    for (const auto& key : kGyroscopeKeys) this->*key.field = prefs::GetFloat(key.key, defaults.*key.fallback);
}

// Pairs with LoadGyroscopeSettings key by key, apart from the inversion flag; a key changed in one
// has to change in the other.
void GameParamsScript::SaveGyroscopeSettings() {
    if (ObjectsHolderScript* holder = Velk::OH.get()) prefs::SetInt("GyroscopeMode", holder->GyroscopeMode);
    SetFlag("GyroAdvancedSettingsEnabled", GyroAdvancedSettingsEnabled);
    for (const auto& key : kGyroscopeKeys) prefs::SetFloat(key.key, this->*key.field);
}

}  // namespace velk
