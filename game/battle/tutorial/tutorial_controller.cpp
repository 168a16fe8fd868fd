/*
 * Runs the tutorial battle as a set of steps bound as messages, which show wrapped controls, move
 * a finger, change the hint and hand out weapons or targets. Start has to come first: it creates
 * the overlay and wraps the controls, and the steps then switch the wrappers. Update watches the
 * pawn for its first appearance and for its aim mode, and refreshes the target counter. The steps
 * share `showObjs` and `_step`, through which ShowAll brings hidden controls back, `_stageTargets`
 * for the counter and `_kills` for the streak. The grenade stage and the closing fade run as
 * routines because they wait.
 */
#include "game/battle/tutorial/tutorial_controller.h"

#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/widget.h"
#include "game/ai/targets/target.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/tutorial/tutorial_pieces.h"
#include "game/battle/tutorial/ui_tutorial.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/hud/ui_hud.h"
#include "game/platform/velk_analytics.h"
#include "game/player/input/touch_controls.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

// The quick slot of the streak weapon. The steps index the pawn's slot list with it directly, so
// that list needs at least six entries.
constexpr int kKillStreakSlot = 5;
constexpr float kGrenadeTargetsAfter = 1;  // seconds

// Gives null both when there is no item store and when the id is outside its table, so callers
// test one pointer.
std::shared_ptr<const WeaponParamsObj> Row(int id) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, id)) return nullptr;
    return Velk::IS->weaponParams[id];
}

// Looked up anew for each use, so no step keeps a pointer to the pawn across frames; null while
// the battle has none.
PlayerScript* OwnPawn() { return Velk::BCS && Velk::BCS->ps ? Velk::BCS->ps.get() : nullptr; }

// Accepts an empty reference, which is what Wrap gives for a missing control, so the steps need no
// checks of their own.
void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

engine::Ref<TutorialController> TutorialController::instance;

void TutorialControls::Describe(engine::Type<TutorialControls>& type) {
    type.Field("killStreakBtn", &TutorialControls::killStreakBtn)
        .Field("weaponShopBtn", &TutorialControls::weaponShopBtn)
        .Field("fire", &TutorialControls::fire)
        .Field("GrenadeBtn", &TutorialControls::GrenadeBtn)
        .Field("touchChange", &TutorialControls::touchChange)
        .Field("miniMap", &TutorialControls::miniMap)
        .Field("hudOff", &TutorialControls::hudOff)
        .Field("hp", &TutorialControls::hp)
        .Field("touchDown", &TutorialControls::touchDown)
        .Field("touchReload", &TutorialControls::touchReload)
        .Field("zoom", &TutorialControls::zoom)
        .Field("jump", &TutorialControls::jump)
        .Field("shootZone", &TutorialControls::shootZone)
        .Field("moveStick", &TutorialControls::moveStick);
}

