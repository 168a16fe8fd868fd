/*
 * Moves option values between the live game state and the menu's controls. Wake ties the filter
 * toggles to their pages, Init prepares step counts and ranges once, and OnShow loads the controls
 * from the preferences and the live objects. Disable runs OnApply, which goes the other way:
 * controls into the live objects, live values into the preferences, then the calls that let the
 * rest of the game react. Controls and game objects may be unset, so the code tests them before
 * use.
 */
#include "game/ui/menus/options_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/render/quality.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/music_manager_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/core/velk_quality.h"
#include "game/core/velk_screen.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/selectors.h"
#include "game/world/scene_effects.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

constexpr LocaleEnum kFallbackLocale = LocaleEnum::zh_CN;
constexpr int kLocales = 7;

// Rounds instead of truncating: a step stored as a fraction may multiply back to just under its
// whole number, and a plain cast would then lose one step.
int Nearest(float value) { return static_cast<int>(std::nearbyint(value)); }

// Turns the slider's 0 to 1 position into a step number: with 5 steps, 0.75 * 4 gives step 3. A
// missing slider, or one with fewer than two steps, reads as step 0.
int StepOf(const engine::Ref<engine::Slider>& slider) {
    if (!slider || slider->steps < 2) return 0;
    return Nearest(slider->value() * static_cast<float>(slider->steps - 1));
}

// The inverse of StepOf: with 5 steps, index 3 becomes 3 / 4 = 0.75. The guard also keeps a
// one-step slider from dividing by zero.
void SetStep(const engine::Ref<engine::Slider>& slider, int index) {
    if (!slider || slider->steps < 2) return;
    slider->SetValue(static_cast<float>(index) / static_cast<float>(slider->steps - 1));
}

void Show(const engine::Ref<engine::Toggle>& toggle, bool value) {
    if (toggle) toggle->SetValue(value);
}

// Callers pass the current value as the fallback, so an option whose toggle is absent keeps its
// value when the menu applies.
bool Read(const engine::Ref<engine::Toggle>& toggle, bool fallback) { return toggle ? toggle->value() : fallback; }

void Store(std::string_view key, bool value) { prefs::SetInt(key, value ? 1 : 0); }

// The enum's number is the position in the "ui_localeNames" list, so the two orders must agree. A
// locale beyond the list's end gives an empty name.
std::string LocaleNameOf(LocaleEnum locale) {
    const std::vector<std::string>& names = Localize::TT("ui_localeNames");
    auto at = static_cast<std::size_t>(locale);
    return at < names.size() ? names[at] : std::string();
}

// Finds the enum value by comparing names over the numbers 0 to 6, so kLocales has to cover every
// locale that should be recognised. With no platform object or no match the result is en_US.
LocaleEnum CurrentLocale() {
    std::string name = Velk::SN ? Velk::SN->locale() : std::string();
    for (int value = 0; value < kLocales; ++value) {
        if (LocaleName(static_cast<LocaleEnum>(value)) == name) return static_cast<LocaleEnum>(value);
    }
    return LocaleEnum::en_US;
}

}  // namespace

void OptionsMenu::PlatformSpecific::Describe(engine::Type<PlatformSpecific>& type) {
    type.Field("pt", &PlatformSpecific::pt).Field("objects", &PlatformSpecific::objects);
}

void OptionsMenu::Describe(engine::Type<OptionsMenu>& type) {
    type.Field("filters", &OptionsMenu::filters)
        .Field("tabs", &OptionsMenu::tabs)
        .Field("mouse", &OptionsMenu::mouse)
        .Field("lefthanded", &OptionsMenu::lefthanded)
        .Field("fireOnUpShotgun", &OptionsMenu::fireOnUpShotgun)
        .Field("fireOnUpSniper", &OptionsMenu::fireOnUpSniper)
        .Field("changeWeaponButton", &OptionsMenu::changeWeaponButton)
        .Field("lstickstaticmode", &OptionsMenu::lstickstaticmode)
        .Field("holdAimButton", &OptionsMenu::holdAimButton)
        .Field("onlyFriendsInvite", &OptionsMenu::onlyFriendsInvite)
        .Field("buttonModeToggleGroup", &OptionsMenu::buttonModeToggleGroup)
        .Field("qualitySlider", &OptionsMenu::qualitySlider)
        .Field("resolutionSlider", &OptionsMenu::resolutionSlider)
        .Field("fpslock", &OptionsMenu::fpslock)
        .Field("music", &OptionsMenu::music)
        .Field("sounds", &OptionsMenu::sounds)
        .Field("language", &OptionsMenu::language)
        .Field("UID", &OptionsMenu::UID)
        .Field("visibleShootButton", &OptionsMenu::visibleShootButton)
        .Field("screen", &OptionsMenu::screen)
        .Field("hideChat", &OptionsMenu::hideChat)
        .Field("specific", &OptionsMenu::specific)
        .Field("includedLocales", &OptionsMenu::includedLocales)
        .Message("onFilterChange", &OptionsMenu::onFilterChange)
        .Message("onVolumeChange", &OptionsMenu::onVolumeChange)
        .Message("onMusicChange", &OptionsMenu::onMusicChange)
        .Message("onPromoClick", &OptionsMenu::onPromoClick)
        .Message("onLogout", &OptionsMenu::onLogout)
        .Message("onSetupControls", &OptionsMenu::onSetupControls)
        .Message("onSensivityClick", &OptionsMenu::onSensivityClick)
        .Message("ReturnDefaultControls", &OptionsMenu::ReturnDefaultControls);
}

