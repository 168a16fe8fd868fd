#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/battle/modes/game_type_config_obj.h"
#include "game/battle/modes/shooter_controllers.h"

/// Battle royale: every player drops onto the map from above with nothing but a knife, picks weapons and items from
/// the loot spread over it, and fights to be the last one alive while a round safe zone shrinks and moves in stages.
/// Outside the zone a pawn loses health every second; nobody respawns. Every client derives the zone and the loot
/// from the room's random code and the battle clock alike; only the pickups travel, as the call "pickupLoot".
namespace engine {
class Camera;
class NavMesh;
}  // namespace engine

namespace velk {

class HUDBattleRoyale;
class KelvorPlayer;
struct ItemDescObj;
struct KelvorMessageInfo;
struct WeaponParamsObj;
enum class WeaponGroup;

struct BattleRoyaleConfigObj : GameTypeConfigObj {
    /// A row of the loot table: an item, or without one a weapon of a group, on a share of the loot places.
    struct Resps {
        static void Describe(engine::Type<Resps>& type);

        std::shared_ptr<ItemDescObj> item;
        WeaponGroup weaponGroup{};
        float chance = 0;  // of the places
    };
    /// A stage of the zone: the wait before it moves, how long the move lasts and the zone's scale at its end.
    struct ZoneMovement {
        static void Describe(engine::Type<ZoneMovement>& type);

        float waitTime = 0;  // seconds
        float moveTime = 1;  // seconds
        float sizeCoef = 1;
    };
    static void Describe(engine::Type<BattleRoyaleConfigObj>& type);

    int zoneDamage = 1;        // each second outside, one more with every finished stage
    float descentTime = 30;    // seconds of the drop; the last-alive rule waits 30 s more
    int zoneWarningTime = 30;  // whole seconds before a move from which the countdown shows
    int regenHp = 1;
    float regenfrequency = 1;
    float regenDelay = 5;  // seconds after the last damage
    std::vector<Resps> resps;
    std::vector<ZoneMovement> zoneMovement;
};

/// What the map gives the mode: the zone (a vertical shape scaled in x and z) and the candidate centres.
class BattleRoyaleHelper : public engine::Component {
public:
    static void Describe(engine::Type<BattleRoyaleHelper>& type);

    engine::Ref<engine::Object> zone;
    std::vector<engine::Ref<engine::Object>> zoneCenter;
};

class BattleroyaleController : public ShooterController {
public:
    /// A cluster of loot lying near each other.
    struct LootNode {
        engine::Vec3 pos{0};
        std::vector<engine::Ref<engine::Object>> loots;
        engine::Ref<engine::Object> go;

        /// Into the first node closer than 32 m, else into a new one.
        static void add(const engine::Ref<engine::Object>& loot);
        /// The nearest node that still has loot, or none.
        static LootNode* find(engine::Vec3 position);
        static std::vector<LootNode> nodes;
    };

    static void Describe(engine::Type<BattleroyaleController>& type);

    void InternalAwake() override;
    void BeginGame() override;
    void InternalUpdate() override;
    void LegacyUpdate() override;
    void PlayerSpawned(PlayerScript& pawn) override;
    void PlayerBecomeDead(PlayerScript& pawn) override;
    /// Best first after the reversal: the living by their frags, the dead below them by their places.
    void SortPlayers(std::vector<std::shared_ptr<PlayerInfo>>& players) override;
    /// Ascending by frags less twice the place.
    static int PiSort(const PlayerInfo& a, const PlayerInfo& b);
    std::optional<RespawnPlace> respawnPlace() override;
    std::optional<RespawnPlace> respawnPlaceForTeamBot(int team) override;
    using GameTypeControllerBase::MakeInventory;
    std::vector<FastInventar> MakeInventory(std::vector<FastInventar> fi) override;
    std::vector<FastInventar> MakeBotInventory(std::vector<FastInventar> slots) override { return slots; }
    int FindSlotForItem(const PlayerScript& pawn, FastInventar item) const override;
    int MaxUseCnt(int itemNum) const override;
    bool ValidateDamage(Pawn*, int, int, engine::Vec3, engine::Vec3, double) override { return true; }
    void EnterAfterRejoin() override { RealBeginGame(); }
    std::vector<BattleCall> BattleCalls() const override;