// The strings are the names that the binding registers, whatever the members are called in C++, so
// spellings such as "kiilObjs" or "SendAnalitics" have to survive a rename of the member.
void TutorialController::Describe(engine::Type<TutorialController>& type) {
    type.Base<engine::Component>()
        .Field("hud", &TutorialController::hud)
        .Field("controls", &TutorialController::controls)
        .Field("touchPaths", &TutorialController::touchPaths)
        .Field("tutorialUIPrefab", &TutorialController::tutorialUIPrefab)
        .Field("overlayParent", &TutorialController::overlayParent)
        .Field("targets", &TutorialController::targets)
        .Field("targetsZoom", &TutorialController::targetsZoom)
        .Field("kiilObjs", &TutorialController::kiilObjs)
        .Field("markers", &TutorialController::markers)
        .Field("weaponNumUseGrenade", &TutorialController::weaponNumUseGrenade)
        .Field("weaponNumStart", &TutorialController::weaponNumStart)
        .Field("weaponNumShop", &TutorialController::weaponNumShop)
        .Field("killStreakWeapon", &TutorialController::killStreakWeapon)
        .Field("defaultKillStreak", &TutorialController::defaultKillStreak)
        .Field("fingerTouch", &TutorialController::fingerTouch)
        .Field("fingerHold", &TutorialController::fingerHold)
        .Field("keyHints", &TutorialController::keyHints)
        .Field("finalFadeMul", &TutorialController::finalFadeMul)
        .Field("endDelay", &TutorialController::endDelay)
        .Property("_kills", [](const TutorialController& self) { return self._kills; })
        .Property("_step", [](const TutorialController& self) { return self._step; })
        .Property("_completed", [](const TutorialController& self) { return self._completed; })
        .Message("ShowFire", &TutorialController::ShowFire)
        .Message("ShowWeaponShop", &TutorialController::ShowWeaponShop)
        .Message("WeaponShopClosed", &TutorialController::WeaponShopClosed)
        .Message("ShowPreviewFireZone", &TutorialController::ShowPreviewFireZone)
        .Message("ShowFireZone", &TutorialController::ShowFireZone)
        .Message("ShowZoom", &TutorialController::ShowZoom)
        .Message("ZoomActive", &TutorialController::ZoomActive)
        .Message("ShowGrenade", &TutorialController::ShowGrenade)
        .Message("ShowJump", &TutorialController::ShowJump)
        .Message("ShowKillStrike", &TutorialController::ShowKillStrike)
        .Message("GetKillStreakBonus", &TutorialController::GetKillStreakBonus)
        .Message("GetKillStreakWeapon", &TutorialController::GetKillStreakWeapon)
        .Message("ShowAll", &TutorialController::ShowAll)
        .Message("ResetKillObj", &TutorialController::ResetKillObj)
        .Message("ShowMarker", &TutorialController::ShowMarker)
        .Message("ShowText", &TutorialController::ShowText)
        .Message("ShowKeyHint", &TutorialController::ShowKeyHint)
        .Message("ClearText", &TutorialController::ClearText)
        .Message("HideFire", &TutorialController::HideFire)
        .Message("OtherBtns", &TutorialController::OtherBtns)
        .Message("ActiveMoveZone", &TutorialController::ActiveMoveZone)
        .Message("SendAnalitics", &TutorialController::SendAnalitics)
        .Message("onCompleted", &TutorialController::onCompleted)
        .Message("ReloadedGun", &TutorialController::ReloadedGun);
}

void TutorialController::Wake() { instance = engine::Ref<TutorialController>(this); }

void TutorialController::Start() {
    // Written at every start, so replaying a finished tutorial takes the stored 99 back to 0 until
    // onCompleted runs again.
    engine::Preferences::SetInt(kFlag, kFlagStarted);
    // The running battle's HUD replaces one set in the scene, which serves only when the battle
    // has none. This comes before WrapControls, which reads `hud`.
    if (Velk::BCS && Velk::BCS->hud) hud = Velk::BCS->hud;
    engine::Ref<engine::Object> parent = overlayParent ? overlayParent : (hud ? hud->object()->parent() : nullptr);
    if (tutorialUIPrefab) {
        engine::Ref<engine::Object> overlay = engine::Instantiate(tutorialUIPrefab, parent);
        if (overlay) tutorialUI = overlay->GetInChildren<UITutorial>();
    }
    if (!tutorialUI) engine::LogError("The tutorial has no overlay");
    WrapControls();
    // Copied after WrapControls, since either zone may have been empty until the HUD or the touch
    // paths filled it.
    fireZone = controls.shootZone;
    moveZone = controls.moveStick;
    // The zones are not wrapped like the buttons: they are disabled here, and ShowFireZone and
    // ActiveMoveZone enable them later.
    SetZoneEnabled(fireZone, false);
    SetZoneEnabled(moveZone, false);
    if (Velk::BCS && !Velk::BCS->tutorialGO) Velk::BCS->tutorialGO = object();
    if (Velk::OH) Velk::OH->shootButtonMode = 0;
    // These targets stay out of sight until ShowZoom or a ResetKillObj call that includes them.
    for (const engine::Ref<TutorialPawn>& target : targetsZoom) {
        if (target) target->object()->SetActive(false);
    }
    ShowMarker(0);
}

void TutorialController::FindTouchControls() {
    engine::Ref<TouchController> touch = TouchController::instance();
    if (!touch) return;
    auto find = [&](std::string_view role, engine::Ref<engine::Object>& control) {
        auto path = touchPaths.find(std::string(role));
        // A role that is already filled, or that has no entry in `touchPaths`, is passed over
        // silently; only a path that finds nothing is logged.
        if (control || path == touchPaths.end()) return;
        control = touch->object()->Find(path->second);
        if (!control) engine::LogError("The touch controls have no {} for the tutorial's {}", path->second, role);
    };
    find("killStreakBtn", controls.killStreakBtn);
    find("weaponShopBtn", controls.weaponShopBtn);
    find("fire", controls.fire);
    find("GrenadeBtn", controls.GrenadeBtn);
    find("touchChange", controls.touchChange);
    find("touchDown", controls.touchDown);
    find("touchReload", controls.touchReload);
    find("zoom", controls.zoom);
    find("jump", controls.jump);
    find("shootZone", controls.shootZone);
    find("moveStick", controls.moveStick);
}

