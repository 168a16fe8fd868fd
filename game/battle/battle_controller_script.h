#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/battle/battle_viewer.h"
#include "game/battle/bonus_counters.h"
#include "game/battle/end_game_stats.h"
#include "game/battle/game_type_controller_base.h"
#include "game/battle/network_object.h"
#include "game/battle/player_info.h"
#include "game/core/items/fast_inventar.h"
#include "game/net/kelvor_player.h"
#include "game/net/kelvor_view.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/net_types.h"
#include "game/progression/mission_box.h"

/// The conductor of one battle in the battle scene, in the slot `Velk::BCS`: it creates the mode controller, enters
/// the local player, keeps the players table and the recent explosions, answers the lookups of pawns by id, and owns
/// the battle camera that shows while no pawn is viewed. The lobby, the result, bots and the other modes come later.
namespace velk {

class Pawn;
class PlayerScript;
class Spectator;
class UIHUD;

enum class GameMode { shooter = 0, cooperative = 1, teams = 2 };
enum class GameType {
    dynamic = 0,
    survival = 1,
    shooter = 2,
    teams = 4,
    mission = 5,
    captureTheFlag = 6,
    dominating = 7,
    bomb = 8,
    clanwar = 9,
    gungame = 10,
    knives = 11,
    snipers = 12,
    bunnyhop = 13,
    random = 14,
    duel = 15,
    battleroyale = 16,
    shootingRange = 17,
};
enum class GameProcess { start = 0, game = 1, restart = 2, end = 3 };
using EndGameType = EndGameStats::EndGameType;

/// The battle's phase; setting it logs the change, since modes and the end move it from many places.
class GameProcessValue {
public:
    GameProcessValue() = default;
    operator GameProcess() const { return value; }  // NOLINT(google-explicit-constructor)
    explicit operator int() const { return static_cast<int>(value); }
    GameProcessValue& operator=(GameProcess next);

private:
    GameProcess value = GameProcess::start;
};

class BattleControllerScript : public engine::Component {
public:
    static void Describe(engine::Type<BattleControllerScript>& type);

    /// One row of the players table.
    using PlayerInfo = velk::PlayerInfo;
    /// A blast that victims may check for 2 s.
    struct ActiveExplosion {
        int killerId = 0;
        engine::Vec3 pos;
        float dist = 0;
        float time = 0;  // engine time until which it counts
        int type = 0;    // a WeaponType
    };

    static GameMode GameModeFromGameType(GameType type);
    /// a - b of two server times, across the wrap of the server clock.
    static double SafeServerTimeDiff(double a, double b);

    void Wake() override;
    void Start() override;
    void Update() override;
    void Destroy() override;

    void BeginGame();
    /// Spawns the local player at a random place tagged "Respawn".
    void EnterGame();
    engine::Ref<PlayerScript> CreatePlayer(engine::Vec3 position, engine::Quat rotation);
    void PlayerSpawned(PlayerScript& pawn);
    void RebuildPlayersTable(bool always);
    void RefreshPlayersTable();

    engine::Ref<PlayerScript> FindPlayerById(int id) const;
    engine::Ref<Pawn> FindPawnById(int id) const;
    engine::Ref<PlayerScript> FindPlayerByPP(const std::shared_ptr<KelvorPlayer>& player) const;
    int playerOnlineId() const;

    void ShowFrag(PlayerScript* killer, PlayerScript* victim, int weaponType, bool headshot);
    void ShowNames(bool show);
    void SaveMessage(const std::string& line);
    bool ValidateExplosionDamage(const Pawn& target, int killerId, engine::Vec3 position, int weaponType) const;
    void AddExplosion(int killerId, engine::Vec3 pos, float dist, int weaponType);
    bool IsNormPing(float ping) const { return std::abs(ping) <= static_cast<float>(fatalPing); }

    /// The previous viewer goes to third person and its camera off; the battle camera shows while there is none.
    IBattleViewer* viewer() const;
    engine::Ref<engine::Camera> battleCam() const;
    /// Drops the viewer and moves the battle camera toward the point; true on arrival.
    bool MoveCameraTowardsTarget(engine::Vec3 point);

    GameTypeControllerBase* controller() const { return gameTypeController.get(); }

    // Player events of the room.
    void OnKelvorPlayerConnected(const std::shared_ptr<KelvorPlayer>& player);
    void OnKelvorPlayerDisconnected(const std::shared_ptr<KelvorPlayer>& player);
    /// [player, the properties that changed]: the player's pawn applies them.
    void OnKelvorPlayerPropertiesChanged(const engine::Array& arguments);

