#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "game/battle/end_game_stats.h"
#include "game/battle/player_info.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/velk_task.h"
#include "game/net/kelvor_player.h"

namespace engine {
class AudioClip;
}  // namespace engine

/// The rules of one game type, which the battle controller, the pawns, the call channel and the HUD reach only
/// through these virtual operations: the warm-up and the start of the battle clock, who may hurt whom, what a life
/// starts with, where a player appears, what a kill is worth and how the players table is ordered. The concrete modes
/// in `game/battle/modes` override what differs; the base alone plays no battle of its own.
namespace velk {

class Pawn;
class PlayerScript;
class UIHUD;
struct BattleCall;

/// What a remote restore of a pawn's things skips.
enum class RestoreInventoryPolicy : std::uint32_t { none = 0, skipItems = 1, skipRenew = 2, skipAll = 0xFFFFFFFFu };
/// Which room cache the bot spawn and removal calls use: the sender's or the room's own.
enum class BotPolicy : std::uint8_t { Client = 0, Server = 1 };

/// A place to appear: a position and the yaw to face.
struct RespawnPlace {
    engine::Vec3 position;
    float yaw = 0;  // degrees
};

class GameTypeControllerBase : public engine::Component {
public:
    using EndGameType = EndGameStats::EndGameType;

    static void Describe(engine::Type<GameTypeControllerBase>& type);

    void Wake() override;

    /// True when the battle has a mode controller that shows every name.
    static bool alwaysShowNames();

    // Virtual operations, in the order the callers rely on.

    /// Ends the battle with `egt` when it is known, else as lost.
    virtual void EndGame(bool isKnown, EndGameType egt);
    /// Sets the capability switches; the base has none to set.
    virtual void InternalAwake();
    virtual void InternalUpdate();
    /// Each frame outside the warm-up.
    virtual void LegacyUpdate();
    /// Each frame once the battle has begun.
    virtual void BattleUpdate();
    /// Seconds that the in-battle shop stays open after a spawn.
    virtual float ShoppingTime() const;
    virtual bool CanSenderRestoreInventory(const std::shared_ptr<KelvorPlayer>& sender,
                                           const std::shared_ptr<KelvorPlayer>& owner) const;
    virtual void configure(const std::vector<int>& config);
    virtual EndGameStats CalcGameStats(EndGameStats stats);
    /// Moves the local player to another team: at once when dead, through a death when alive.
    virtual void ChangePlayerTeam(int newTeam);
    virtual void OnPlayerTeamChanged(int team);
    virtual void PlayerSpawned(PlayerScript& pawn);
    /// True when the mode dropped the pawn's things itself.
    virtual bool DropStuff(PlayerScript& pawn);
    virtual void BeginGame();
    virtual void FinalizeGame(bool gameComplete);
    virtual void TeamKillOther(int team, int delta);
    /// The local player's zero-based place in the players table by its score, shared with the rows of his score;
    /// the last place without a row.
    virtual int RatingPlace();
    virtual std::optional<RespawnPlace> respawnPlaceForTeam(int team);
    /// The "Respawn" place farthest from the living for whoever died first.
    virtual std::optional<RespawnPlace> respawnPlace();
    /// The local player's quick slots at a spawn: the real loadout, cleaned, through `MakeInventory(fi)`.
    virtual std::vector<FastInventar> MakeInventory();
    /// Completes a loadout: a first slot without a weapon takes the real loadout, with starter weapons for what the
    /// player may not use.
    virtual std::vector<FastInventar> MakeInventory(std::vector<FastInventar> fi);
    virtual void KillAssistByMe(PlayerScript& victim);
    virtual void PlayerDeadByMe(PlayerScript& victim);
    virtual void PlayerBecomeDead(PlayerScript& pawn);
    virtual void PlayerConnected(const std::shared_ptr<KelvorPlayer>& player);
    virtual void OnKelvorDisconnected();
    virtual void PlayerDisconnected(const std::shared_ptr<KelvorPlayer>& player);
    virtual void MasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster);
    virtual void HudDisplay(bool dead);
    /// Team mates in a team battle.
    virtual bool IsFriend(const Pawn& a, const Pawn& b) const;
    virtual void StartWarmup();
    virtual void EndWarmUp();
    /// A client that is not the master asks for the battle's parameters.
    virtual void PostWarmUp();
    virtual void YouDied();
    /// Credits the killer's pawn and changes the killer's team score.
    virtual void PlayerKilled(PlayerScript& victim, PlayerScript* killer, int weaponType, int points, bool headshot);
    virtual void PlayerInstantiated(PlayerScript& pawn);
    virtual bool ValidateDamage(Pawn* killer, int weaponType, int damage, engine::Vec3 fromPos, engine::Vec3 hitPos,
                                double sendTime);
    virtual int FindSlotForItem(const PlayerScript& pawn, FastInventar item) const;
    virtual int MaxUseCnt(int itemNum) const;
    /// Orders the players table in place.
    virtual void SortPlayers(std::vector<std::shared_ptr<PlayerInfo>>& players);
    /// The score by which `SortPlayers` orders the table here: kills in the cooperative modes, frags in the others.
    int TableScore(const PlayerInfo& row) const;
    /// Each row's `TableScore`, in the table's order.
    std::vector<int> TableScores() const;
    /// The index of the local player's row in the players table; the last without a row.
    int LocalRowIndex() const;
    virtual void Precache();
    virtual bool CheckActionCurrentRound(double serverTime) const;
    virtual std::optional<RespawnPlace> GetNoViewerCameraTransform();