// The HUD's own controls first, then the touch controller's by path for what the HUD lacks.
void TutorialController::TakeHudControls() {
    if (!hud) return;
    // Fills empty roles only, so a control set in the scene wins over the HUD's, and the HUD's
    // over a touch path. The HUD offers no `moveStick` here, so that one comes from the scene or
    // from a path.
    auto take = [](engine::Ref<engine::Object>& control, const engine::Ref<engine::Object>& hudControl) {
        if (!control && hudControl) control = hudControl;
    };
    take(controls.killStreakBtn, hud->killStreakBtn);
    take(controls.weaponShopBtn, hud->weaponShopBtn);
    take(controls.fire, hud->fire);
    take(controls.GrenadeBtn, hud->GrenadeBtn);
    take(controls.touchChange, hud->touchChange);
    take(controls.miniMap, hud->miniMap);
    take(controls.hudOff, hud->hudOff);
    take(controls.touchDown, hud->touchDown);
    take(controls.touchReload, hud->touchReload);
    take(controls.zoom, hud->zoom);
    take(controls.jump, hud->jump);
    if (!controls.shootZone && hud->shootZone) controls.shootZone = hud->shootZone->object();
    if (!controls.hp && hud->hp) controls.hp = hud->hp->object();
}

// Both sources have to be read before the first Wrap, which does nothing for an empty control.
// Each new wrapper starts inactive, so this call is also what clears the interface for the first
// step.
void TutorialController::WrapControls() {
    TakeHudControls();
    FindTouchControls();
    if (hud && hud->ammo) ammo = Wrap(hud->ammo->object());
    killStrike = Wrap(controls.killStreakBtn);
    weaponShopBtn = Wrap(controls.weaponShopBtn);
    fire = Wrap(controls.fire);
    grenade = Wrap(controls.GrenadeBtn);
    changeWeapon = Wrap(controls.touchChange);
    minMap = Wrap(controls.miniMap);
    // The first child is wrapped here and not `hudOff` itself; for the health display below it is
    // the parent, so that the panel around it goes too.
    if (controls.hudOff && controls.hudOff->childCount() > 0) btns = Wrap(controls.hudOff->child(0));
    if (controls.hp && controls.hp->parent()) healt = Wrap(controls.hp->parent());
    // No handle is kept, so no step brings this wrapper back: wrapping the control is what hides
    // it.
    Wrap(controls.touchDown);
    touchReload = Wrap(controls.touchReload);
    zoom = Wrap(controls.zoom);
    jump = Wrap(controls.jump);
}

// Puts a new object between the control and its parent, so a control "zoom" ends up under
// "wrap_zoom". The tutorial switches the wrapper and leaves the control's own active flag alone,
// so other code can go on using that flag.
engine::Ref<engine::Object> TutorialController::Wrap(const engine::Ref<engine::Object>& control) {
    if (!control) return {};
    std::string name = "wrap_" + control->name();
    engine::Ref<engine::Object> parent = control->parent();
    // A control that two roles name (the health panel is both) keeps its one wrapper.
    if (parent && parent->name() == name) return parent;
    engine::Ref<engine::Object> wrapper = engine::Object::Create(name, parent);
    wrapper->SetActive(false);
    wrapper->SetLocalScale({1, 1, 1});
    wrapper->SetLocalPosition({0, 0, 0});
    // The wrapper spans its parent, so that the control keeps its anchors.
    engine::Ref<engine::Widget> area = wrapper->Add<engine::Widget>();
    area->left = area->right = area->top = area->bottom = 0;
    control->SetParent(wrapper, false);
    return wrapper;
}

void TutorialController::SetZoneEnabled(const engine::Ref<engine::Object>& zone, bool enabled) {
    if (!zone) return;
    if (engine::Ref<TouchableControl> control = zone->Get<TouchableControl>()) control->SetEnabled(enabled);
}

