#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "game/battle/battle_viewer.h"
#include "game/battle/game_type_controller_base.h"
#include "game/battle/player_info.h"
#include "game/net/kelvor_player.h"

/// The conductor of one battle in the battle scene, in the slot `Velk::BCS`: it creates the mode controller, enters
/// the local player, keeps the players table and the recent explosions, answers the lookups of pawns by id, and owns
/// the battle camera that shows while no pawn is viewed. The lobby, the result, bots and the other modes come later.
namespace velk {

class Pawn;
class PlayerScript;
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

/// The local player's battle bonus counters.
struct BonusCounters {
    int kills = 0, headshots = 0, nearFights = 0, selfKill = 0, helpKill = 0, capturedTheFlag = 0, transportKilled = 0;
    // Raised by the modes when the battle ends.
    int winnerTeam = 0, firstPlace = 0, secondPlace = 0, thirdPlace = 0;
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

    IBattleViewer* viewer() const;
    /// The previous viewer goes to third person and its camera off; the battle camera shows while there is none.
    void SetViewer(PlayerScript* pawn);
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
    /// The player's name without the interface's markup, or its friend id when it has none.
    static std::string DisplayName(const KelvorPlayer& player);
    /// The user id as upper-case hexadecimal digits.
    static std::string GetPlayerFriendId(const KelvorPlayer& player);
    // TODO(core): the end of the battle, which the modes call; declared here until it lands.
    void EndGame(EndGameStats::EndGameType egt);

    // Result, bonuses, rating and experience (battle_controller_result.cpp).

    // Viewer camera and spectator (battle_controller_viewer.cpp).

    // Connection loss, pause and reconnection (battle_controller_connection.cpp).

    // The end of the battle and the way back to the menu (battle_controller_end.cpp).

    // Bots: registry, spawning, balance and ownership (battle_controller_bots.cpp).

    // The lobby and the call channel (battle_controller_channel.cpp).

    // The tutorial (battle_controller_tutorial.cpp).

    int generalTurnIndex = 0;
    float gravity = -15;
    float cachedGravity = -15;
    float damegeDelay = 3;          // seconds of spawn protection
    float updatePlayerTimeout = 4;  // seconds of silence after which a remote pawn is parked
    int fatalPing = 200;            // milliseconds
    float refreshPlayersTableDeltaTime = 2;
    GameMode gameMode = GameMode::shooter;
    GameType gameType = GameType::shooter;
    GameProcess gameProcess = GameProcess::start;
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
    // TODO(bots): the bots of the room by their key "bot@" + user id; declared here until their registry lands.
    std::map<std::string, std::shared_ptr<KelvorBotPlayer>> _bots;
    // TODO(core): the battle clock and limits that the modes read; declared here until they land.
    int gameEndTime = 0;      // seconds of the unscaled clock at which the battle ends
    float gameStartTime = 0;  // seconds of the unscaled clock at which it started
    int _gameMaxTime = 300;   // seconds
    int _gameMaxScore = 250;

    // Fields: result.

    // Fields: viewer camera and spectator.

    // Fields: connection loss.

    // Fields: the end of the battle and the way back to the menu.

    // Fields: bots.

    // Fields: the lobby and the call channel.

    // Fields: the tutorial.

private:
    std::shared_ptr<PlayerInfo> InternPlayerInfo(const std::shared_ptr<KelvorPlayer>& player);
    void ExpireExplosions();

    engine::Ref<GameTypeControllerBase> gameTypeController;
    engine::Ref<PlayerScript> _viewer;
    std::vector<std::shared_ptr<PlayerInfo>> _playersPool;
    float _lastRefreshPlayersTable = 0;

    // Private: loading.

    // Private: players table.

    std::vector<engine::Ref<Pawn>> _targets;
    float _refindTargets = 0;

    // Private: result.

    // Private: viewer camera and spectator.

    // Private: connection loss.

    // Private: the end of the battle and the way back to the menu.

    // Private: bots.

    // Private: the lobby and the call channel.

    // Private: the tutorial.
};

}  // namespace velk
