#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/value.h"
#include "game/battle/modes/game_type_config_obj.h"
#include "game/battle/modes/team_controllers.h"

/// The bomb mode: rounds in which team 0 carries a bomb from its spawn to one of the map's plant points and plants it,
/// and team 1 has to stop it or defuse it. The planted bomb explodes at the end of its countdown and wins the round for
/// team 0, as does the whole of team 1 dead; a defuse, or the round clock running out before a plant, wins it for team
/// 1. The dead wait for the next round. After half of the rounds the teams swap sides, and the battle ends when a team
/// has won more than half of them or when all have been played. Every client places the bomb and the players alike
/// from the room's code and the round number; who takes the bomb, where it falls and where it is planted are battle
/// calls in the realtime server's order, and the end of a round is one sequenced change of the room's state.
namespace velk {

class BombScript;
class KelvorPlayer;

struct BombConfigObj : GameTypeConfigObj {
    static void Describe(engine::Type<BombConfigObj>& type);

    std::vector<int> weaponsPrices;  // by weapon id
    std::vector<int> itemsPrices;    // by item id
    int startBalance = 800;
    int maxBalance = 16000;
    int killReward = 300;
    int assistReward = 100;
    int winReward = 3000;
    int loseReward = 1500;
    float bombDetectionDistance = 30;  // units
    float bombDetectionAngle = 30;     // degrees, half of a player's view cone
    float timeToDifuse = 5;            // seconds of touches no more than half a second apart
    float shoppingTime = 20;           // seconds
    int roundsCount = 6;
    int ExplosionRadius = 30;
    float MaxSoundSpeedDelay = 0.2f;
    float TickDelay = 1;
    float StartTickSpeedUpTime = 20;
};

class BombController : public TeamShooterController {
public:
    enum class EndBombType { killAll = 0, disarmed = 1, exploded = 2, timeOut = 3 };
    /// Seconds from a plant to the explosion.
    static constexpr int bombCountdownTime = 60;
    static constexpr const char* MINIMAP_BOMB = "BombIcon";
    /// Units between a plant point and where the bomb may be planted.
    static constexpr float kPlantReach = 2;
    /// Units between where a client last saw the carrier and where his own client may say the bomb fell.
    static constexpr float kDropReach = 3;

    static void Describe(engine::Type<BombController>& type);

    void InternalAwake() override;
    void EndWarmUp() override;
    void PostWarmUp() override;
    void UpdateTick() override;
    void UpdateHUD() override;
    void UpdateStateV2(const engine::Table& changed) override;
    float ShoppingTime() const override;
    void TeamKillOther(int, int) override {}
    void EndRoundV2(int winnerTeam) override;
    void EndRoundV3(int endType, int winnerTeam) override;
    std::vector<BattleCall> BattleCalls() const override;
    void PlayerInstantiated(PlayerScript& pawn) override;
    void PlayerDeadByMe(PlayerScript& victim) override;
    void KillAssistByMe(PlayerScript& victim) override;
    void HudDisplay(bool dead) override;
    void OnKelvorDisconnected() override;
    bool ValidateDamage(Pawn* killer, int weaponType, int damage, engine::Vec3 fromPos, engine::Vec3 hitPos,
                        double sendTime) override;
    bool CheckActionCurrentRound(double serverTime) const override;
    /// Nothing is dropped; a bomb is made for a carrier of team 0 who holds it when none exists yet.
    bool DropStuff(PlayerScript& pawn) override;
    /// From the second round on the loadout kept for the next spawn, else a fresh one.
    std::vector<FastInventar> MakeInventory(std::vector<FastInventar> fi) override;
    void YouDied() override;
    /// A round's loadout: the pistol and the melee weapon the player brings, nothing else; the shop's set shows it.
    static std::vector<FastInventar> ResetInventory(std::vector<FastInventar> fi);

    /// The battle's bomb mode controller, or null in any other mode.
    static BombController* controller();
    /// The weapon row of the bomb in its carrier's hands, from the profile.
    static int BOMB_ID();
    /// The quick slot that holds the bomb.
    static constexpr int kBombSlot = 6;
    /// The bomb exists, so a player may try to defuse it.
    static bool canDisarm(const BombScript* bomb);
    /// A defuse has completed on this client.
    void BombDisarm();
    /// The battle is in its game phase and a plant point lies within reach of the position.
    bool canPlant(engine::Vec3 pos) const;
    /// This client publishes the round clock: the master client or a co-master.
    bool canSyncTime() const;
    /// The plant point that the bots of team 0 make for in this round, if the map has any.
    std::optional<engine::Vec3> targetPlant() const;
    /// Seconds left before the planted bomb explodes; 0 when it is not planted.
    float bombSecondsLeft() const;