int OptionsMenu::quality_index() const { return StepOf(qualitySlider); }

void OptionsMenu::SetQualityIndex(int index) { SetStep(qualitySlider, index); }

int OptionsMenu::resolution_index() const { return StepOf(resolutionSlider); }

void OptionsMenu::SetResolutionIndex(int index) { SetStep(resolutionSlider, index); }

// Life cycle.

void OptionsMenu::Wake() {
    for (const engine::Ref<engine::Toggle>& toggle : filters) {
        if (!toggle) continue;
        toggle->changed.Add(this, [this, toggle](bool on) {
            if (on) ShowPage(toggle);
        });
        // A toggle that is already on gets its page now, without waiting for a change.
        if (toggle->value()) ShowPage(toggle);
    }
}

void OptionsMenu::Init() {
    // Both Start and Enable call this, so whichever runs first does the work. The flag goes up
    // before OnShow is called.
    if (_init) return;
    _init = true;
    // The width of the sensitivity range, by which OnShow divides and OnApply multiplies. Without
    // a profile it keeps its initial 1.
    if (Velk::GPS) mouseSensDelta = Velk::GPS->mouseSensMax - Velk::GPS->mouseSensMin;
    // One step per quality level, so that a step number is a level number. The minimum of two
    // matters because StepOf and SetStep ignore a slider with fewer.
    if (qualitySlider) qualitySlider->steps = std::max<int>(2, static_cast<int>(engine::Quality::levels().size()));
    resolutionNames = Localize::TT("ui_resolutionsetings");
    if (object()->active()) OnShow();
}

void OptionsMenu::Start() {
    Init();
    // Without a platform object the menu lays itself out as on mobile.
    platformType running = Velk::SN ? Velk::SN->platform() : platformType::mobile;
    for (const PlatformSpecific& group : specific) {
        // A group is shown when its list names the running platform; a group with an empty list is
        // therefore hidden everywhere.
        bool shown = std::find(group.pt.begin(), group.pt.end(), running) != group.pt.end();
        for (const engine::Ref<engine::Object>& shownObject : group.objects) {
            if (shownObject) shownObject->SetActive(shown);
        }
    }
    if (language) {
        std::vector<std::string> names;
        // The names go in the order of includedLocales, because ChosenLocale uses the selector's
        // index to look up that same list.
        for (LocaleEnum locale : includedLocales) names.push_back(LocaleNameOf(locale));
        language->PreSet(0, names);
        language->SetValue(LocaleNameOf(CurrentLocale()));
        // With a single language the row only names it, so its arrows stay hidden.
        if (language->left) language->left->object()->SetActive(false);
        if (language->right) language->right->object()->SetActive(false);
    }
    if (UID && Velk::GPS) UID->SetText(fmt::format("{} {}", Localize::T("ui_profileid"), Velk::GPS->playerId));
}

void OptionsMenu::Enable() {
    Init();
    OnShow();
}

void OptionsMenu::Disable() { OnApply(); }

// Pages.

void OptionsMenu::onFilterChange() {
    engine::Ref<engine::Toggle> toggle = engine::Toggle::current();
    // A change of filter concerns two toggles, the one going off and the one coming on; only the
    // latter picks a page.
    if (toggle && toggle->value()) ShowPage(toggle);
}

// Activates the page at the toggle's position in filters and hides the others. An unknown toggle
// gives -1, which no page number equals, so every page is hidden.
void OptionsMenu::ShowPage(const engine::Ref<engine::Toggle>& toggle) {
    auto found = std::find(filters.begin(), filters.end(), toggle);
    std::ptrdiff_t index = found == filters.end() ? -1 : found - filters.begin();
    for (std::size_t page = 0; page < tabs.size(); ++page) {
        if (tabs[page]) tabs[page]->SetActive(static_cast<std::ptrdiff_t>(page) == index);
    }
}

// Loading and applying.

