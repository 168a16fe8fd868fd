/*
 * Drives the battle display from two sides: Update polls the own pawn every frame, while event
 * methods such as DamageShow or ActivityMessage show a widget and stamp a deadline in engine time.
 * Update compares those deadlines with the current time and hides what has expired. Init runs
 * first and picks the statistics panel of the game type; BeginGame then adjusts the parts that
 * depend on team or cooperative play. Touch controls are resolved once into dragControls by
 * ApplyConfig, which runs from Wake and again from Init. Many widgets are optional, so a reference
 * is tested before it is dereferenced.
 */
#include "game/hud/ui_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/fast_inventar_panel.h"
#include "game/hud/hud_chat.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_events.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/menus/controls_config.h"
#include "game/hud/mini_map.h"
#include "game/player/input/touch_controls.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {
constexpr float kHitMarkerSeconds = 0.3f;
// One length for both the activity text and its progress bar, which also share a single deadline.
constexpr float kActivitySeconds = 0.3f;
constexpr float kPickupSeconds = 0.2f;
constexpr float kFadeStep = 0.1f;  // of alpha per frame
constexpr int kKillStreakSlot = 5;

// Null both without a battle controller and when that controller has no mode rules yet, so callers
// test the result and treat null as "the mode does not allow it".
GameTypeControllerBase* Mode() { return Velk::BCS ? Velk::BCS->controller() : nullptr; }
bool InShootingRange() { return Velk::BCS && Velk::BCS->gameType == GameType::shootingRange; }

// Changes only the alpha and leaves the object active, so a row faded to 0 here needs its alpha
// raised again before showing the object has a visible effect.
void SetAlpha(const engine::Ref<engine::Object>& object, float alpha) {
    if (!object) return;
    if (engine::Ref<engine::Widget> widget = object->Get<engine::Widget>()) widget->alpha = alpha;
}

// Mirrors a widget anchored to one top or bottom corner into the other.
void MirrorCorner(const engine::Ref<engine::Object>& object, bool rightSide) {
    if (!object) return;
    engine::Ref<engine::Widget> widget = object->Get<engine::Widget>();
    if (!widget) return;
    using engine::AnchorPoint;
    // Only the four corners have a counterpart on the other side. A widget anchored anywhere else
    // fails both tests and stays where it is.
    bool top = widget->anchor == AnchorPoint::TopLeft || widget->anchor == AnchorPoint::TopRight;
    bool bottom = widget->anchor == AnchorPoint::BottomLeft || widget->anchor == AnchorPoint::BottomRight;
    if (!top && !bottom) return;
    widget->anchor = top ? (rightSide ? AnchorPoint::TopRight : AnchorPoint::TopLeft)
                         : (rightSide ? AnchorPoint::BottomRight : AnchorPoint::BottomLeft);
    // The pivot moves with the anchor, so the widget's own edge, not its far side, stays at the
    // stored distance from the screen's edge.
    widget->pivot.x = rightSide ? 1.f : 0.f;
    engine::Vec3 at = object->localPosition();
    // The sign comes from the side and not from the old value, which makes repeated calls
    // harmless: x = 20 becomes -20 on the right, stays -20 on a second call, and returns to 20 on
    // the left. Plain negation would flip the widget each time.
    object->SetLocalPosition({rightSide ? -std::abs(at.x) : std::abs(at.x), at.y, at.z});
}
}  // namespace