    // Loading, the start of the game and the per-frame loop (battle_controller_loading.cpp).

    /// Adds the mode controller of `gameType` to this object; a type whose mode is not built plays the base rules.
    void CreateController();
    /// A battle still loading online after `cancelPendingTimeout` goes back to the menu.
    void CancelPending();
    /// The call channel reloads the world: the next frame precaches every player again and begins anew.
    void LoadMap();
    /// Seconds of the real-time clock since the battle started.
    float gameTime() const;
    /// The other team of the local player in a team battle, else 0.
    int DetectOppositeTeam() const;
    int ShopMoney() const { return _shopMoney; }
    void SetShopMoney(int money);
    /// Custom events of the room: 2 battle calls, 0 the master's team choice, the others the mode's.
    void OnEvent(std::uint8_t code, const engine::Value& content, int sender);
    /// The battle clock follows "!t" and "!et"; bots follow their "bot@" keys.
    void OnKelvorCustomRoomPropertiesChanged(const engine::Value& changed);
    void OnJoinedRoom();
    /// The mission clock of a battle that began `secondsGone` ago.
    void MissionSetParams(float secondsGone);
    /// The master sends the mission clock to a player who came in.
    void ImIn(int playerId);
    /// Reports the battle's frame rate once per quality level (request 325).
    void FPSStats();
    /// Elapsed milliseconds from the server time `start` to `now`, across one wrap of the 32-bit clock; never
    /// negative.
    static std::int64_t ElapsedSinceStart(std::uint32_t start, std::uint32_t now);

    // Players table, kill feed and player events (battle_controller_players.cpp).

    /// Every damageable target: players, monsters, the supply car, placed items; rebuilt at most every 5 s.
    const std::vector<engine::Ref<Pawn>>& ListPawns();
    /// The pawns of the placed items; rebuilt at most every 3 s.
    const std::vector<engine::Ref<Pawn>>& getTargets();
    /// Among the rows whose player is not the master, the one with the lowest actor number.
    bool IsCoMaster(const std::shared_ptr<KelvorPlayer>& player) const;
    int onlineId() const;
    void OnKelvorPlayerActivityChanged(const std::shared_ptr<KelvorPlayer>& player);
    void OnMasterClientSwitched(const std::shared_ptr<KelvorPlayer>& newMaster);
    void CMD_plist(const std::vector<std::string>& words);
    void CMD_gametime(const std::vector<std::string>& words);
    void CMD_clearscreen(const std::vector<std::string>& words);
    void CMD_clearhud(const std::vector<std::string>& words);
    /// The player's name without the interface's markup, or its friend id when it has none, or the locale's word for
    /// a player without a name when it has no backend id either.
    static std::string DisplayName(const KelvorPlayer& player);
    /// The user id as upper-case hexadecimal digits.
    static std::string GetPlayerFriendId(const KelvorPlayer& player);

    // Result, bonuses, rating and experience (battle_controller_result.cpp).

    /// Awards the bonuses that a counter's change earns.
    void RecountBonuses(BonusVariableType type, int oldValue, int newValue);
    /// Every counter to 0: at each spawn of the local pawn and at the end of the warm-up.
    void ResetAllBonuses();
    /// The icons and texts of the bonuses of the result.
    void SumRoundBonuses(EndGameStats::EndGameType type);
    /// The result record, before the mode adds its own.
    EndGameStats CalcGameStats(EndGameStats::EndGameType type);
    /// Whole seconds of game time since the map's scene came in.
    int SecondsSinceLevelLoad() const;
    int CalcDeltaRating(EndGameStats::EndGameType type);
    int _CalcDeltaRatingWithoutRank(EndGameStats::EndGameType type);
    /// Adds the weapon experience that the backend paid for the battle to the profile's.
    void SaveWeaponExp(const std::map<int, int>& paid);
    /// The answer of the end-of-battle report: the prizes of the cards, and what it paid.
    void SendLevelDoneDone(const std::string& answer);
    /// The kept result takes what the backend paid for it, which the profile now holds: nothing for a refused
    /// report. The battle pass grows by the paid experience, as the backend's does.
    void TakePaidResult();
    /// The game type's reward configuration, else the profile's.
    RewardBattleConfigObj rewardBattleConfig() const;

    // Viewer camera and spectator (battle_controller_viewer.cpp).