void OptionsMenu::OnShow() {
    ObjectsHolderScript* holder = Velk::OH.get();
    GameParamsScript* profile = Velk::GPS.get();
    // For these three values a stored preference wins, and the live value serves only when none is
    // stored.
    float sensitivity = prefs::GetFloat("mouseSens", profile ? profile->mouseSens : 0);
    float sound = prefs::GetFloat("soundVol", engine::Audio::masterVolume());
    float musicVolume = prefs::GetFloat("musicVol", Velk::MM ? Velk::MM->musicVolume : 0.5f);
    SetQualityIndex(engine::Quality::level());
    if (resolutionSlider) {
        if (engine::Ref<SliderTextValue> names = resolutionSlider->object()->Get<SliderTextValue>()) {
            names->states = resolutionNames;
        }
        // Without the names' list the slider keeps the steps that its scene gives it.
        if (resolutionNames.size() >= 2) resolutionSlider->steps = static_cast<int>(resolutionNames.size());
        // This comes after the step count is set, since the position depends on it: index 1 is 0.5
        // with three steps but 0.33 with four.
        SetResolutionIndex(VelkScreen::resolution_index());
    }
    if (sounds) sounds->SetValue(sound);
    if (music) music->SetValue(musicVolume);
    // Scales the sensitivity to the slider: in a range from 2 to 12, a sensitivity of 8 gives (8 -
    // 2) / 10 = 0.6. A range of zero width is skipped, as it would divide by zero.
    if (mouse && profile && mouseSensDelta != 0)
        mouse->SetValue((sensitivity - profile->mouseSensMin) / mouseSensDelta);
    // The remaining options live in the holder, so without it their toggles stay as they are.
    if (!holder) return;
    Show(screen, holder->emptyScreen);
    Show(hideChat, holder->hideChat);
    Show(changeWeaponButton, holder->fastWeaponChange);
    Show(lefthanded, holder->lefthanded);
    Show(fireOnUpShotgun, holder->fireOnUpShotgun);
    Show(fireOnUpSniper, holder->fireOnUpSniper);
    Show(lstickstaticmode, holder->lsticksStaticMode);
    if (buttonModeToggleGroup) buttonModeToggleGroup->SetValue(holder->shootButtonMode);
    Show(visibleShootButton, holder->visibleShootButton);
    Show(holdAimButton, holder->holdAimButton);
    Show(fpslock, holder->fpslock());
    Show(onlyFriendsInvite, holder->onlyFriendsInvite);
}

LocaleEnum OptionsMenu::ChosenLocale() const {
    // With no selector, or an index outside includedLocales, the current locale stands, so
    // applying does not switch the language.
    if (!language || language->index() < 0 || language->index() >= std::ssize(includedLocales)) {
        return CurrentLocale();
    }
    LocaleEnum chosen = includedLocales[language->index()];
    // The index and the displayed name must point to the same locale. If they disagree, the
    // mismatch is logged and the fixed fallback is returned, not the current locale.
    if (language->value() == LocaleNameOf(chosen)) return chosen;
    engine::LogError("Bad locale name/index");
    return kFallbackLocale;
}