    /// The horizontal distance from the zone's centre is within its radius.
    bool IsSafe(engine::Vec3 position) const;
    /// Loot near the zone's centre, else the zone itself.
    engine::Ref<engine::Object> NearestSafe();
    /// An active loot of the nearest node, each met one taken at even odds; picked loot leaves the node.
    static engine::Ref<engine::Object> FindLoot(engine::Vec3 position);
    /// The next row after `current` of the group, wrapping round once; -1 when the table has none.
    static int PeekWeapon(const std::vector<std::shared_ptr<WeaponParamsObj>>& rows, int current, WeaponGroup group);
    /// Places the loot on the places tagged "Loot", in the order that the code gives every client.
    void DoLoot(std::uint32_t code);
    /// A client took loot `index`: it goes on every client. An index that names no loot is ignored, and so is a
    /// sender who runs no pawn at that loot.
    void pickupLoot(int index, const KelvorMessageInfo& info);
    /// The sender runs a pawn that stands within reach of the place, as this client sees it.
    static bool TakerStandsAt(const std::shared_ptr<KelvorPlayer>& sender, engine::Vec3 loot);
    /// The zone hidden at its first centre, which the code picks, and the first stage's wait begun.
    void StartZone(std::uint32_t code);
    /// One frame of the zone's stages.
    void ZoneStep();
    /// The damage of a second outside the zone.
    int zoneDamage() const { return _zoneDamage; }
    void UpdateHUD();
    /// A camera of this mode, the battle camera's or a pawn's, sees as far as the drop needs.
    static void SetupCamera(const engine::Ref<engine::Camera>& camera);

    const std::vector<engine::Ref<engine::Object>>& lootAll() const { return _lootAll; }
    engine::Vec3 centerStep() const { return _centerStep; }
    float zoneRadius() const { return zoneRadiusX; }
    int zoneStage() const { return _stage; }

    static inline std::shared_ptr<BattleRoyaleConfigObj> cfg;
    /// The drop point chosen in the lobby: x and z are fractions of the map from its centre (-0.5..0.5), y is 0;
    /// zero means no choice, and the player drops where chance puts him. His drop uses it up.
    static inline engine::Vec3 dropPos{0};
    float zoneRadiusX = std::numeric_limits<float>::max();
    int initialAliveCount = 0;

private:
    void RealBeginGame();
    RespawnPlace DropAt(float x, float z);
    /// The mesh point under the drop's height above `at`, where one dropping there lands; none off the mesh.
    std::optional<engine::Vec3> WalkableBelow(const engine::NavMesh& mesh, engine::Vec3 at);
    /// A point high over the map where a player drops from, not over water when another draw avoids it.
    RespawnPlace RandomDrop();
    float ZoneRadiusNow() const;
    void DamageTick();
    void SpawnBotsStep();

    engine::Ref<BattleRoyaleHelper> _brh;
    std::uint32_t _codeRandom = 0;
    engine::Vec3 _centerStep{0}, _centerFinal{0};
    std::vector<engine::Vec3> _drops;  // the drop points handed out on this client
    std::vector<engine::Ref<engine::Object>> _lootAll;
    // The zone's stage, whether it waits or moves, and the figures of its move.
    int _stage = 0;
    bool _moving = false;
    float _waitTime = std::numeric_limits<float>::max();
    float _moveEnd = 0;
    float _sizeSpeed = 0;
    engine::Vec3 _dirSpeed{0};
    int _zoneDamage = 1;
    float _nextDamage = 0;
    int _brDeadCount = 0;
    // The bots that this client adds: how many, once fixed, and how many so far.
    int _botsWanted = -1;
    int _botsMade = 0;
};

}  // namespace velk