void UIHUD::Describe(engine::Type<UIHUD>& type) {
    // The strings are the names under which the members are registered, and they need not equal
    // the C++ names: "touchUI" stands for _touchUI, "timerFillSprite" for _timerFillSprite.
    // Renaming a member is free as long as its string stays.
    type.Field("hp", &UIHUD::hp)
        .Field("armor", &UIHUD::armor)
        .Field("stamina", &UIHUD::stamina)
        .Field("ammo", &UIHUD::ammo)
        .Field("score", &UIHUD::score)
        .Field("teams", &UIHUD::teams)
        .Field("points", &UIHUD::points)
        .Field("frags", &UIHUD::frags)
        .Field("timer", &UIHUD::timer)
        .Field("SurvTimer", &UIHUD::SurvTimer)
        .Field("recharge", &UIHUD::recharge)
        .Field("CrouchSprites", &UIHUD::CrouchSprites)
        .Field("bonus", &UIHUD::bonus)
        .Field("gungameBonus", &UIHUD::gungameBonus)
        .Field("chat", &UIHUD::chat)
        .Field("kills", &UIHUD::kills)
        .Field("shooterStats", &UIHUD::shooterStats)
        .Field("survivalStats", &UIHUD::survivalStats)
        .Field("teamsStats", &UIHUD::teamsStats)
        .Field("ctfStats", &UIHUD::ctfStats)
        .Field("dominatingStats", &UIHUD::dominatingStats)
        .Field("gunGameStats", &UIHUD::gunGameStats)
        .Needed()
        .Field("mission0Stats", &UIHUD::mission0Stats)
        .Field("BattleRoyaleStats", &UIHUD::BattleRoyaleStats)
        .Field("specItems", &UIHUD::specItems)
        .Field("weapons", &UIHUD::weapons)
        .Field("aim", &UIHUD::aim)
        .Field("crosshair", &UIHUD::crosshair)
        .Field("aimCrosshair", &UIHUD::aimCrosshair)
        .Field("respawnBanner", &UIHUD::respawnBanner)
        .Field("tasks", &UIHUD::tasks)
        .Field("zoom", &UIHUD::zoom)
        .Field("fire", &UIHUD::fire)
        .Field("jump", &UIHUD::jump)
        .Field("activityProgress", &UIHUD::activityProgress)
        .Field("sm", &UIHUD::sm)
        .Field("damages", &UIHUD::damages)
        .Field("miniMap", &UIHUD::miniMap)
        .Field("badConnectionSprite", &UIHUD::badConnectionSprite)
        .Field("shootZone", &UIHUD::shootZone)
        .Field("voiceAudioToggle", &UIHUD::voiceAudioToggle)
        .Field("voiceMicroToggle", &UIHUD::voiceMicroToggle)
        .Field("touchUI", &UIHUD::_touchUI)
        .Field("weaponShopBtn", &UIHUD::weaponShopBtn)
        .Field("timerFillSprite", &UIHUD::_timerFillSprite)
        .Field("shopMoneyLabel", &UIHUD::shopMoneyLabel)
        .Field("BattleShop", &UIHUD::BattleShop)
        .Field("shopTimerExpiredLabel", &UIHUD::_shopTimerExpiredLabel)
        .Field("GrenadeBtn", &UIHUD::GrenadeBtn)
        .Field("weaponPickupSprite", &UIHUD::weaponPickupSprite)
        .Field("useActivity", &UIHUD::useActivity)
        .Field("driveActivity", &UIHUD::driveActivity)
        .Field("driveText", &UIHUD::driveText)
        .Field("killBanner", &UIHUD::killBanner)
        .Needed()
        .Field("killStreakBtn", &UIHUD::killStreakBtn)
        .Field("killStreakFillSprite", &UIHUD::killStreakFillSprite)
        .Field("killStreakReady", &UIHUD::killStreakReady)
        .Field("hitMarkerGO", &UIHUD::hitMarkerGO)
        .Field("shootingRangePoint", &UIHUD::shootingRangePoint)
        .Field("activityMessage", &UIHUD::activityMessage)
        .Field("hudOff", &UIHUD::hudOff)
        .Field("deadTab", &UIHUD::deadTab)
        .Field("touchReload", &UIHUD::touchReload)
        .Field("touchChange", &UIHUD::touchChange)
        .Field("touchDown", &UIHUD::touchDown)
        .Field("twoHandedGO", &UIHUD::twoHandedGO)
        .Property("isVisible", &UIHUD::isVisible, &UIHUD::SetVisible)
        .Message("onBuyWeaponClick", &UIHUD::onBuyWeaponClick)
        .Message("onVoiceClick", &UIHUD::onVoiceClick)
        .Message("EventBuyVIPDone", &UIHUD::EventBuyVIPDone);
}

// Looked up anew on each call and null while there is no battle controller or no own pawn, so test
// the result and do not store it.
PlayerScript* UIHUD::playerScript() const { return Velk::BCS ? Velk::BCS->ps.get() : nullptr; }

HUDDeadTab* UIHUD::deadTabScript() const { return deadTab ? deadTab->Get<HUDDeadTab>().get() : nullptr; }

MiniMap* UIHUD::miniMapScript() {
    // Only a successful search is kept. While no MiniMap is found, the next call searches again.
    if (!_miniMapScript && miniMap) _miniMapScript = miniMap->GetInChildren<MiniMap>(engine::Search::All);
    return _miniMapScript.get();
}