// The first touch control answers for all of them. Without a touch controller, or with an empty
// list, the answer is false.
bool TutorialController::TouchShown() {
    engine::Ref<TouchController> touch = TouchController::instance();
    if (!touch || touch->controls.empty() || !touch->controls.front()) return false;
    return touch->controls.front()->activeSelf();
}

void TutorialController::Update() {
    TrackPawn();
    ShowStageCount();
}

// Without a mission panel this returns before `_stageCount` is updated, so the count is still
// written once such a panel appears.
void TutorialController::ShowStageCount() {
    auto* panel = hud ? dynamic_cast<HUDMission*>(hud->curstat()) : nullptr;
    HUDValue* entry = panel ? panel->Value(0) : nullptr;
    if (!entry) return;
    std::string count;
    if (!_stageTargets.empty()) {
        // A target whose reference is empty counts in the total but not as down. With one of three
        // targets dead the text is "1/3".
        auto down = std::ranges::count_if(_stageTargets, [](const auto& target) { return target && target->dead; });
        count = std::to_string(down) + "/" + std::to_string(_stageTargets.size());
    }
    // `_stageCount` starts without a value, which differs even from an empty string, so the first
    // pass hides the panel when no stage has begun. After that the panel is touched only when the
    // text changes.
    if (count == _stageCount) return;
    _stageCount = count;
    panel->object()->SetActive(!count.empty());
    if (!count.empty()) entry->SetValue(engine::Value(count));
}

// The pawn starts with the tutorial's first weapon, and its aim mode is the zoom step's answer.
void TutorialController::TrackPawn() {
    PlayerScript* pawn = OwnPawn();
    if (!pawn) return;
    // Happens once in the controller's life; a pawn that appears later is not set up again.
    if (!_spawned) {
        _spawned = true;
        if (Velk::BCS) Velk::BCS->TutorialBegin();
        // The whole slot list is replaced, so the start weapon, in the slot that its id maps to,
        // is the only one entered. The list has to be set before the pawn chooses its first
        // available weapon.
        std::vector<FastInventar> slots(PlayerScript::kQuickSlots, FastInventar(0, 0));
        slots[PlayerScript::invSlotOfWeapon(weaponNumStart)] = FastInventar(InventarType::Weapons, weaponNumStart);
        pawn->SetFastInventar(slots);
        pawn->ChoseFirstAvailWeapon();
    }
    bool aiming = pawn->aimMode();
    // Fires on the change from not aiming to aiming, not on every aimed frame; `_aimSeen` holds
    // the state of the frame before.
    if (aiming && !_aimSeen) ZoomActive();
    _aimSeen = aiming;
}

void TutorialController::Destroy() {
    // Leaving before onCompleted is reported as -1.
    if (!_completed) VelkAnalytics::SendStat("tutorial", -1);
    // Cleared only while it still names this controller, so that one which has already taken its
    // place stays registered.
    if (instance.get() == this) instance = {};
}

// The same "tutorial" stat also receives plain numbers (-1, 1, 2 and 99) from other methods; this
// form carries a step's name in a table.
void TutorialController::SendAnalitics(const std::string& step) {
    VelkAnalytics::SendStat("tutorial", engine::Table{{"step_name", engine::Value(step)}});
}

void TutorialController::ShowText(const std::string& key) {
    if (tutorialUI) tutorialUI->ShowText(key);
}

void TutorialController::ShowKeyHint(const std::string& key) {
    if (tutorialUI) tutorialUI->ShowKeyHint(key);
}

void TutorialController::ClearText() {
    if (tutorialUI) tutorialUI->ClearText();
}

void TutorialController::OtherBtns(bool show) {
    Show(minMap, show);
    Show(ammo, show);
    Show(btns, show);
    Show(healt, show);
}

void TutorialController::ActiveMoveZone() { SetZoneEnabled(moveZone, true); }

void TutorialController::HideFire() { Show(fire, false); }

