#pragma once

#include <map>
#include <string>

#include "engine/widgets/label.h"

/// The panel shown while the own player is dead: for five seconds the card of who killed him (name, health kept up to
/// date, level, the weapon and the score between the two), then the follow view with the name of whom he watches. It
/// also counts, for the whole battle, who killed the own player and whom he killed.
namespace velk {

class Pawn;
class PlayerScript;

class HUDDeadTab : public engine::Component {
public:
    static void Describe(engine::Type<HUDDeadTab>& type);

    void Update() override;
    /// Every death of a pawn on this client; `killer` may be none or no player.
    void KilledPlayerFull(Pawn* killer, Pawn* victim, int weaponType);
    void ClearKillsCounters();
    /// Leaves the killer card for the follow view.
    void FollowSwap();
    void onFollowChange();
    /// The pawn names whom it follows now; none shows "...".
    void ShowFollowTarget(PlayerScript* target);
    /// Stops the pending swap: the own pawn has come back.
    void CancelTimedCalls();
    void HideKillCard();
    bool killCardShown() const;

    engine::Ref<engine::Label> killerNick, killerHP, killerWeaponName, _killerLvlLabel, YouVersuskillerLabel;
    engine::Ref<engine::Object> killMenu;
    engine::Ref<engine::Object> follow;  // the follow view
    engine::Ref<engine::Label> followLabel;
    engine::Ref<engine::Object> reportButton;

private:
    engine::Ref<PlayerScript> _lastKiller;
    int _displayHealth = 0;
    std::map<int, int> killedBy, killedByMe;  // by the player's online id
};

}  // namespace velk
