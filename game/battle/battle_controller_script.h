#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "game/battle/battle_viewer.h"
#include "game/battle/game_type_controller_base.h"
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
};

class BattleControllerScript : public engine::Component {
public:
    static void Describe(engine::Type<BattleControllerScript>& type);

    /// One row of the players table.
    struct PlayerInfo {
        std::string Name;
        int onlineId = -1;
        int Frags = 0, Kills = 0, Deaths = 0, Score = 0, Help = 0, Level = 0, rating = 0;
        int Team = -1;
        std::shared_ptr<KelvorPlayer> pp;
        engine::Ref<PlayerScript> ps;
    };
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

    // Result, bonuses, rating and experience (battle_controller_result.cpp).

    // Viewer camera and spectator (battle_controller_viewer.cpp).

    // Connection loss, pause and reconnection (battle_controller_connection.cpp).

    // The end of the battle and the way back to the menu (battle_controller_end.cpp).

    // Bots: registry, spawning, balance and ownership (battle_controller_bots.cpp).

    // The lobby and the call channel (battle_controller_channel.cpp).

    // The tutorial (battle_controller_tutorial.cpp).

    /// The tutorial's battle has begun: its first step is reported.
    void TutorialBegin();
    /// Passes a step of the HUD's tutorial shop on to the tutorial.
    void TutorialShowAll(int step);
    /// The tutorial was completed: the battle ends as won.
    void TutorialCompleted();
    /// The tutorial's overlay hides while an in-battle menu is open.
    void TutorialMenuShown(bool shown);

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

    // Private: result.

    // Private: viewer camera and spectator.

    // Private: connection loss.

    // Private: the end of the battle and the way back to the menu.

    // Private: bots.

    // Private: the lobby and the call channel.

    // Private: the tutorial.
};

}  // namespace velk