// At most one finger exists, since the old one is destroyed before a new one is made. A call with
// an empty parent therefore just removes it, together with the key hint. `touch` chooses between
// the tap model and the hold model.
void TutorialController::SetFinger(engine::Ref<engine::Object> parent, bool touch, bool inversion) {
    if (_finger) engine::Destroy(_finger);
    _finger = {};
    if (!parent && tutorialUI) tutorialUI->ShowKeyHint({});
    const engine::Ref<engine::Object>& model = touch ? fingerTouch : fingerHold;
    if (!parent || !model) return;
    // A wrapper's first child is the control it holds, so the finger is attached to the control
    // itself; a parent without children takes the finger directly.
    engine::Ref<engine::Object> at = parent->childCount() > 0 ? parent->child(0) : parent;
    _finger = engine::Instantiate(model, at);
    if (!_finger) return;
    _finger->SetLocalPosition({0, 0, 0});
    // A zero vector means that no scale was recorded yet. The first finger's y and z scale serve
    // the later ones too, while x is set to 1, or to -1 for a mirrored finger.
    if (_scaleFinger == engine::Vec3{0}) _scaleFinger = _finger->localScale();
    engine::Vec3 scale = _scaleFinger;
    scale.x = inversion ? -1.0f : 1.0f;
    _finger->SetLocalScale(scale);
    if (engine::Ref<engine::ClipPlayer> clip = _finger->GetInChildren<engine::ClipPlayer>()) clip->Play();
}

void TutorialController::PointAt(const std::string& control, engine::Ref<engine::Object> parent, bool touch,
                                 bool inversion) {
    // Has to come before the key hint, because SetFinger clears the hint when the parent is empty.
    // In this order a missing control still gets its key shown, and a name without an entry in
    // `keyHints` hides the hint.
    SetFinger(parent, touch, inversion);
    auto hint = keyHints.find(control);
    if (tutorialUI) tutorialUI->ShowKeyHint(hint != keyHints.end() ? hint->second : std::string());
}

// Without a pawn or a weapon row this logs and returns, and the calling step carries on without
// the weapon.
void TutorialController::GiveWeapon(int weaponId, bool initialAmount) {
    PlayerScript* pawn = OwnPawn();
    std::shared_ptr<const WeaponParamsObj> row = Row(weaponId);
    if (!pawn || !row) {
        engine::LogError("The tutorial cannot give weapon {}", weaponId);
        return;
    }
    int clip = row->clipSize.empty() ? 0 : row->clipSize[0];
    // The grenade step asks for the initial amount; the shop's weapon and the streak's come with
    // the maximum.
    int bullets = initialAmount ? row->initialAmount : row->maxAmount;
    pawn->GetNewWeapon(weaponId, bullets, clip, std::nullopt, true, true, true, false);
}

void TutorialController::ShowKillStrike() {
    Show(killStrike, true);
    PointAt("killStreak", killStrike, true, false);
}

void TutorialController::ShowFire() {
    engine::Preferences::SetInt(kFlag, kFlagFire);
    VelkAnalytics::SendStat("tutorial", kFlagFire);
    Show(fire, true);
    Show(touchReload, true);
    Show(changeWeapon, true);
    // This also points the finger at the streak button, so the call for the fire button has to
    // follow: the last one decides where the finger stays.
    ShowKillStrike();
    PointAt("fire", fire, true, false);
    // Remembered because later steps hide the fire button again; ShowAll shows everything in this
    // list.
    if (fire) showObjs.push_back(fire);
    SendAnalitics("05_show_fire");
    ShowText("ui_tutorial3");
}

// The shop's tutorial kind offers `weaponNumShop` under the finger and calls WeaponShopClosed when it closes.
void TutorialController::ShowWeaponShop() {
    Show(weaponShopBtn, true);
    PointAt("weaponShop", weaponShopBtn, true, true);
    ShowText("ui_tutorial4");
    SendAnalitics("06_show_weapon_shop");
}

void TutorialController::WeaponShopClosed() {
    GiveWeapon(weaponNumShop, false);
    if (PlayerScript* pawn = OwnPawn()) {
        // The list is copied and set back whole, so the other slots keep their contents.
        std::vector<FastInventar> slots(pawn->fastInventar().begin(), pawn->fastInventar().end());
        // GetKillStreakBonus gets past its bare count only while this slot holds an entry of type
        // Weapons, so without this line the streak would show no progress.
        slots[kKillStreakSlot] = FastInventar(InventarType::Weapons, killStreakWeapon);
        pawn->SetFastInventar(slots);
    }
    Show(killStrike, true);
    ShowPreviewFireZone();
}

// The picture tells the next step itself; the shop's hint is done.
void TutorialController::ShowPreviewFireZone() {
    Show(weaponShopBtn, false);
    ClearText();
    if (tutorialUI) tutorialUI->ShowFireZonePicture(true);
    OtherBtns(false);
}

