#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/core/items/fast_inventar.h"
#include "game/net/kelvor_player.h"

/// The rules of one game type, which the battle controller calls only through these virtual operations: who may hurt
/// whom, what a life starts with, where a player appears and what a kill is worth. This base is the free-for-all
/// shooter's; the other modes override what differs.
namespace velk {

class Pawn;
class PlayerScript;
struct BattleCall;

/// Whether a bot lives and dies with its host or belongs to the room.
enum class BotPolicy { Client = 0, Server = 1 };

/// What a new life keeps of the last one's things.
enum class RestoreInventoryPolicy { none = 0, skipItems = 1, skipRenew = 2, skipAll = -1 };

/// A place to appear: a position and the yaw to face.
struct RespawnPlace {
    engine::Vec3 position;
    float yaw = 0;  // degrees
};

class GameTypeControllerBase : public engine::Component {
public:
    static void Describe(engine::Type<GameTypeControllerBase>& type);

    /// The battle has begun: the local player enters after the warm-up, which this mode has none of.
    virtual void BeginGame();
    virtual void PostWarmUp();

    virtual bool ValidateDamage(Pawn* killer, int weaponType, int damage, engine::Vec3 fromPos, engine::Vec3 hitPos,
                                double sendTime);
    /// Team mates in a team battle.
    virtual bool IsFriend(const Pawn& a, const Pawn& b) const;
    /// The quick slots of the local player's pawn, from the profile's quick slots.
    virtual std::vector<FastInventar> MakeInventory();
    virtual void PlayerInstantiated(PlayerScript& pawn);
    virtual void PlayerSpawned(PlayerScript& pawn);
    virtual void PlayerBecomeDead(PlayerScript& pawn);
    /// Credits the killer's pawn and changes the killer's team score.
    virtual void PlayerKilled(PlayerScript& victim, PlayerScript* killer, int weaponType, int points, bool headshot);
    virtual void KillAssistByMe(PlayerScript& victim);
    virtual void PlayerDeadByMe(PlayerScript& victim);
    virtual void YouDied();
    virtual void OnPlayerTeamChanged(int team);
    virtual void TeamKillOther(int team, int delta);
    virtual std::optional<RespawnPlace> respawnPlace();
    virtual std::optional<RespawnPlace> respawnPlaceForTeam(int team);
    virtual float ShoppingTime() const;
    virtual bool CanSenderRestoreInventory(const std::shared_ptr<KelvorPlayer>& sender,
                                           const std::shared_ptr<KelvorPlayer>& owner) const;
    virtual bool CheckActionCurrentRound(double serverTime) const;
    virtual void DropStuff(PlayerScript& pawn);
    virtual int MaxUseCnt(int itemNum) const;
    virtual int FindSlotForItem(const PlayerScript& pawn, FastInventar item) const;
    virtual void HudDisplay(bool dead);

    // The mode's own rules, timers and endings (the mode controllers).

    // What the bots ask of the mode.

    /// A bot's quick slots as its brain made them, changed as the mode wants its bots armed.
    virtual std::vector<FastInventar> MakeBotInventory(std::vector<FastInventar> slots) { return slots; }
    /// Where a bot of that team appears: its team's places in team battles, anyone's otherwise.
    virtual std::optional<RespawnPlace> respawnPlaceForTeamBot(int team);
    /// The gun game's ladder for bots: the loadout of a level, the level that wins, and the kills that climb one.
    virtual std::vector<FastInventar> BotLadderLoadout(std::vector<FastInventar> slots, int level) {
        static_cast<void>(level);
        return slots;
    }
    virtual int BotLadderTop() const { return std::numeric_limits<int>::max(); }
    virtual int BotLadderKillsInRow() const { return 1; }
    /// A bot hosted here has climbed the whole ladder.
    virtual void BotLadderWon() {}

    /// Whether a bot lives and dies with its host (`Client`) or belongs to the room (`Server`).
    BotPolicy botPolicy = BotPolicy::Client;

    // What the HUD and the in-battle menus ask of the mode.

    // The battle HUD.
    bool canShowShop = true;
    bool canUseSpecItems = true;

    // The in-battle menus.
    /// The loadout shop and the three sets may be used in this mode.
    virtual bool CanCustomizeSetsAndLoadouts() const { return true; }
    /// Moves the local player to another team; a mode without teams has nothing to move.
    virtual void ChangePlayerTeam(int team) { (void)team; }

    // What the lobby and the call channel ask of the mode.

    /// The mode's remote-callable methods, in order; they follow the channel's and the controller's in the call list.
    /// A call without its own runner is delivered to the mode's object, whose components describe it as remote.
    virtual std::vector<BattleCall> BattleCalls() const;
    /// The whole room property table, when the battle begins on a client that is not the master and on every change.
    virtual void UpdateState(const engine::Table& properties);
    /// Only the changed room properties, right after UpdateState.
    virtual void UpdateStateV2(const engine::Table& changed);
    /// Custom events of the room other than the battle calls and the team choice.
    virtual void OnEvent(std::uint8_t code, const engine::Value& content, int senderId);

    // What the tutorial asks of the mode.

    bool canRespawn = true;
    bool autoRespawn = false;
    bool canUseKillstreak = true;
    bool shouldClearInventorySlot = true;
    bool canSpendInventarItems = true;
    bool canDropWeapon = true;
    bool warmup = false;
    bool alwaysShowNames = false;
    int WeaponDropLimit = 5;  // below 1: no limit
    RestoreInventoryPolicy restorePolicy = RestoreInventoryPolicy::none;
    /// The weapons a practice battle hands out when there is no profile to take the quick slots from.
    std::vector<int> practiceWeapons;
};

}  // namespace velk
