#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/weapons/weapon_setup.h"

/// The panel shown while the own player is dead: for five seconds the card of who killed him (name, health kept up to
/// date, level, title, the weapon with its modules and their rarity, and the score between the two), then the follow
/// view with the name of whom he watches. It also counts, for the whole battle, who killed the own player and whom he
/// killed, for the statistics of the battle's end.
namespace velk {

class MarketItem;
class Pawn;
class PlayerScript;

/// A setup from another player: ids outside the skin registry, or below 0, count as none.
WeaponSetup CheckedSetup(const WeaponSetup& setup, int skinCount);

/// The follow view: the name of the player being watched and the way to the next one.
class BaseDeadTab : public engine::Component {
public:
    static void Describe(engine::Type<BaseDeadTab>& type);

    void onFollowChange();
    /// The pawn names whom it follows now; with none the bar hides.
    void ShowFollowTarget(PlayerScript* target);

protected:
    /// Whether something else holds the bar's place now.
    virtual bool FollowCovered() const { return false; }

public:
    engine::Ref<engine::Object> follow;
    engine::Ref<engine::Label> followLabel;
};

/// Battle royale's summary: the place and the frags, and the way out.
class BattleRoyaleDeadTab : public engine::Component {
public:
    static void Describe(engine::Type<BattleRoyaleDeadTab>& type);

    void onContinueClick();

    engine::Ref<engine::Label> scoreLabel, killsLabel;
    engine::Ref<engine::Object> continueButton;
};

class HUDDeadTab : public BaseDeadTab {
public:
    static void Describe(engine::Type<HUDDeadTab>& type);

    void Update() override;
    /// Every death of a pawn on this client; `killer` may be none or no player.
    void KilledPlayerFull(Pawn* killer, Pawn* victim, int weaponType);
    void ClearKillsCounters();
    void HideSets();
    /// Leaves the killer card for the follow view.
    void FollowSwap();
    bool FollowCovered() const override { return killMenu && killMenu->activeSelf(); }
    void onReportClick();
    /// Whom the own player killed most, and who killed him most; empty for none.
    std::string victimName() const;
    std::string enemyName() const;
    /// Stops the pending swap: the own pawn has come back.
    void CancelTimedCalls();
    void HideKillCard();
    bool killCardShown() const;
    bool isVisible() const { return _isVisible; }
    void SetVisible(bool visible);
    const WeaponSetup& shownSetup() const { return _setup; }

    engine::Ref<engine::Label> killerNick, killerHP, killerWeaponName, _killerLvlLabel, YouVersuskillerLabel;
    engine::Ref<engine::UiTexture> killerRank;      // the league of the killer's rating
    engine::Ref<engine::UiTexture> killerWeaponTx;  // the picture of the weapon or item that killed
    engine::Ref<MarketItem> weaponItem;             // the weapon tile of every other kill
    engine::Ref<engine::Object> killerWeaponRareSprite;
    std::vector<engine::Ref<engine::UiTexture>> killerWeaponModulesTx;
    std::vector<engine::Ref<engine::Sprite>> killerWeaponModulesRareSprite;
    std::vector<engine::Ref<engine::Object>> Sets;
    engine::Ref<engine::Object> respawnBanner;
    engine::Ref<engine::Object> reportButton;
    engine::Ref<BattleRoyaleDeadTab> brTab;
    engine::Ref<engine::Object> killMenu;
    engine::Ref<engine::Sprite> avaSprite;
    engine::Ref<engine::Object> monsterMark;  // stands for the avatar when a monster killed
    engine::Ref<engine::Label> titulLabel;

private:
    WeaponSetup SetupOf(PlayerScript* killer, int weaponType) const;
    void ShowWeapon(int weaponType, const WeaponSetup& setup);
    static std::string MostCounted(const std::map<engine::Ref<PlayerScript>, int>& counts);

    engine::Ref<PlayerScript> _lastKiller;
    int _displayHealth = 0;
    bool _isVisible = false;
    WeaponSetup _setup = kEmptySetup;
    std::map<engine::Ref<PlayerScript>, int> killedBy, killedByMe;
};

}  // namespace velk