// The touch controller may not exist this early. ApplyConfig then leaves dragControls empty, which
// lets the call in Init build it later.
void UIHUD::Wake() { ApplyConfig(); }

void UIHUD::Start() {
    // Without a Tween on the marker animHit stays null, and DamageShow shows the marker without
    // the animation.
    if (hitMarkerGO) animHit = hitMarkerGO->Get<engine::Tween>();
}

// Maps the numbers to a panel in three steps: the switch, the override for type 3, then the
// fallback. An unknown number matches no case and ends at shooterStats.
engine::Ref<engine::Object> UIHUD::StatsPanelFor(int gameType, int missionType) const {
    constexpr int kSurvivalMission = 8;
    engine::Ref<engine::Object> chosen;
    switch (static_cast<GameType>(gameType)) {
        case GameType::survival: chosen = survivalStats; break;
        case GameType::shooter: chosen = shooterStats; break;
        case GameType::teams:
        case GameType::clanwar:
        case GameType::snipers: chosen = teamsStats; break;
        // Mission type 8 shares the survival panel; every other mission type gets mission0Stats.
        case GameType::mission: chosen = missionType == kSurvivalMission ? survivalStats : mission0Stats; break;
        // The flag panel is optional. Without it the team panel serves, and without that one the
        // common fallback below.
        case GameType::captureTheFlag: chosen = ctfStats ? ctfStats : teamsStats; break;
        case GameType::dominating: chosen = dominatingStats; break;
        case GameType::gungame: chosen = gunGameStats; break;
        case GameType::knives:
        case GameType::bunnyhop: chosen = shooterStats; break;
        case GameType::battleroyale: chosen = BattleRoyaleStats; break;
        default: break;
    }
    // Stands after the switch, so the number 3 ends with survivalStats whichever case it matched.
    if (gameType == 3) chosen = survivalStats;
    // The last resort may be unset as well, so the result can still be null.
    return chosen ? chosen : shooterStats;
}

void UIHUD::Init() {
    // All panels are hidden before one is shown, so a panel left active in the scene cannot stay
    // up beside the chosen one.
    for (const auto& panel : {shooterStats, survivalStats, teamsStats, ctfStats, dominatingStats, gunGameStats,
                              mission0Stats, BattleRoyaleStats}) {
        ShowObject(panel, false);
    }
    ShowWidget(timer, false);
    // Without a battle controller both numbers are 0, and StatsPanelFor still gives an answer.
    int type = Velk::BCS ? static_cast<int>(Velk::BCS->gameType) : 0;
    int mission = Velk::BCS ? static_cast<int>(Velk::BCS->missionType) : 0;
    engine::Ref<engine::Object> panel = StatsPanelFor(type, mission);
    // Kept for DrawAsSpectator, which hides and shows this panel's status widget; null when the
    // panel carries none.
    _curstat = panel ? panel->Get<HUDStatus>() : engine::Ref<HUDStatus>();
    ShowObject(panel, true);
    // Hidden by alpha until ShowWeaponsSelect sets it back to 1.
    if (weapons) SetAlpha(weapons->object(), 0);
    ShowDead(false);
    ShowReload(-1);
    // The options are chosen in the menus; the battle's layout follows them from its start, when the touch
    // controls are there too.
    SetLeftHandedMode();
    // Fills dragControls if Wake ran before the touch controller was there; if they are already
    // built, only the settings are applied again.
    ApplyConfig();
}

void UIHUD::BeginGame() {
    bool teamMode = Velk::BCS && Velk::BCS->gameMode == GameMode::teams;
    if (teams) {
        ShowWidget(teams, teamMode);
        if (teamMode) teams->BeginGame();
    }
    // The feed moves down only when a team bar is really above it, which takes both a team mode
    // and a teams widget in the scene.
    if (kills) kills->SetBelowTeamBar(teamMode && teams);
    // The label's parent is switched, so whatever sits beside the number goes with it. Without a
    // battle controller it shows.
    if (frags && frags->object()->parent()) {
        ShowObject(frags->object()->parent(), !Velk::BCS || Velk::BCS->gameMode != GameMode::cooperative);
    }
    // Here a missing mode means hidden, the reverse of the frag counter above.
    ShowObject(specItems, Mode() && Mode()->canUseSpecItems);
    // Only a starting state: from the next poll PollAmmo decides by the weapon in hand.
    ShowWidget(ammo, true);
}

