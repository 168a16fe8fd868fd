#pragma once

#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The heads-up display of a battle, on the HUD's root object. Every frame it polls the own pawn for health, armour,
/// stamina, ammunition and frags; the pawn and the battle controller push their events through its operations and
/// reach the crosshair, the weapon row, the kill feed, the damage indicators and the death screen through its fields.
/// The battle controller holds it as `hud`.
namespace velk {

class FastWeaponPanel;
class HUDAmmo;
class HUDBar;
class HUDCrosshair;
class HUDDeadTab;
class HUDKills;
class KillBanner;
class DamageSprite;
class PlayerScript;

class UIHUD : public engine::Component {
public:
    static void Describe(engine::Type<UIHUD>& type);

    void Update() override;

    /// The battle begins: the weapon row waits, unseen, for the first weapon choice.
    void Init();
    /// The own pawn has first started.
    void BeginGame();
    bool isVisible() const { return _isVisible; }
    void SetVisible(bool visible);
    /// The own pawn hit another: the hit marker shows for 0.3 s.
    void DamageShow();
    /// A weapon quick slot was chosen.
    void ChoseWeapon(int num);
    void ShowWeaponsSelect();
    /// The reload indicator, its fill 0 to 1; a negative progress hides it.
    void ShowReload(float progress);
    /// The live player's part or the death screen.
    void ShowDead(bool dead);
    void ChangeCrouchState(bool isCrouch);
    PlayerScript* playerScript() const;
    HUDDeadTab* deadTabScript() const;

    engine::Ref<HUDBar> hp, armor, stamina;
    engine::Ref<HUDAmmo> ammo;
    engine::Ref<engine::Label> frags;
    std::vector<engine::Ref<engine::Sprite>> recharge;       // the indicator, its fill
    std::vector<engine::Ref<engine::Sprite>> CrouchSprites;  // crouching, standing
    engine::Ref<HUDKills> kills;
    engine::Ref<KillBanner> killBanner;
    engine::Ref<FastWeaponPanel> weapons;
    engine::Ref<HUDCrosshair> crosshair;
    engine::Ref<engine::Label> respawnBanner;
    engine::Ref<DamageSprite> damages;
    engine::Ref<engine::Object> hitMarkerGO;
    engine::Ref<engine::Object> hudOff;   // the live player's controls
    engine::Ref<engine::Object> deadTab;  // carries the HUDDeadTab

private:
    float _redTime = 0;
    bool _isVisible = true;
};

}  // namespace velk