    void SetViewer(IBattleViewer* next);
    /// The viewer's camera when it has one, else the battle camera.
    engine::Ref<engine::Camera> GetCamera() const;
    /// The battle camera takes the place that the mode names for it, when it names one.
    void SetCameraToNoViewerTransform();
    /// The spectator, made at the place (else at the local pawn or the battle camera) unless there is one.
    engine::Ref<Spectator> CreateSpectator(std::optional<engine::Vec3> position = std::nullopt,
                                           engine::Quat rotation = engine::Quat{1, 0, 0, 0});
    /// The spectator, made first when there is none.
    engine::Ref<Spectator> spectator();
    /// Whether a spectator exists; asking makes none.
    bool isSpectator() const { return static_cast<bool>(_spectator); }
    /// Whether the battle has ended here (a lost mission's revive screen included).
    bool ended() const { return _endGame; }

    // Connection loss, pause and reconnection (battle_controller_connection.cpp).

    bool isReconnecting() const { return rejoin; }
    void OnDisconnectedFromKelvor();
    void OnKelvorJoinRoomFailed();
    /// The own pawn spawned: a rejoin that ran is complete, and the count of attempts starts again.
    void RejoinCompleted();
    /// The cause's name, as the network layer gives it.
    void OnConnectionFail(const engine::Value& cause);
    /// Keeps (`write`) or restores a pawn's state across a rejoin, by its view id.
    void ReconnectSerialize(bool write, PlayerScript& pawn);
    /// Writes the pause marker "game_closed" while the battle is under way.
    void OnApplicationPause(bool paused);
    /// Joins the voice channel when its name is known; marks it to be joined in any case.
    void JoinChannel();
    void ChannelApplyMutes(bool audio, bool microphone);
    void DisconnectChannel();
    /// The voice channel's name for the room and, in a team battle, the team.
    static std::string VoiceChannelName(const std::string& roomName, std::optional<int> team);

    // The end of the battle and the way back to the menu (battle_controller_end.cpp).

    /// Ends the battle once: the result is computed, broadcast, reported and shown.
    void EndGame(EndGameType type);
    /// The exit menu's leave: the battle ends as an exit.
    void ExitToMainMenu();
    /// Destroys the local pawn, leaves the room and goes back to the menu.
    void ExitGame();
    void LoadMainMenu();
    /// Back into a lost mission.
    void Revive();
    /// Whether an end of that type completes the battle in that game type and mission type.
    static bool IsComplete(EndGameType type, GameType gameType, data::MissionType missionType);
    /// The analytics name of the battle's worst frame rate.
    static std::string_view FPSEventName(float worst);
    /// The battle-pass experience of a battle: a share of its experience, at most 20.

    // Bots: registry, spawning, balance and ownership (battle_controller_bots.cpp).

    /// The bot receivers of the battle calls, for Describe.
    static void DescribeBots(engine::Type<BattleControllerScript>& type);
    /// At the beginning of the game: rooms of a bot sub type start balancing.
    void BeginBots();
    /// The room is an offline match against bots.
    static bool OfflineBotMatch();
    /// Changed room properties: those of bots that others host merge into their records.
    void BotPropertiesChanged(const engine::Table& keys);
    /// Asks every client to create one bot hosted here; without a name the clients pick it.
    void SpawnBot(int team, std::optional<std::string> name = std::nullopt);
    void _SpawnBot(int botIndex, engine::Table cp, int viewId, KelvorMessageInfo info);
    void _SpawnBotName(int botIndex, std::string name, engine::Table cp, int viewId, KelvorMessageInfo info);
    /// The first bot name of the room that no bot carries; empty when all are taken.
    std::string FindBotName() const;
    std::shared_ptr<KelvorBotPlayer> FindBot(const std::string& UserId) const;
    /// Registers or refreshes a bot's record and publishes (as its host) or reads its properties.
    void SyncBot(const std::shared_ptr<KelvorBotPlayer>& owner);
    void RemoveBot(const std::shared_ptr<KelvorBotPlayer>& pp);
    void _RemoveBot(std::string UserId, KelvorMessageInfo info);
    void _RemoveBot(const std::shared_ptr<KelvorBotPlayer>& bp);
    void UnregisterBot(const std::shared_ptr<KelvorBotPlayer>& botPlayer);
    void RemoveMyBot(int otherTeam);
    /// Every bot on this client, after the connection is lost.
    void RemoveBots();
    void BotBalance();
    void BotBalanceTeam(int balanceTeam);
    /// Fills an offline room against bots, once.
    engine::Routine _SpawnBots0();
    void TransferBots();
    /// [view, new owner, old owner].
    void OnOwnershipTransfered(const engine::Array& viewAndPlayers);
    void SpawnMyBot();
    void BlockBotBalanceByTime(float time, bool isRival);
    static int KelvorPlayerSortFunc(const std::shared_ptr<KelvorPlayer>& x, const std::shared_ptr<KelvorPlayer>& y);
    void ChangeQualityAllBots();
    /// The bots that a departed player hosted go to the master client, or away with their host.
    void BotHostLeft(const std::shared_ptr<KelvorPlayer>& host);
    /// The bots' rows of the players table, after its players.
    void AppendBotRows();
    /// How many bots of a team one client hosts: `needed` shared over `masters`, the lowest ranks taking the rest.
    static int BotQuota(int needed, int masters, int rank, int perPlayer);
    /// A team's bot target while the warm-up still has `warmupTimeLeft` of its `waitWarmupTimeout` seconds to run.
    static int WarmupBotTarget(int target, double warmupTimeLeft, float waitWarmupTimeout);
    /// Of the bots that the master may hand over, which player index each one is offered to (-1: it stays).
    static std::vector<int> BotTransferOffers(int bots, int players, int handed);