void UIHUD::SetVisible(bool visible) {
    // isVisible answers from this flag and not from the object, so code that deactivates the
    // object directly leaves the flag behind.
    _isVisible = visible;
    object()->SetActive(visible);
}

// Switches the live player's widgets as one group. Two differ: armour also needs isArmor, so
// (false, false) shows health but no armour, and touchDown shows only to a spectator.
void UIHUD::DrawAsSpectator(bool isSpectator, bool isArmor) {
    bool v = !isSpectator;
    ShowWidget(crosshair, v);
    ShowWidget(aimCrosshair, v);
    ShowWidget(hp, v);
    ShowObject(fire, v);
    if (shootZone) ShowObject(shootZone->object(), v);
    ShowObject(specItems, v);
    ShowWidget(aim, v);
    ShowObject(zoom, v);
    ShowWidget(ammo, v);
    if (hp && hp->object()->parent()) ShowObject(hp->object()->parent(), v);
    ShowObject(miniMap, v);
    ShowObject(touchReload, v);
    ShowObject(touchChange, v);
    ShowWidget(_curstat, v);
    ShowWidget(armor, v && isArmor);
    ShowObject(touchDown, isSpectator);
}

// Chat and score board come before the pawn test, so they work while the player has no pawn.
// Everything after it, the expiry checks included, waits until there is one.
void UIHUD::Update() {
    if (chat) ShowObject(chat->object(), !(Velk::OH && Velk::OH->hideChat));
    // On a desktop the score board shows while Tab is held.
    if (score) ShowObject(score, engine::Input::Key("tab") && !VelkInput::TextFocused());
    PlayerScript* pawn = playerScript();
    if (!pawn) return;
    float now = engine::Time::now();
    // The deadline starts at 0, so a marker left active in the scene is hidden from the first
    // polls on.
    if (hitMarkerGO && _redTime < now) ShowObject(hitMarkerGO, false);
    if (hp) hp->SetValue(static_cast<float>(pawn->health));
    if (armor) armor->SetValue(static_cast<float>(pawn->armor));
    if (stamina) {
        // The maximum is sent every frame ahead of the value, so a change of maxStamina reaches
        // the bar without an event of its own.
        stamina->SetMaxValue(pawn->maxStamina);
        stamina->SetValue(pawn->stamina());
    }
    if (!playerScript()) return;
    PollShop();
    PollAmmo(*pawn);
    if (frags) {
        // Cooperative play counts kills, every other mode frags, through the same label.
        bool coop = Velk::BCS && Velk::BCS->gameMode == GameMode::cooperative;
        frags->SetText(std::to_string(coop ? pawn->kills : pawn->frags));
    }
    // Text and bar expire together, and a call to either ActivityMessage or ActivityProgress keeps
    // both alive.
    if (activityMessage && activityProgress && activityMessageTime < now) {
        ShowWidget(activityMessage, false);
        ShowWidget(activityProgress, false);
    }
    if (weaponPickupSprite && _weaponPickupTime < now) ShowWidget(weaponPickupSprite, false);
    // The label holds full alpha until its deadline and then loses 0.1 per frame, gone after about
    // ten frames. The test for alpha above 0 ends the work once it is invisible.
    if (_shopTimerExpiredLabel && _expireNotificationShowTime < now && _shopTimerExpiredLabel->alpha > 0) {
        _shopTimerExpiredLabel->alpha = std::max(0.f, _shopTimerExpiredLabel->alpha - kFadeStep);
    }
    // The tutorial map may run as a shooting range too, but its points panel stays hidden.
    bool tutorial = Velk::OH && Velk::OH->tempMap && Velk::OH->tempMap->mapName == "sr_tutorial";
    ShowWidget(shootingRangePoint, InShootingRange() && !tutorial);
}

BattleShopMenu* UIHUD::shopScreen() {
    // Searches the scene only while the field is unset. After a non-null result callers may use
    // BattleShop directly, as OpenShop does.
    if (!BattleShop) BattleShop = engine::FindFirst<BattleShopMenu>(engine::Search::All);
    return BattleShop.get();
}

