#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "game/core/items/fast_inventar.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/weapon_setup.h"

/// The brain of a bot: it plays an ordinary player pawn on the client that hosts the bot, instead of a human. It walks
/// the pawn over the navigation mesh, turns it, finds targets and fires at them, takes the damage the bot is dealt,
/// dies and respawns, and writes the pose and move vector that the pawn streams to the others. Only the host has one.
/// The mode kinds (`GunGameBotScript`, `RandomBotScript`) override the virtual steps.
namespace velk {

class Pawn;
class PlayerScript;
class NavAgentMoveScript;
struct BotConfig;

class BotScript : public Kelvor::Behaviour {
public:
    static void Describe(engine::Type<BotScript>& type);

    /// Adds the brain of the battle's game type to the pawn's object.
    static engine::Ref<BotScript> Attach(PlayerScript& ps, bool minimal);
    /// A new battle builds its names from its own room.
    static void BeginGame();

    void Wake() override;
    void Start() override;
    void Update() override;
    /// A brain switched off holds its body where it stands; switched on again, it takes a new way at once.
    void Enable() override;
    void Disable() override;

    // The steps that the mode kinds replace.
    virtual void InternalAwake() {}
    virtual std::vector<FastInventar> MakeInventory();
    virtual WeaponSetup MakeWeaponSetup(int weaponId);
    virtual void InternalRespawn();
    virtual void InternalDie();
    virtual void InternalUpdate() {}
    virtual void NonTargetMovement();
    virtual engine::Ref<Pawn> FindTarget();
    virtual void YouKilledPlayerFull(PlayerScript* other, std::int16_t weaponType, int points, bool isHeadshot);
    virtual void GetNewWeapon(int weaponId);

    /// The obstacle avoidance of the current graphics quality level.
    void ChangeQuality();
    void SetPos(engine::Vec3 pos);
    /// Around the pawn's death and respawn.
    void Respawn();
    void Die();
    void Restart() { InternalRespawn(); }
    engine::Vec3 velocity() const;
    engine::Vec3 globalVelocity() const;

    void StopMovement();
    /// After StopMovement: the next step takes a new way.
    void Resume();
    void GoToPointWithOffset(engine::Vec3 pos, float offset);
    void RotationByPFMSVelocity();
    void SetBotSpeed(float weaponWeight);
    void InputCode();
    void PhyUpdate();

    /// A hit on the bot's pawn, with the attacker (may be none) and the places already worked out by the pawn.
    void RealApplyDamage(engine::Ref<Pawn> attacker, std::int16_t weaponType, std::int16_t damage, engine::Vec3 fromPos,
                         engine::Vec3 hitPos, const KelvorMessageInfo& info);
    /// Fires at most one shot; whether the target was in sight.
    bool FireToTarget(engine::Ref<Pawn> other);

    // Difficulty, names and loadout (bot_difficulty.cpp).

    void RecalcAccuracy();
    /// The names of a names text, one a line, in the order of the room's code, the code put into the first ones.
    static std::vector<std::string> RoomBotNames(std::string_view text, int code);
    static void ShuffleBotNames();
    static const std::vector<std::string>& GetBotNames();
    static std::string GetBotName();
    static void ResetBotNames();
    /// Eight empty clothes places.
    static std::string GenerateClothes(int level, int skinId);
    /// The room's random code, the same on every client of the room.
    static int RoomCode();

    PlayerScript* pawn() const { return _ps.get(); }
    NavAgentMoveScript* driver() const { return _PFMS.get(); }
    engine::Ref<Pawn> target() const { return _target; }

    bool stupidBot = false;
    bool minimal = false;
    float autoAimForce = 0;
    float accuracy = 1;
    float rotationXTime = 1;
    float nextRespawnTime = 0;
    float nextShootTime = 0;
    float nextMoveTime = 0;
    int _kills = 0, _deaths = 0;

protected:
    /// Keeps its distance, closes in or melees, and aims.
    void EngageTarget(Pawn& target);
    /// A kind whose bot has a way of its own to keep fires at a target it meets on it, but leaves the walking to
    /// itself; it turns only to a target ahead of it.
    virtual bool KeepsCourse() const { return false; }
    /// The target lies behind the way the bot walks.
    bool Behind(const Pawn& target) const;
    void WalkingFollowTarget(engine::Vec3 position);
    void WriteOutput();
    static const BotConfig& config();

    engine::Ref<PlayerScript> _ps;
    engine::Ref<NavAgentMoveScript> _PFMS;
    bool _canShoot = false;
    static inline std::vector<std::string> _botNames;
    float _seeTime = 0;
    std::optional<std::vector<FastInventar>> cachedInventory;
    std::optional<WeaponSetup> _cachedWeaponSetup;
    engine::Ref<Pawn> _target;
    float _shootDist = 15;
    float _nextMeleeTime = 0;
    std::vector<engine::Ref<engine::Object>> waypointsObjs;
    bool waypointsFetched = false;
    bool _halted = false;  // StopMovement held the body: the way is taken anew when it moves again
    engine::Vec3 _rPos{0};
    int _index = -1;
    int _lastInputCode = 0;
    bool _canSee = false;
    float _lastMeetTime = 0;
    engine::Ref<Pawn> _lastTarget;
    float autoaimCoef = 0;
    float _nextTarget = 0;
    float _sprintSpeedMultiplier = 1;
    float _hitTime = -1;  // game time of the last hit by another pawn
};

}  // namespace velk