    // The lobby and the call channel (battle_controller_channel.cpp).

    // The tutorial (battle_controller_tutorial.cpp).

    /// The tutorial object of mission 1, from the template "battle/tutorial/tutorial_go".
    void StartTutorial();
    /// The tutorial's battle has begun: its first step is reported.
    void TutorialBegin();
    /// The pawn's kill-streak button, which the tutorial answers by its own count.
    void TutorialKillStreakWeapon();
    /// Passes a step of the HUD's tutorial shop on to the tutorial.
    void TutorialShowAll(int step);
    /// The tutorial was completed: the battle ends as won.
    void TutorialCompleted();
    /// The tutorial's overlay hides while an in-battle menu is open.
    void TutorialMenuShown(bool shown);
    /// A picture of the tutorial waits for a click: the pawn stands and the pointer is free.
    bool TutorialWaitsForClick() const;

    int generalTurnIndex = 0;
    float gravity = -15;
    float cachedGravity = -15;
    float damegeDelay = 3;          // seconds of spawn protection
    float updatePlayerTimeout = 4;  // seconds of silence after which a remote pawn is parked
    int fatalPing = 200;            // milliseconds
    float refreshPlayersTableDeltaTime = 2;
    GameMode gameMode = GameMode::shooter;
    GameType gameType = GameType::shooter;
    GameProcessValue gameProcess;
    bool rejoin = false;
    std::string playerTemplate = "player/player";
    std::vector<engine::Color> teamColor;
    engine::Ref<engine::Object> battleCamera;
    engine::Ref<UIHUD> hud;
    engine::Ref<engine::Object> tutorialGO;
    engine::Ref<PlayerScript> ps;
    std::vector<std::shared_ptr<PlayerInfo>> playersInfo;
    std::vector<ActiveExplosion> activeExplosionsList;
    BonusCounters bonusCounters;
    std::array<int, 4> teamScore{};
    std::string chatLog;

    // Fields: loading.

    engine::Ref<engine::Object> menu;  // the in-battle menu root
    /// How long the round's one-minute and thirty-second warnings show, in seconds.
    struct TimeText {
        static void Describe(engine::Type<TimeText>& type);
        float oneendtime = 3;
        float tridzatendtime = 3;
    };
    TimeText time_Text;
    bool isLoadingWorldChanges = false;
    bool showMenu = false;
    data::MissionType missionType{};
    int _missionId = 0;
    int _gameMaxTime = 300;  // seconds
    int _gameMaxScore = 250;
    int gameEndTime = 0;      // on the real-time clock, seconds
    float gameStartTime = 0;  // on the real-time clock, seconds
    float cancelPendingTimeout = 90;
    std::string _gameTypeStr;
    float _timeInGame = 0;  // the game clock at the start; at the end the battle's length
    int currentNumMonsters = 0;
    static constexpr int kFPSSamples = 20;
    float FPSupdateInterval = 1;  // seconds of one sample
    float FPSaccum = 0;
    int FPSframes = 0;
    float FPStimeleft = 0;
    std::array<float, kFPSSamples> FPSarray{};
    float FPSworst = 60;  // the lowest mean of the ring
    int FPSnumInArray = 0;

