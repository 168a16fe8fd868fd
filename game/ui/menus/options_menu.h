#pragma once

#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"
#include "game/platform/i_platform.h"
#include "game/ui/widgets/selectors.h"

/// The options tab. It has no confirm button: each showing loads the controls from the current values, the sound
/// and music sliders act while they move, and each hiding applies every value, stores it in the preferences and
/// broadcasts "ApplyConfig", so that the battle's HUD and pawn read the options again.
namespace velk {

class OptionsMenu : public engine::Component {
public:
    static void Describe(engine::Type<OptionsMenu>& type);

    /// Objects shown only on some platforms.
    struct PlatformSpecific {
        static void Describe(engine::Type<PlatformSpecific>& type);
        std::vector<platformType> pt;
        std::vector<engine::Ref<engine::Object>> objects;
    };

    /// The control settings that a reset restores, eight ";"-ended fields: look sensitivity, shoot-button mode,
    /// left-handed, fast weapon change, static left stick, hold to aim, fire on release for shotguns and for
    /// sniper rifles.
    static constexpr std::string_view DEF_CONTROLS = "8;0;False;False;False;False;False;False;";

    std::vector<engine::Ref<engine::Toggle>> filters;  // toggle i shows page i
    std::vector<engine::Ref<engine::Object>> tabs;
    engine::Ref<engine::Slider> mouse;  // 0 to 1 across the profile's sensitivity range
    engine::Ref<engine::Toggle> lefthanded, fireOnUpShotgun, fireOnUpSniper, changeWeaponButton, lstickstaticmode,
        holdAimButton, onlyFriendsInvite;
    engine::Ref<UIToggleGroup> buttonModeToggleGroup;
    engine::Ref<engine::Slider> qualitySlider;
    /// The render resolution's step; the SliderTextValue on it names the step from `resolutionNames`.
    engine::Ref<engine::Slider> resolutionSlider;
    std::vector<std::string> resolutionNames;
    engine::Ref<engine::Toggle> fpslock;
    engine::Ref<engine::Slider> music, sounds;
    engine::Ref<LRButton> language;
    engine::Ref<engine::Label> UID;
    // Optional.
    engine::Ref<engine::Toggle> visibleShootButton, screen, hideChat;
    std::vector<PlatformSpecific> specific;
    /// The languages offered, in order.
    std::vector<LocaleEnum> includedLocales{LocaleEnum::en_US};

    int quality_index() const;
    void SetQualityIndex(int index);
    int resolution_index() const;
    void SetResolutionIndex(int index);

    void OnShow();
    void OnApply();
    void Init();
    void ReturnDefaultControls();
    void onFilterChange();
    void onVolumeChange();
    void onMusicChange();
    void onLogout();
    /// Opens the promo-code dialog.
    void onPromoClick();
    /// The touch controls' editor "controls_menu".
    void onSetupControls();
    /// The sensitivity page "OPTIONS_SENSITIVITY_QD".
    void onSensivityClick();

    void Wake() override;
    void Start() override;
    void Enable() override;
    void Disable() override;

private:
    void ShowPage(const engine::Ref<engine::Toggle>& toggle);
    /// The language that the selector names, and whether its name fits its place.
    LocaleEnum ChosenLocale() const;

    bool _init = false;
    float mouseSensDelta = 1;
};

}  // namespace velk