void UIHUD::PollShop() {
    bool available = IsShopAvailable();
    ShowObject(weaponShopBtn, available);
    if (!available || !_timerFillSprite) return;
    float s = Mode() ? Mode()->ShoppingTime() : 0;
    BattleShopMenu* shop = shopScreen();
    // Full means no countdown. The test of s also protects the last line, where a zero would
    // divide and a negative upper bound would make std::clamp undefined.
    if (InShootingRange() || s <= 0 || !shop) {
        _timerFillSprite->fillAmount = 1;
        return;
    }
    // The share of shopping time left: with s = 30, TimeToShopping = 100 and now = 85 it is 15 /
    // 30 = 0.5. A time already past gives 0, and one further away than s gives 1.
    _timerFillSprite->fillAmount = std::clamp(shop->TimeToShopping - engine::Time::now(), 0.f, s) / s;
}

void UIHUD::PollAmmo(PlayerScript& pawn) {
    if (!ammo) return;
    // The number can lie outside the table, for instance when no weapon is held, so it is checked
    // before the cast to an unsigned index.
    int w = pawn.currentWeapon;
    const auto* table = Velk::IS ? &Velk::IS->weaponParams : nullptr;
    const WeaponParamsObj* row =
        table && engine::IsIndexOf(*table, w) ? (*table)[static_cast<std::size_t>(w)].get() : nullptr;
    // A weapon that uses no bullets hides the counter instead of showing zeros.
    bool shown = row && row->UsingBullets >= 1;
    ShowWidget(ammo, shown);
    if (shown && pawn.weaponGOScript) {
        ammo->Show(pawn.weaponGOScript->clips, pawn.weaponGOScript->bullets, row->BulletsType);
    }
}

void UIHUD::DamageShow() {
    ShowObject(hitMarkerGO, true);
    if (animHit) animHit->Play();
    // Each hit moves the deadline: hits at 10.0 and 10.2 keep the marker up until 10.5.
    _redTime = engine::Time::now() + kHitMarkerSeconds;
}

void UIHUD::ActivityMessage(const std::string& text) {
    if (!activityMessage) return;
    activityMessage->SetText(text);
    activityMessageTime = engine::Time::now() + kActivitySeconds;
    ShowWidget(activityMessage, true);
}

void UIHUD::ActivityProgress() {
    ShowWidget(activityProgress, true);
    activityMessageTime = engine::Time::now() + kActivitySeconds;
}

void UIHUD::ActivateWeaponPickupButton(int weaponId) {
    if (!weaponPickupSprite) return;
    std::string icon;
    // A negative id stands for something that is not a weapon and leaves the icon empty.
    if (weaponId >= 0 && Velk::IS && engine::IsIndexOf(Velk::IS->weaponParams, weaponId)) {
        const auto& row = Velk::IS->weaponParams[static_cast<std::size_t>(weaponId)];
        // The icon is taken only if this widget's own atlas holds it.
        if (row && weaponPickupSprite->atlas && weaponPickupSprite->atlas->Find(row->hudicon)) icon = row->hudicon;
    }
    weaponPickupSprite->sprite = icon;
    // An item, or a weapon without a picture, leaves the place of the picture empty rather than a white box.
    weaponPickupSprite->color = weaponPickupSprite->color.WithAlpha(icon.empty() ? 0.f : 1.f);
    _weaponPickupTime = engine::Time::now() + kPickupSeconds;
    ShowWidget(weaponPickupSprite, true);
}

void UIHUD::ChoseWeapon(int num) {
    // The row is made visible before the slot is marked, since Init left it at alpha 0.
    ShowWeaponsSelect();
    if (weapons) weapons->CurrentSlot(num);
}

void UIHUD::ShowWeaponsSelect() {
    if (!weapons) return;
    SetAlpha(weapons->object(), 1);
    ShowObject(weapons->object(), true);
}

void UIHUD::SetTeam(int team) {
    if (teams && Velk::BCS && Velk::BCS->gameMode == GameMode::teams) teams->UpdateTeam(team);
}

void UIHUD::ShowReload(float progress) {
    if (!recharge.empty()) ShowWidget(recharge[0], progress >= 0);
    // The fill is written only while the indicator shows. A progress of 1.2 is drawn as 1, and -1
    // hides the indicator and leaves the last fill in place.
    if (recharge.size() > 1 && recharge[1] && progress >= 0) recharge[1]->fillAmount = std::min(progress, 1.f);
}

void UIHUD::ShowDead(bool dead) {
    ShowObject(hudOff, !dead);
    ShowObject(deadTab, dead);
}

