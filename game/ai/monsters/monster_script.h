#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "game/net/kelvor_view.h"
#include "game/player/pawn.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace engine

/// A monster of the modes against the computer (survival, missions): a networked pawn that the client owning its view
/// simulates (target choice, chase, blows, health, death, drops) and that every other client shows as a copy following
/// the streamed place. Damage arrives as "ApplyDamage" wherever a weapon hit it and travels on as "_ApplyDamage", so
/// every client shows the same reaction while the owner alone counts health. The kinds override the virtual steps;
/// the body moves through the `IMonsterMoveScript` on its object.
namespace velk {

class IMonsterMoveScript;
class RagdollBlender;
struct DamageMessage;

class MonsterScript : public Pawn, public IKvnObservable {
public:
    static void Describe(engine::Type<MonsterScript>& type);

    enum class MonsterBhv : int { idle = 0, attackWalk = 1, attackHit = 2, attackJump = 3, attackShoot = 4 };

    /// The kind number that counts as a demon for the battle bonus.
    static constexpr int kDemonNum = 4;

    void Wake() override;
    void Start() override;
    void Update() override;

    // Pawn.
    bool isOnGround() const override;

    // The steps that the kinds replace.
    virtual bool isBoss() const { return false; }
    virtual void MonsterStart();
    virtual void UpdateMonsterAttack();
    virtual void RealHit();
    virtual void Think() {}

    /// The killer id that the monster's own damage carries: the negated view id, so always negative.
    int id() const { return -onlineId; }
    bool isDead() const { return dead; }
    bool isMine() const;
    bool simulated() const { return type == 0; }

    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    // Remote calls of the monster's view.
    void _SendMyParams(const KelvorMessageInfo& info);
    void _HereAreMyParams(int respawnNum, int health, int maxHealth, int healthMul, int damageMul, int monsterId,
                          const KelvorMessageInfo& info);
    void _CreateHit(const KelvorMessageInfo& info);
    void _ApplyDamage(int damage, int killerId, int team, int weaponType, int hitArea, const KelvorMessageInfo& info);
    void _Die(int killerId, int points, int weaponType, const KelvorMessageInfo& info);
    void _Freeze(float freezeTime, const KelvorMessageInfo& info);
    void _UnFreeze(const KelvorMessageInfo& info);

    // Messages.
    void ApplyDamage(std::shared_ptr<DamageMessage> dm);
    void SetAngry(bool angry) { isAngry = angry; }
    void Freeze(float freezeTime);
    void AE_Attack();
    void AE_StandUp() {}

    void CreateHit();
    void Die(int killerId, int points, int weaponType);
    void UnFreeze();
    /// Frozen for good: the battle is over.
    void Block() { freezed = true; }
    void SetRespawnNum(int num) { createdFromRespawnNum = num; }
    void SetHealthMultiplier(int) {}
    void SetDamageMultiplier(int) {}
    void DropBonus();
    /// The message reaches every perk below the monster.
    void NotifyPerk(std::string_view name);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    /// A copy of the part falls off the body and is gone a second later; the part itself is hidden.
    void DropBodypart(const engine::Ref<engine::Object>& part);
    /// The knock-down of a blow, and the getting up.
    void Ragdoll();
    void GetUp();
    void GetUpEnd();

    /// The hit area of a blow that arrived: 1 head, 2 left side, 3 right side, 0 neither.
    static int HitArea(bool onHead, engine::Vec3 forward, engine::Vec3 toHit);
    /// What a blow takes from health: the whole part of the factor times the damage, the survival melee factor over
    /// that for a weapon of the melee group.
    static int BlowDamage(int damage, float factor, bool meleeWeapon, float meleeMul);
    /// The survival configuration's factor on melee blows; 1 in every other battle, missions included.
    static float MeleeDamageMul();

    MonsterBhv monsterBhv = MonsterBhv::idle;
    engine::Ref<engine::Object> head, leftHand, rightHand;
    int monsterNum = 0;
    float runSpeed = 5;
    float jumpSpeed = 10;
    int height = 2;
    float viewAngle = 60;  // degrees from the facing
    float angryDist = 50;  // sight, in units
    float searchTargetDeltaTime = 0.5f;
    float distToHit = 1.5f;  // reach, to the closest point of the target
    float hitDeltaTime = 1;  // seconds between two blows
    float lastHitTime = 0;
    float hitDamage = 10;
    float nextSearchTargetTime = 0;
    float nextMoveTime = 0;  // until then the chase is slow
    std::vector<engine::Ref<Pawn>> targetsGO;
    engine::Ref<Pawn> targetPlayer;
    int health = 20;
    int maxHealth = 20;
    int pointsForKillMe = 10;
    engine::Ref<engine::Object> ragdoll;  // the corpse's template
    float nextRoarTime = 0;
    engine::Vec2 roarDeltaTime{3, 6};  // seconds, least and most
    std::vector<std::shared_ptr<engine::AudioClip>> roarSound, deadSound;
    std::shared_ptr<engine::AudioClip> attackSound;
    int createdFromRespawnNum = -1;
    engine::Ref<engine::Object> weaponGO;
    float nextThink = 0;
    int isHitting = 0;  // 1 in a blow, 99 right after a shot
    bool isAngry = false;
    bool canWalkAttack = false;
    float headshotMul = 4;
    float bodyMul = 0.2f;
    engine::Ref<Pawn> _attacker;
    float hitStopTimeDelta = 0.5f;
    float slowSpeed = 2;
    engine::Ref<engine::Object> bones;
    engine::Vec3 correctPlayerPos{-10000, -10000, 0};
    engine::Quat correctPlayerRot{1, 0, 0, 0};
    float lastUpdateTime = 0;
    bool freezed = false;

protected:
    void Init();
    IMonsterMoveScript* mover() const;
    bool Reachable(const Pawn& pawn) const;
    bool InRoom() const;
    /// Toward that yaw, at the turning rate, upright.
    void Turn(float yawTarget);

    engine::Ref<engine::Component> _PFMS;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::AudioSource> _audio;
    engine::Ref<RagdollBlender> _rh;
    bool initialized = false;
    engine::Vec3 _progressAt{0};
    float _progressSince = 0;

private:
    void SearchTarget();
    /// A chase that has got nowhere for a while asks for its way again from where the monster stands.
    void KeepMoving(engine::Vec3 target);
    void UpdateOwner();
    void UpdateRemote();
    void LeaveCorpse(int weaponType);
};

/// Lays a monster down on a blow and gets it up again, through its animator's "Fall" and "StandUp".
class RagdollBlender : public engine::Component {
public:
    static void Describe(engine::Type<RagdollBlender>& type);

    void SetRagdolled(bool on);
    bool ragdolled() const { return _ragdolled; }

    float blendTime = 0.5f;  // seconds back into the animation

private:
    bool _ragdolled = false;
};

}  // namespace velk