    // Fields: players table.

    std::vector<std::shared_ptr<PlayerInfo>> _disconnected;  // rows of players who left, kept all battle long
    int currentNumPlayers = 0;
    int maxNumPlayers = 0;
    int currentNumDeadPlayers = 0;
    int currentNumBots = 0;
    std::array<int, 8> playersInTeam{};
    std::array<int, 8> teamDeadPlayers{};
    engine::Color logColor = engine::kWhite;
    float nextSearchTargetListTime = 0;
    std::vector<engine::Ref<Pawn>> targetsGO;

    // Fields: result.

    std::vector<int> bonusesInRound;                        // per bonus id, the awards of the whole battle
    std::vector<std::string> sumBonusesTex, sumBonusesStr;  // the icons and texts of the result's bonuses
    int baseRating = 25;
    /// The prizes of the cards; none until the report's answer, and a first entry NONE for none at all.
    std::optional<std::vector<FastInventarCnt>> endGameGift;

    // Fields: viewer camera and spectator.

    std::string spectatorTemplate = "battle/spectator";

    // Fields: connection loss.

    int _reconnectCnt = 0;

    // Fields: the end of the battle and the way back to the menu.

    /// The result screen's caption; a mode may replace it before the end.
    std::string endGameCapture;
    bool StatsSent = false;  // the backend answered the battle's report

    // Fields: bots.

    /// The room's bots by "bot@" + user id, in the order they came.
    std::vector<std::pair<std::string, std::shared_ptr<KelvorBotPlayer>>> _bots;
    std::vector<std::shared_ptr<KelvorPlayer>> _botMasters;
    float _nextBotBalance = 0, _nextRivalBotBalance = 0;
    /// The balance step that the players-table rebuild runs; empty while the room does not balance.
    std::function<void()> botBalanceDelegate;

    // Fields: the lobby and the call channel.

    /// The battle call channel, from the controller's construction on.
    std::unique_ptr<NetworkObject> NO = std::make_unique<NetworkObject>(*this);

    // Fields: the tutorial.

private:
    std::shared_ptr<PlayerInfo> InternPlayerInfo(const std::shared_ptr<KelvorPlayer>& player);
    void ExpireExplosions();

    engine::Ref<GameTypeControllerBase> gameTypeController;
    engine::Ref<engine::Component> _viewer;
    std::vector<std::shared_ptr<PlayerInfo>> _playersPool;
    float _lastRefreshPlayersTable = 0;

    // Private: loading.

    engine::Routine _LoadingLevelOrScene();
    engine::Routine SetTimeToProps();
    /// The player's weapons and dress ready to show; false when the properties do not say which.
    bool PrecachePlayer(const KelvorPlayer& player, bool needLooks);
    void ReadGameLimits();
    void BattleFrame();
    void SampleFrameRate();
    int _shopMoney = 0;
    int eventListener = -1;
    float _levelLoadedAt = 0;  // the game clock when the map's scene came in

    // Private: players table.

    std::vector<engine::Ref<Pawn>> _targets;
    float _refindTargets = 0;

    // Private: result.

    /// The game type's rating base and least change.
    std::pair<float, float> RatingBounds() const;
    int RatingPlaceOfLocalPlayer() const;

    // Private: viewer camera and spectator.

    engine::Ref<Spectator> _spectator;

    // Private: connection loss.

    void RealJoinChannel();
    std::optional<std::string> voiceChannel;
    bool voiceJoinPending = false;
    std::map<int, engine::Array> _reconnectLocal, _reconnectRemote;
    bool _warmupLost = false;  // the lost connection stopped the warm-up

    // Private: the end of the battle and the way back to the menu.

    void ShowEndScreen(const EndGameStats& stats, bool complete, EndGameType type);
    void ReportEnd(const EndGameStats& stats, EndGameType type);
    bool _endGame = false;
    bool _revivePending = false;  // the revive screen of a lost mission is open

    // Private: bots.
    /// Runs a bot receiver here when offline, else sends it through the battle call channel.
    void SendBotCall(std::string_view name, engine::Array arguments, EventCaching caching);
    int BotTeam(const std::shared_ptr<KelvorBotPlayer>& bot);
    engine::RoutineHandle _spawnBots0;

    // Private: the lobby and the call channel.

    // Private: the tutorial.
};

}  // namespace velk