    /// The bomb's battle calls, sent in the realtime server's order.
    void SendBombTaken(int playerId);
    void SendBombDropped(int playerId, engine::Vec3 position);
    void SendBombPlanted(int playerId, engine::Vec3 position);
    /// A received change; `sender` is the client that sent it, null for one made here. Only the client that plays the
    /// pawn named may speak for it.
    /// `sentAt` is the server time at which the take was sent, none for one made here.
    void _BombTaken(int playerId, const std::shared_ptr<KelvorPlayer>& sender = nullptr,
                    std::optional<double> sentAt = std::nullopt);
    void _BombDropped(int playerId, engine::Vec3 position, const std::shared_ptr<KelvorPlayer>& sender = nullptr);
    void _BombPlanted(int playerId, engine::Vec3 position, const std::shared_ptr<KelvorPlayer>& sender = nullptr);

    /// The round number has reached the rounds of a battle, or a team has won more than half of them.
    bool IsLastRound() const;
    static bool IsLastRound(int round, int score, int roundsCount);
    /// The local player's team has spotted the bomb.
    bool bombFound() const;
    int round() const { return _round; }
    /// How the last round ended (`EndBombType`), -1 before the first end.
    int lastRoundEnd() const { return _lastRoundEnd; }
    /// The round from which the teams play the other side; 99 once they have swapped.
    int nextRoundToChangeTeam() const { return _nextRoundToChangeTeam; }
    /// Ascending by x, then y, then z; differences below a hundredth count as equal.
    static int distSort(engine::Vec3 a, engine::Vec3 b);
    /// The plant point of a round among `count` points sorted by position: every point once per `count` rounds, in an
    /// order that every client derives from the room's code.
    static std::size_t PlantIndexOfRound(std::uint32_t code, int round, std::size_t count);

    void MakeBomb();
    void RespawnBomb(std::uint32_t code);
    void SwapTeams();
    void RestartRound();
    void ScanPlayersView();
    void MessageDetectedForTeam(int team);
    void OnPreparingEnd();
    void SetBotsMoney(int value);
    void SetBotsMoney(int winValue, int loseValue, int winnerTeam);
    /// Moves a pawn to the side opposite its start team, once.
    void ValidatePlayerTeam(PlayerScript& ps);

    static inline std::shared_ptr<BombConfigObj> config;
    engine::Ref<BombScript> bps;
    /// The pawn that carries the bomb, while one does.
    engine::Ref<PlayerScript> bomber;

private:
    engine::Routine _BetweenRounds();
    /// The round screen of a round that did not end the battle, with the round's end as its caption.
    void ShowRoundScreen(const std::string& caption);
    /// Shows the element of a localized list at the local team, when there is a local pawn.
    void ShowListMessage(const char* list, engine::Color color, float seconds, bool queued = false);
    int LocalTeam() const;

    int _round = -1;
    bool _isPreparingStage = false;
    double _roundStartTime = 0;  // server seconds
    float _dist = std::numeric_limits<float>::max();
    int _nextRoundToChangeTeam = 0;
    float _endroundTimeout = 0;  // game seconds
    int _bombFoundTeamFlag = 0;  // bit team + 1 for each team that has spotted the bomb
    int _bombPlantedCnt = 0;     // plants in this battle
    float _bombExplodeTime = 0;  // game seconds at which the planted bomb explodes
    std::optional<engine::Vec3> _targetPlant;
    std::vector<engine::Ref<engine::Object>> _bombPlants;
    std::optional<std::vector<FastInventar>> _cachedInventory;
    engine::RoutineHandle _endRoundTask;
    bool _isRestarting = false;
    double _roundEndedAt = 0;  // server seconds at which this client ended the last round
    // A take of the next round's bomb that came while this client's bomb still lay hidden from the last round.
    struct EarlyTake {
        int playerId = 0;
        std::shared_ptr<KelvorPlayer> sender;
    };
    std::optional<EarlyTake> _takenEarly;
    int _lastRoundEnd = -1;
};

}  // namespace velk
