#pragma once

#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/tween.h"

/// The heads-up display of a battle, on the HUD's root object. Every frame it polls the own pawn for health, armour,
/// stamina, ammunition and frags, and shows the score board while it is held up; the pawn, the battle controller and
/// the mode rules push their events through its operations and reach the widgets (crosshairs, weapon row, kill feed,
/// damage indicators, per-mode panels, minimap, chat, death screen) through its fields. The battle controller holds it
/// as `hud`.
namespace velk {

class FastInventarPanel;
class FastWeaponPanel;
class HUDAmmo;
class HUDBar;
class HUDBonus;
class HUDChat;
class HUDCrosshair;
class HUDDeadTab;
class HUDKills;
class HUDPoints;
class HUDPointShootingRange;
class HUDStatus;
class HUDTasks;
class HUDTeams;
class HUDTimer;
class KillBanner;
class BattleShopMenu;
class DamageSprite;
class MiniMap;
class PlayerScript;
class SystemMessages;
class TouchController;
class UIAimTexture;

class UIHUD : public engine::Component {
public:
    static void Describe(engine::Type<UIHUD>& type);

    void Wake() override;
    void Start() override;
    void Update() override;

    /// The battle begins: the statistics panel of the game type shows, the weapon row waits, unseen, for the first
    /// weapon choice.
    void Init();
    /// The own pawn has first started.
    void BeginGame();
    bool isVisible() const { return _isVisible; }
    void SetVisible(bool visible);
    void DrawAsSpectator(bool isSpectator, bool isArmor);
    /// The own pawn hit another: the hit marker shows for 0.3 s.
    void DamageShow();
    /// Shown for 0.3 s; callers repeat it every frame.
    void ActivityMessage(const std::string& text);
    void ActivityProgress();
    /// The pick-up button with the lying weapon's picture, for 0.2 s.
    void ActivateWeaponPickupButton(int weaponId);
    /// A weapon quick slot was chosen.
    void ChoseWeapon(int num);
    void ShowWeaponsSelect();
    void SetTeam(int team);
    /// The reload indicator, its fill 0 to 1; a negative progress hides it.
    void ShowReload(float progress);
    /// The live player's part or the death screen.
    void ShowDead(bool dead);
    void ChangeCrouchState(bool isCrouch);
    bool IsShopAvailable() const;
    void OpenShop();
    void OpenShopManual();
    void onBuyWeaponClick();
    void ShowShopTimeExpiredNotification(float time);
    void onVoiceClick();
    void SetTouchUIStatus(bool status);
    void ShowKillStreak();
    void UpdateKillStreakState();
    void ResetKillStreakState();
    void SetLeftHandedMode();
    void ApplyConfig();
    void EventBuyVIPDone() {}

    PlayerScript* playerScript() const;
    HUDDeadTab* deadTabScript() const;
    MiniMap* miniMapScript();
    HUDStatus* curstat() const { return _curstat.get(); }
    /// The statistics panel of a game type (and, for missions, of a mission type) among those present.
    engine::Ref<engine::Object> StatsPanelFor(int gameType, int missionType) const;

    engine::Ref<HUDBar> hp, armor, stamina;
    engine::Ref<HUDAmmo> ammo;
    engine::Ref<engine::Object> score;  // the score board, shown while held up
    engine::Ref<HUDTeams> teams;
    engine::Ref<HUDPoints> points;
    engine::Ref<engine::Label> frags;
    engine::Ref<HUDTimer> timer, SurvTimer;
    std::vector<engine::Ref<engine::Sprite>> recharge;       // the indicator, its fill
    std::vector<engine::Ref<engine::Sprite>> CrouchSprites;  // crouching, standing
    engine::Ref<HUDBonus> bonus, gungameBonus;
    engine::Ref<HUDChat> chat;
    engine::Ref<HUDKills> kills;
    engine::Ref<engine::Object> shooterStats, survivalStats, teamsStats, ctfStats, dominatingStats, gunGameStats,
        mission0Stats, BattleRoyaleStats;
    engine::Ref<engine::Object> specItems;
    engine::Ref<FastWeaponPanel> weapons;
    engine::Ref<UIAimTexture> aim;
    engine::Ref<HUDCrosshair> crosshair, aimCrosshair;
    engine::Ref<engine::Label> respawnBanner;
    engine::Ref<HUDTasks> tasks;
    engine::Ref<engine::Object> zoom, fire, jump;  // touch buttons; optional
    engine::Ref<HUDBar> activityProgress;
    engine::Ref<SystemMessages> sm;
    engine::Ref<DamageSprite> damages;
    engine::Ref<engine::Object> miniMap;
    engine::Ref<engine::Object> badConnectionSprite;
    engine::Ref<engine::Widget> shootZone;                           // optional
    engine::Ref<engine::Toggle> voiceAudioToggle, voiceMicroToggle;  // hear others, own microphone
    std::vector<engine::Ref<engine::Object>> _touchUI;
    engine::Ref<engine::Object> weaponShopBtn;
    engine::Ref<engine::Sprite> _timerFillSprite;
    engine::Ref<engine::Label> shopMoneyLabel;
    engine::Ref<BattleShopMenu> BattleShop;  // the scene's shop screen when unset
    /// `BattleShop`, found in the scene the first time it is asked for.
    BattleShopMenu* shopScreen();
    engine::Ref<engine::Label> _shopTimerExpiredLabel;
    engine::Ref<engine::Object> GrenadeBtn;
    engine::Ref<engine::Sprite> weaponPickupSprite;
    engine::Ref<engine::Sprite> useActivity;    // the use prompt, shown while the pawn looks at what it may use
    engine::Ref<engine::Sprite> driveActivity;  // the vehicle's prompt: board it, or get out
    engine::Ref<engine::Label> driveText;
    engine::Ref<KillBanner> killBanner;
    engine::Ref<engine::Object> killStreakBtn;
    engine::Ref<engine::Sprite> killStreakFillSprite;
    engine::Ref<engine::Object> killStreakReady;
    engine::Ref<engine::Object> hitMarkerGO;
    engine::Ref<HUDPointShootingRange> shootingRangePoint;
    engine::Ref<engine::Label> activityMessage;
    engine::Ref<engine::Object> hudOff;   // the live player's controls
    engine::Ref<engine::Object> deadTab;  // carries the HUDDeadTab
    engine::Ref<engine::Object> touchReload, touchChange, touchDown;
    engine::Ref<engine::Object> twoHandedGO;
    /// The touch controls whose layout is stored, in the stored record's order: the weapon change, fire, aim,
    /// reload, jump, two empty places and the left stick, as the controls' editor lists them.
    std::vector<engine::Ref<engine::Sprite>> dragControls;
    static constexpr int kDragControls = 8;

private:
    void BuildDragControls(const TouchController* controller, const engine::Ref<engine::Widget>& stickBase);
    void PollAmmo(PlayerScript& pawn);
    void PollShop();

    engine::Ref<engine::Tween> animHit;  // the hit marker's pop
    engine::Ref<HUDStatus> _curstat;
    engine::Ref<MiniMap> _miniMapScript;
    float _redTime = 0;
    float _expireNotificationShowTime = 0;
    float _weaponPickupTime = 0;
    float activityMessageTime = 0;
    bool _isVisible = true;
};

}  // namespace velk