void UIHUD::ChangeCrouchState(bool isCrouch) {
    if (!CrouchSprites.empty()) ShowWidget(CrouchSprites[0], isCrouch);
    if (CrouchSprites.size() > 1) ShowWidget(CrouchSprites[1], !isCrouch);
}

// In the tutorial its own step shows and hides the button, wherever the pawn stands.
bool UIHUD::IsShopAvailable() const {
    PlayerScript* pawn = playerScript();
    if (pawn && Velk::BCS && Velk::BCS->tutorialGO) return true;
    // Outside the tutorial three things must agree: the mode sells at all, there is a pawn, and
    // the pawn may open the shop now.
    return Mode() && Mode()->canShowShop && pawn && pawn->CanOpenShop();
}

void UIHUD::OpenShop() {
    PlayerScript* pawn = playerScript();
    // The permission is asked again at the click, as it may have changed since the button was
    // polled. shopScreen() must come first in the test because it is what fills BattleShop.
    if (pawn && pawn->CanOpenShop() && shopScreen()) ShowObject(BattleShop->object(), true);
}

void UIHUD::OpenShopManual() {
    if (shopScreen()) ShowObject(BattleShop->object(), true);
}

void UIHUD::onBuyWeaponClick() {
    // Matches the tutorial exception in IsShopAvailable: the button shows there wherever the pawn
    // stands, so OpenShop could refuse a click on it.
    if (Velk::BCS && Velk::BCS->tutorialGO) return OpenShopManual();
    OpenShop();
}

void UIHUD::ShowShopTimeExpiredNotification(float time) {
    if (!_shopTimerExpiredLabel) return;
    _shopTimerExpiredLabel->alpha = 1;
    // The time is how many seconds the label stays at full alpha; the fade in Update comes on top
    // of it.
    _expireNotificationShowTime = engine::Time::now() + time;
}

// Hearing others turns the own microphone on with it.
void UIHUD::onVoiceClick() {
    if (!voiceAudioToggle || !voiceMicroToggle || !Velk::BCS) return;
    // Only a change of the audio toggle couples the two. When the player switches the microphone
    // off while still listening, the current toggle is the other one and the microphone stays off.
    if (engine::Toggle::current() == voiceAudioToggle && voiceAudioToggle->value() && !voiceMicroToggle->value()) {
        voiceMicroToggle->SetValue(true);
    }
    // Both values are read after the coupling, so a microphone just switched on is applied in the
    // same call.
    Velk::BCS->ChannelApplyMutes(voiceAudioToggle->value(), voiceMicroToggle->value());
}

void UIHUD::SetTouchUIStatus(bool status) {
    for (const engine::Ref<engine::Object>& control : _touchUI) ShowObject(control, status);
}

void UIHUD::ShowKillStreak() {
    PlayerScript* pawn = playerScript();
    if (!pawn || !killStreakBtn) return;
    FastInventar slot = pawn->fastInventar()[kKillStreakSlot];
    // The button needs a real weapon in the slot; another item type or a negative number hides it.
    bool weapon = slot.type == InventarType::Weapons && slot.num >= 0;
    ShowObject(killStreakBtn, weapon && Mode() && Mode()->canUseKillstreak);
    ResetKillStreakState();
}

void UIHUD::ResetKillStreakState() {
    // The shooting range needs no kills first: the streak starts ready with a full ring, elsewhere
    // empty.
    bool ready = InShootingRange();
    ShowObject(killStreakReady, ready);
    if (killStreakFillSprite) killStreakFillSprite->fillAmount = ready ? 1.f : 0.f;
}

void UIHUD::UpdateKillStreakState() {
    if (!Velk::BCS || !Velk::GPS || !Velk::GPS->playerConfig || Velk::GPS->playerConfig->killStreak.empty()) return;
    int k = Velk::BCS->bonusCounters.kills;
    // The first entry of the list is the number of kills that makes the streak ready.
    int t = Velk::GPS->playerConfig->killStreak.front();
    // The casts keep the fraction: 3 kills of 5 give 0.6, where integer division would give 0
    // until the fifth. A threshold of 0 skips the division.
    if (killStreakFillSprite && t > 0) killStreakFillSprite->fillAmount = static_cast<float>(k) / static_cast<float>(t);
    ShowObject(killStreakReady, k >= t);
}