    // Shared steps of the modes.

    /// Gives health to every living pawn of the table that has not been hurt for a while.
    void HpRegen();
    std::optional<RespawnPlace> GetSafeRespawn(std::vector<engine::Ref<engine::Object>>& respawns);
    int GetRespawnIndex(int respawnsCount, int team) const;
    /// Reorders the places by their distance to the nearest living pawn (of the team when team >= 0), nearest first;
    /// for the free places (team < 0) living monsters count as well.
    void SortRespawnsByDist(std::vector<engine::Ref<engine::Object>>& respawns, int team) const;
    void ResetKDA();
    /// Clears what the players set down, unless `placedToo` is false, and their dropped weapons.
    void ClearAllTemporaryItems(bool placedToo = true);
    void TransportRespawnTick();
    void TryRestartWarmup();
    bool isWarmup() const { return _warmup; }
    /// Comparisons of two rows, ascending: below 0 when `a` comes first.
    static int PiSortKills(const PlayerInfo& a, const PlayerInfo& b) {
        return (a.Kills > b.Kills) - (a.Kills < b.Kills);
    }
    static int PiSortFrags(const PlayerInfo& a, const PlayerInfo& b) {
        return (a.Frags > b.Frags) - (a.Frags < b.Frags);
    }
    static int PISortId(const PlayerInfo& a, const PlayerInfo& b) {
        return (a.onlineId > b.onlineId) - (a.onlineId < b.onlineId);
    }

    // The mode's own rules, timers and endings (the mode controllers).

    /// The place of an object as a respawn place.
    static RespawnPlace PlaceOf(const engine::Object& place);
    /// Shows or hides the HUD's battle clock, and sets what it reads.
    void ShowHudTimer(bool show);
    void SetHudTimer(int seconds);
    void SetHudTimerText(const std::string& text);
    /// One coloured line on the HUD's system-message line for a time.
    void ShowSystemMessage(const std::string& text, engine::Color color, float seconds);
    /// The battle's HUD, or null.
    UIHUD* Hud();
    /// The HUD's markers become one, of template `index`, over a world position.
    void DisplayPoint(engine::Vec3 pos, int index);
    /// The HUD's markers become one of template `index` over each of the objects, gone ones left out.
    void DisplayPoints(const std::vector<engine::Ref<engine::Object>>& objects, int index);
    /// A clip of the mode's news, as loud wherever the listener stands; nothing without one.
    static void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

    // What the bots ask of the mode.

    /// A bot's quick slots as its brain made them, changed as the mode wants its bots armed.
    virtual std::vector<FastInventar> MakeBotInventory(std::vector<FastInventar> slots) {
        return MakeInventory(std::move(slots));
    }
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

    // The in-battle menus.
    /// The loadout shop and the three sets may be used in this mode.
    virtual bool CanCustomizeSetsAndLoadouts() const { return _canCustomizeSetsAndLoadouts; }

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

    // What the connection asks of the mode.

    /// Makes the local pawn again in a room that a rejoin brought back, by the road on which the mode first
    /// entered the battle; the base enters through the battle's own "Respawn" places.
    virtual void EnterAfterRejoin();

    // Capability switches, which the modes set when they wake.
    bool syncStart = false;
    engine::Ref<UIHUD> hud;
    bool canUseSpecItems = true;
    bool canDropWeapon = true;
    bool showNames = false;
    bool canRespawn = true;
    bool autoRespawn = false;
    bool shouldClearInventorySlot = false;
    bool canShowShop = true;
    bool canUseKillstreak = true;
    bool _canCustomizeSetsAndLoadouts = true;
    bool IsWeaponsAutodestroyEnabled = true;
    int WeaponDropLimit = -1;  // below 1: no limit
    RestoreInventoryPolicy restorePolicy = RestoreInventoryPolicy::none;
    bool canSpendInventarItems = true;
    bool keepDisconnected = false;
    double warmupTimeLeft = 30;   // seconds
    float waitWarmupTimeout = 0;  // seconds of the countdown
    int _hpRegenAmount = 0;       // health a regeneration step gives
    float _regenDelay = 0;        // seconds after the last damage
    float _regenFreq = 0;         // seconds between two steps
    float lastCheckTransportTime = 0;
    float lastCheckTransportDeltaTime = 2;
    bool _warmup = false;  // the warm-up waits or counts down
    /// The weapons a practice battle hands out when there is no profile to take the quick slots from.
    std::vector<int> practiceWeapons;

protected:
    engine::Routine _warmUp();
    engine::Routine _Publish();
    /// The room's "wrmu", 0 while not armed.
    static double WarmupDeadline();
    static int PlayersWithPawn();
    /// The selected set's quick slots, or the practice weapons without a profile.
    std::vector<FastInventar> RealLoadout() const;
    /// A slot of the profile's first loadout set, with the starter weapon where it holds nothing.
    static FastInventar LoadoutSetA(int slot);
    /// A slot of the in-battle shop's first working set; none while the shop has no sets.
    static FastInventar ShopSetA(int slot);
    /// The shop's first working set becomes a fresh one that shows those slots of the loadout, the others empty.
    static void ShowInShopSetA(const std::vector<FastInventar>& loadout, std::initializer_list<int> slots);

    std::vector<engine::Ref<engine::Object>> _respawns;
    bool _respawnsFound = false;
    data::VelkTask _warmupTask;
    engine::RoutineHandle _publishing;
    std::map<engine::Ref<PlayerScript>, double> _lastRegen;  // server seconds of each pawn's last regeneration
};

}  // namespace velk