// The order matters: controls are first copied into the live objects, the preferences are then
// written largely from those objects, and the notices come last, so that listeners find the new
// values in place.
void OptionsMenu::OnApply() {
    ObjectsHolderScript* holder = Velk::OH.get();
    GameParamsScript* profile = Velk::GPS.get();
    if (quality_index() != engine::Quality::level()) engine::Quality::SetLevel(quality_index());
    // Refreshed even when the level did not change, after any switch, so it holds the level now in
    // force.
    VelkQuality::cachedLevel = engine::Quality::level();
    engine::Log("Device Tier: {}", engine::Quality::current().name);
    if (holder) {
        holder->emptyScreen = Read(screen, holder->emptyScreen);
        holder->hideChat = Read(hideChat, holder->hideChat);
        // Autofire and auto-aim have no control here: applying turns both off, and their
        // preferences are written as 0 below.
        holder->autofire = false;
        holder->autoAim = false;
        holder->lefthanded = Read(lefthanded, holder->lefthanded);
        holder->fireOnUpShotgun = Read(fireOnUpShotgun, holder->fireOnUpShotgun);
        holder->fireOnUpSniper = Read(fireOnUpSniper, holder->fireOnUpSniper);
        holder->fastWeaponChange = Read(changeWeaponButton, holder->fastWeaponChange);
        holder->lsticksStaticMode = Read(lstickstaticmode, holder->lsticksStaticMode);
        if (buttonModeToggleGroup) holder->shootButtonMode = buttonModeToggleGroup->value();
        holder->holdAimButton = Read(holdAimButton, holder->holdAimButton);
        holder->visibleShootButton = Read(visibleShootButton, holder->visibleShootButton);
        holder->SetFpslock(Read(fpslock, holder->fpslock()));
        holder->onlyFriendsInvite = Read(onlyFriendsInvite, holder->onlyFriendsInvite);
    }
    // A slider with fewer than two steps would read as step 0, so the resolution is left alone in
    // that case.
    if (resolutionSlider && resolutionSlider->steps >= 2) VelkScreen::SetResolutionIndex(resolution_index());
    // Undoes the scaling of OnShow: with a range from 2 to 12, a slider at 0.6 gives 0.6 * 10 + 2
    // = 8.
    if (profile && mouse) profile->mouseSens = mouse->value() * mouseSensDelta + profile->mouseSensMin;
    if (profile) prefs::SetFloat("mouseSens", profile->mouseSens);
    if (sounds) prefs::SetFloat("soundVol", sounds->value());
    if (music) prefs::SetFloat("musicVol", music->value());
    // Takes the index from VelkScreen, not from the slider, so a menu without that slider still
    // stores the resolution in use.
    prefs::SetInt("screen3", VelkScreen::resolution_index());
    if (holder) {
        Store("hideChat", holder->hideChat);
        Store("fireOnUpSniper", holder->fireOnUpSniper);
        Store("fireOnUpShotgun", holder->fireOnUpShotgun);
        prefs::SetInt("autofire", 0);
        prefs::SetInt("autoaim2", 0);
        Store("fastWeaponChange", holder->fastWeaponChange);
        Store("onlyFriendsInvite", holder->onlyFriendsInvite);
        Store("lefthanded", holder->lefthanded);
        Store("lsticksStaticMode", holder->lsticksStaticMode);
    }
    // Stored as the enum's number, so renumbering LocaleEnum would change the meaning of values
    // already saved.
    prefs::SetInt("localeIndex", static_cast<int>(ChosenLocale()));
    if (profile) profile->SaveConfig();
    ChangeMaterial::ChangeAllMaterial();
    ShowObjectFromQuality::SetActiveAllObjs();
    Velk::SendMonoMessage("ApplyConfig");
    // The bots exist only with a battle controller, which the menus may lack.
    if (Velk::BCS) Velk::BCS->ChangeQualityAllBots();
}

void OptionsMenu::ReturnDefaultControls() {
    std::vector<std::string> fields = engine::Split(DEF_CONTROLS, ';');
    // Only the exact text "True" counts as on; a missing field reads as off. The first two fields
    // are read without such a check, so DEF_CONTROLS must keep at least two.
    auto flag = [&fields](std::size_t at) { return at < fields.size() && fields[at] == "True"; };
    prefs::SetFloat("mouseSens", static_cast<float>(engine::ParseDouble(fields[0]).value_or(0)));
    prefs::SetInt("shootButtonMode", engine::ParseInt(fields[1]).value_or(0));
    constexpr std::string_view kFlagKeys[] = {"lefthanded",    "fastWeaponChange", "lsticksStaticMode",
                                              "holdAimButton", "fireOnUpShotgun",  "fireOnUpSniper"};
    // Fields 0 and 1 hold numbers, so key i takes field i + 2: "lefthanded" reads field 2 and
    // "fireOnUpSniper" field 7. The keys must stay in the order of DEF_CONTROLS.
    for (std::size_t i = 0; i < std::size(kFlagKeys); ++i) Store(kFlagKeys[i], flag(i + 2));
    if (Velk::GPS) Velk::GPS->mouseSens = Velk::GPS->SensitivityMob.Value;
    if (ObjectsHolderScript* holder = Velk::OH.get()) {
        holder->shootButtonMode = 0;
        holder->lefthanded = flag(2);
        holder->fastWeaponChange = flag(3);
        holder->lsticksStaticMode = flag(4);
        holder->holdAimButton = flag(5);
        holder->fireOnUpShotgun = flag(6);
        holder->fireOnUpSniper = flag(7);
    }
    // Reloads the controls last. OnShow prefers the stored "mouseSens", so the preference has to
    // be written before this call.
    OnShow();
}

// Handlers.

void OptionsMenu::onVolumeChange() {
    // Changes the volume at once, but the preference is written only in OnApply.
    if (sounds) engine::Audio::SetMasterVolume(sounds->value());
}

void OptionsMenu::onMusicChange() {
    if (music && Velk::MM) Velk::MM->musicVolume = music->value();
}

void OptionsMenu::onPromoClick() { Lox2UI::FindAndOpenDialog("dialog_code"); }

void OptionsMenu::onLogout() {
    if (Velk::SN) Velk::SN->Logout();
}

void OptionsMenu::onSetupControls() { Lox2Menu::OpenTab("controls_menu", true); }

void OptionsMenu::onSensivityClick() { Lox2Menu::OpenTab("OPTIONS_SENSITIVITY_QD", true); }

}  // namespace velk