// The flag says which side the minimap and chat take, and the kill feed gets the opposite one so
// that they do not share a corner. Without settings the layout is right-handed. Every step sets an
// absolute state, so it may be called again at any time.
void UIHUD::SetLeftHandedMode() {
    bool left = Velk::OH && Velk::OH->lefthanded;
    MirrorCorner(miniMap, left);
    if (chat) {
        MirrorCorner(chat->object(), left);
        if (chat->textLabel) chat->textLabel->align = left ? engine::TextAlign::Right : engine::TextAlign::Left;
    }
    if (kills) MirrorCorner(kills->object(), !left);
    if (twoHandedGO) twoHandedGO->SetLocalScale({left ? -1.f : 1.f, 1, 1});
}

namespace {
engine::Ref<engine::Sprite> SpriteOf(const engine::Ref<engine::Object>& object) {
    // The object's own sprite wins over one among its children; null if neither exists.
    if (!object) return {};
    if (engine::Ref<engine::Sprite> own = object->Get<engine::Sprite>()) return own;
    return object->GetInChildren<engine::Sprite>(engine::Search::All);
}

// A touch control that the scene does not name goes by its name among the touch controller's objects, at any depth:
// the tutorial wraps some of them in objects of its own.
engine::Ref<engine::Object> TouchControl(const engine::Ref<engine::Object>& named, const TouchController* controller,
                                         std::string_view name) {
    // A reference set in the scene is kept. Without a controller the result may therefore be null.
    if (named || !controller) return named;
    for (const engine::Ref<engine::Object>& root : controller->controls) {
        if (!root) continue;
        if (engine::Ref<engine::Object> found = root->FindDescendant(name)) return found;
    }
    return {};
}
}  // namespace

void UIHUD::BuildDragControls(const TouchController* controller, const engine::Ref<engine::Widget>& stickBase) {
    // The finds go back into the fields, so DrawAsSpectator can switch the same buttons. This has
    // to precede the sprite lookups below, which read those fields.
    fire = TouchControl(fire, controller, "fire");
    zoom = TouchControl(zoom, controller, "aim");
    jump = TouchControl(jump, controller, "jump");
    touchReload = TouchControl(touchReload, controller, "reload");
    // The length is fixed because the index is the control's place in the stored record. Places 5
    // and 6 stay null, and a control that is not found leaves a null as well.
    dragControls.assign(kDragControls, {});
    dragControls[0] = SpriteOf(touchChange);
    dragControls[1] = SpriteOf(fire);
    dragControls[2] = SpriteOf(zoom);
    // Takes a sprite from the children, unlike the other buttons, which go through SpriteOf.
    dragControls[3] =
        touchReload ? touchReload->GetInChildren<engine::Sprite>(engine::Search::All) : engine::Ref<engine::Sprite>();
    dragControls[4] = SpriteOf(jump);
    // The chat keeps its place: the controls' editor, whose record this reads, does not move it.
    dragControls[7] = stickBase ? stickBase.As<engine::Sprite>() : engine::Ref<engine::Sprite>();
}

void UIHUD::ApplyConfig() {
    engine::Ref<TouchController> controller = TouchController::instance();
    engine::Ref<TouchStick> stick = controller ? controller->GetStick(0) : engine::Ref<TouchStick>();
    engine::Ref<engine::Widget> base = stick ? stick->baseSprite : engine::Ref<engine::Widget>();
    // An empty list means "not built yet". Once built it has eight entries, even if some are null,
    // so later calls skip the search.
    if (dragControls.empty() && controller) BuildDragControls(controller.get(), base);
    if (stick && Velk::OH) stick->isDynamic = !Velk::OH->lsticksStaticMode;
    if (base && Velk::GPS && Velk::GPS->playerConfig) {
        TouchStick::CalcScaleToFitInch(base, Velk::GPS->playerConfig->minJoystickInch);
    }
    ControlsConfig::Read(dragControls);
    if (shootZone && Velk::OH) {
        std::vector<engine::Ref<engine::UiRoot>> roots = engine::UiRoot::roots();
        float height = roots.empty() ? 600 : roots.front()->size.y;
        // Maps the setting to a share of the screen's height: 0 gives a quarter and 1 three
        // quarters, so at height 600 a setting of 0.5 gives (0.25 + 0.25) * 600 = 300. Rounding
        // keeps the size whole.
        shootZone->size.y = std::nearbyint((Velk::OH->shootZone * 0.5f + 0.25f) * height);
    }
    // Comes last so that it reads the scale the steps above have left on the stick's base.
    if (stick && base) stick->offset = base->object()->localScale().x;
}

}  // namespace velk
