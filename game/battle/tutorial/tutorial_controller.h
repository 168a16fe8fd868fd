#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

/// The tutorial, the first battle a newcomer plays: it hides the battle's controls and brings them back one at a time,
/// points at each new one (a finger on a touch screen, the key's name on a desktop), shows a hint for every step,
/// hands out the weapons the steps need, counts the targets' falls toward a kill streak and, at the end, fades the
/// screen to black and ends the battle as won. The steps after the first three are called by the scene's triggers,
/// kill groups and targets. The stored flag "tutorial" is 0 from the start, 1 from the fire step and 99 when done.
namespace velk {

class TutorialPawn;
class UITutorial;
class UIHUD;

/// The controls of the battle's interface that the tutorial shows one by one: each is wrapped in an object of its
/// own, which the tutorial shows and hides. Any of them may be missing.
struct TutorialControls {
    static void Describe(engine::Type<TutorialControls>& type);

    engine::Ref<engine::Object> killStreakBtn, weaponShopBtn, fire, GrenadeBtn, touchChange, miniMap, hudOff, hp,
        touchDown, touchReload, zoom, jump;
    engine::Ref<engine::Object> shootZone;  // the touch zone that fires; its collider or widget is switched
    engine::Ref<engine::Object> moveStick;  // the walk stick
};

class TutorialController : public engine::Component {
public:
    static void Describe(engine::Type<TutorialController>& type);

    static constexpr std::string_view kFlag = "tutorial";
    static constexpr int kFlagStarted = 0, kFlagFire = 1, kFlagCompleted = 99;

    /// The tutorial of the running scene.
    static engine::Ref<TutorialController> instance;

    void Wake() override;
    void Start() override;
    void Update() override;
    void Destroy() override;

    // Step operations, called by the scene's delegates, the HUD and the pawn.
    void ShowFire();
    void ShowWeaponShop();
    /// The tutorial's shop was closed: the weapon it offered in hand and the kill-streak weapon in its slot.
    void WeaponShopClosed();
    void ShowPreviewFireZone();
    void ShowFireZone();
    void ShowZoom();
    void ZoomActive();
    void ShowGrenade();
    void ShowJump();
    void ShowKillStrike();
    void GetKillStreakBonus();
    void GetKillStreakWeapon();
    void ShowAll(int step);
    void ResetKillObj(int index, bool zoom, bool showAll);
    /// Of `markers`, only the group at index stays shown: the places of the stage now (none for an index outside).
    void ShowMarker(int index);
    void ShowText(const std::string& key);
    /// The key a desktop player presses now, as a locale key (empty hides it), for the scene's steps.
    void ShowKeyHint(const std::string& key);
    void ClearText();
    void HideFire();
    void OtherBtns(bool show);
    void ActiveMoveZone();
    void SetFinger(engine::Ref<engine::Object> parent, bool touch, bool inversion);
    void SendAnalitics(const std::string& step);
    void onCompleted();
    void ReloadedGun() {}

    /// Whether the step that offers the shop is on, so that its key opens it.
    bool ShopOffered() const { return weaponShopBtn && weaponShopBtn->activeSelf(); }
    /// The kill-streak threshold now: the player configuration's, else `defaultKillStreak`.
    int KillStreakThreshold() const;
    /// Whether the on-screen controls are shown, as after a touch; else key hints stand for the fingers.
    static bool TouchShown();
    /// Wraps a control: shown and hidden through a new parent "wrap_" + its name.
    static engine::Ref<engine::Object> Wrap(const engine::Ref<engine::Object>& control);

    int _killStreakCount = 0;
    int _kills = 0;
    engine::Ref<UIHUD> hud;
    TutorialControls controls;
    /// Controls of the live touch controller by role ("fire", "zoom", "jump", "touchDown", "touchReload",
    /// "moveStick", "shootZone", ...): paths below its object, for the roles that `controls` leaves unset. The
    /// battle's interface is the battle scene's, not the map's.
    std::map<std::string, std::string> touchPaths;
    engine::Ref<engine::Object> jump, zoom, fire, grenade, killStrike, weaponShopBtn, changeWeapon, minMap, btns, ammo,
        healt, touchReload;
    engine::Ref<engine::Object> tutorialUIPrefab;
    engine::Ref<engine::Object> overlayParent;  // where the overlay goes; the HUD's parent without one
    std::vector<engine::Ref<TutorialPawn>> targets, targetsZoom;
    std::vector<engine::Ref<engine::Object>> kiilObjs;
    /// One group of markers per stage, over the places to walk to; the first is shown from the start.
    std::vector<engine::Ref<engine::Object>> markers;
    int weaponNumUseGrenade = 0, weaponNumStart = 0, weaponNumShop = 4;
    int killStreakWeapon = 17;
    /// Kills to a streak when the player configuration lists no thresholds.
    int defaultKillStreak = 3;
    engine::Ref<engine::Object> fingerTouch, fingerHold;
    /// What a desktop player presses for each control, by the wrapped control's name: locale keys.
    std::map<std::string, std::string> keyHints;
    bool _completed = false;
    engine::Ref<UITutorial> tutorialUI;
    float finalFadeMul = 0.3f;  // alpha per second of the final blackout
    float endDelay = 1;         // seconds between the blackout and the end
    engine::Ref<engine::Object> fireZone;
    engine::Ref<engine::Object> moveZone;
    engine::Ref<engine::Object> _finger;
    engine::Vec3 _scaleFinger{0};
    std::vector<engine::Ref<engine::Object>> showObjs;
    int _step = 0;

private:
    void TakeHudControls();
    void FindTouchControls();
    void WrapControls();
    /// The finger on a control and, for a desktop player, the key that stands for it (`keyHints` by that name).
    void PointAt(const std::string& control, engine::Ref<engine::Object> parent, bool touch, bool inversion);
    void SetZoneEnabled(const engine::Ref<engine::Object>& zone, bool enabled);
    void GiveWeapon(int weaponId, bool initialAmount);
    engine::Routine FinalFade();
    engine::Routine GrenadeStep();
    void TrackPawn();
    /// The HUD's target counter: the stage's targets that are down, of all of them; hidden before the first stage.
    void ShowStageCount();

    std::vector<engine::Ref<TutorialPawn>> _stageTargets;  // those that the last step raised
    std::optional<std::string> _stageCount;                // as last shown
    bool _spawned = false;
    bool _aimSeen = false;
};

}  // namespace velk