void TutorialController::ShowFireZone() {
    Show(fire, false);
    // Group 1 becomes the current stage, and the counter follows its targets from here on.
    ResetKillObj(1, false, false);
    // The zone stays enabled until GrenadeStep switches it off.
    SetZoneEnabled(fireZone, true);
    PointAt("shootZone", fireZone, false, true);
    ShowText("ui_tutorial5");
    if (tutorialUI) tutorialUI->ShowFireZonePicture(false);
    OtherBtns(true);
}

void TutorialController::ShowZoom() {
    Show(fire, false);
    Show(zoom, true);
    VelkAnalytics::SendStat("tutorial", 2);
    if (PlayerScript* pawn = OwnPawn(); pawn && pawn->playerConfig) {
        // The configuration is held through a shared pointer, so the change goes into a copy that
        // only this pawn gets; other holders keep their own `autoFireDist`.
        auto copy = std::make_shared<PlayerConfig>(*pawn->playerConfig);
        copy->autoFireDist = 0;
        pawn->playerConfig = std::move(copy);
    }
    for (const engine::Ref<TutorialPawn>& target : targetsZoom) {
        if (target) target->object()->SetActive(true);
    }
    _stageTargets = targetsZoom;
    if (zoom) showObjs.push_back(zoom);
    PointAt("zoom", zoom, true, false);
    ShowText("ui_tutorial6");
    SendAnalitics("07_show_zoom");
}

// Takes away the finger and its key hint and brings back the fire button that ShowZoom hid.
void TutorialController::ZoomActive() {
    SetFinger({}, true, false);
    Show(fire, true);
}

// `_killStreakCount` picks the entry of the configured list. With an empty list, or no pawn,
// `defaultKillStreak` applies.
int TutorialController::KillStreakThreshold() const {
    PlayerScript* pawn = OwnPawn();
    if (pawn && pawn->playerConfig && engine::IsIndexOf(pawn->playerConfig->killStreak, _killStreakCount)) {
        return pawn->playerConfig->killStreak[_killStreakCount];
    }
    return defaultKillStreak;
}

void TutorialController::GetKillStreakBonus() {
    // Counted before the checks, so falls also add up while the streak's slot holds no weapon.
    _kills++;
    PlayerScript* pawn = OwnPawn();
    if (!pawn || pawn->fastInventar()[kKillStreakSlot].num == -1 ||
        pawn->fastInventar()[kKillStreakSlot].type != InventarType::Weapons) {
        return;
    }
    int threshold = KillStreakThreshold();
    if (hud && hud->killStreakFillSprite) {
        // With a threshold of 3 the second kill fills the sprite to about 0.67 and the third to 1;
        // the minimum keeps further kills from overfilling it.
        hud->killStreakFillSprite->fillAmount = std::min(1.0f, static_cast<float>(_kills) / threshold);
    }
    if (hud && hud->killStreakReady) hud->killStreakReady->SetActive(_kills >= threshold);
    // Equality makes the button and the hint appear on the very kill that reaches the threshold,
    // not again on each one after it.
    if (_kills != threshold) return;
    ShowKillStrike();
    ShowText("ui_tutorial7");
    if (pawn->playerConfig && engine::IsIndexOf(pawn->playerConfig->killStreak, _killStreakCount + 1)) {
        _killStreakCount++;
    }
}

void TutorialController::GetKillStreakWeapon() {
    if (_kills < KillStreakThreshold()) return;
    GiveWeapon(killStreakWeapon, false);
    // Taken, the weapon is in the hand's slot; the streak's slot would show it a second time.
    if (PlayerScript* pawn = OwnPawn()) {
        std::vector<FastInventar> slots(pawn->fastInventar().begin(), pawn->fastInventar().end());
        // The list that goes back differs in this slot alone, and GetKillStreakBonus stops at its
        // slot check from now on.
        slots[kKillStreakSlot] = FastInventar(InventarType::None, 0);
        pawn->SetFastInventar(slots);
    }
    Show(killStrike, false);
    SetFinger({}, true, false);
    SendAnalitics("08_show_kill_streak");
    ShowText("ui_tutorial8");
    // Group 2 together with the zoom targets; with `zoomTargets` set, the ordinary `targets` are
    // not respawned.
    ResetKillObj(2, true, false);
    ShowAll(3);
}

void TutorialController::ShowGrenade() {
    Show(grenade, true);
    PointAt("grenade", grenade, true, false);
    // GrenadeStep hides the fire button a second later, and this entry lets ShowAll bring it back.
    // A duplicate entry does no harm, as showing an object twice changes nothing.
    if (fire) showObjs.push_back(fire);
    StartRoutine(GrenadeStep());
}

engine::Routine TutorialController::GrenadeStep() {
    co_await engine::Seconds(kGrenadeTargetsAfter);
    // `showAll` without `zoomTargets` revives both lists: the zoom targets and those of `targets`
    // that are switched on.
    ResetKillObj(3, false, true);
    Show(fire, false);
    SetZoneEnabled(fireZone, false);
    GiveWeapon(weaponNumUseGrenade, true);
    ShowText("ui_tutorial9");
}

void TutorialController::ShowJump() {
    Show(jump, true);
    PointAt("jump", jump, true, false);
}

void TutorialController::ShowAll(int step) {
    engine::Log("step {} _step {}", step, _step);
    bool fireHidden = !fire || !fire->activeSelf();
    // Until ShowFire has shown the fire button the first step cannot be passed; a missing fire
    // button counts as hidden.
    if (_step == 0 && fireHidden) return;
    // A call for a step already passed is ignored, except while `_step` is 2, when any number is
    // accepted. With `_step` at 3 a call with 1 returns; with `_step` at 2 the same call goes on.
    if (_step != 2 && step < _step) return;
    // Moves on by one and not to `step`: ShowAll(3) at `_step` 1 leaves 2.
    _step++;
    for (const engine::Ref<engine::Object>& shown : showObjs) Show(shown, true);
    // The hint stays: it names what is still to do, and the next step replaces it.
    SetFinger({}, true, false);
}

// Makes one group the current stage. An index outside `kiilObjs` hides every group and leaves the
// counter's targets as they were.
void TutorialController::ResetKillObj(int index, bool zoomTargets, bool showAll) {
    for (int i = 0; i < static_cast<int>(kiilObjs.size()); ++i) Show(kiilObjs[i], i == index);
    // A stage's targets stand from its own step on, so that the hint's count is the count in sight.
    if (engine::IsIndexOf(kiilObjs, index) && kiilObjs[index]) {
        if (engine::Ref<TutorialKill> group = kiilObjs[index]->Get<TutorialKill>()) {
            for (const engine::Ref<TutorialPawn>& target : group->kills) {
                // Raising a target does not revive it. That happens in the last loop, which passes
                // over inactive targets, so this has to run first.
                if (target) target->object()->SetActive(true);
            }
            _stageTargets = group->kills;
        }
    }
    if (zoomTargets || showAll) {
        for (const engine::Ref<TutorialPawn>& target : targetsZoom) {
            if (!target) continue;
            target->object()->SetActive(true);
            target->Respawn();
        }
    }
    if (!zoomTargets) {
        for (const engine::Ref<TutorialPawn>& target : targets) {
            // The test reads the target's own flag, so targets not yet switched on are left as
            // they are.
            if (target && target->object()->activeSelf()) target->Respawn();
        }
    }
}

void TutorialController::ShowMarker(int index) {
    for (int i = 0; i < static_cast<int>(markers.size()); ++i) Show(markers[i], i == index);
}

void TutorialController::onCompleted() {
    if (_completed) return;
    // Set before anything else, so a second trigger returns above and Destroy does not report the
    // tutorial as abandoned.
    _completed = true;
    engine::Preferences::SetInt(kFlag, kFlagCompleted);
    VelkAnalytics::SendStat("tutorial", kFlagCompleted);
    SetFinger({}, true, false);
    // No group has index -1, so this hides them all.
    ShowMarker(-1);
    ShowText("ui_tutorial10");
    StartRoutine(FinalFade());
}

// At the default 0.3 per second the blackout takes about 3.3 seconds, and with the delay of 1 the
// battle ends after about 4.3. Without an overlay only the delay remains.
engine::Routine TutorialController::FinalFade() {
    if (tutorialUI) {
        float alpha = 0;
        tutorialUI->SetBlack(true, alpha);
        while (alpha < 1) {
            co_await engine::NextFrame();
            // Capping at 1 ends the loop on full black; `finalFadeMul` has to be above zero for
            // alpha to get there.
            alpha = std::min(1.0f, alpha + finalFadeMul * engine::Time::delta());
            tutorialUI->SetBlack(true, alpha);
        }
    }
    co_await engine::Seconds(endDelay);
    ClearText();
    if (Velk::BCS) Velk::BCS->TutorialCompleted();
}

}  // namespace velk
