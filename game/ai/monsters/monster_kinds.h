#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "game/ai/monsters/monster_script.h"

/// The monster kinds and their companions. The dog and the zombie are the plain monster under their own names; the
/// ghost teleports beside a random player after every few hits and bobs in the air; the kamikaze blows itself up near
/// its target; the shooter throws shots from afar while its line of fire is clear. A held weapon's sound loop, a
/// death's effect and a one-shot summoner go with them.
namespace velk {

class DogScript : public MonsterScript {
public:
    static void Describe(engine::Type<DogScript>& type);
};

class ZombieScript : public MonsterScript {
public:
    static void Describe(engine::Type<ZombieScript>& type);
};

class GhostScript : public MonsterScript {
public:
    static void Describe(engine::Type<GhostScript>& type);

    void MonsterStart() override;
    void Think() override;
    void LateUpdate() override;
    void _Teleport(engine::Vec3 position, const KelvorMessageInfo& info);

    float nextDamageTeleport = 0;
    float damageToTeleport = 40;
    float teleportDistance = 5;
    engine::Ref<engine::Object> waveTranform;  // the floating body
    float bobFreq = 10;
    float bobAmp = 0.02f;

private:
    engine::Vec3 _origPos{0};
};

class KamikazeScript : public MonsterScript {
public:
    static void Describe(engine::Type<KamikazeScript>& type);

    void Think() override;
    void Explode();
    void _Explode(const KelvorMessageInfo& info);

    float distToExplode = 4;
    int damageExplode = 300;
    float explosionRadius = 5;
    engine::Ref<engine::Object> explosion;  // the effect
};

class ShootMonsterScript : public MonsterScript {
public:
    static void Describe(engine::Type<ShootMonsterScript>& type);

    /// Solid cubes and the default layer stop a shot.
    static constexpr engine::LayerMask kLineOfFire = 257;

    void MonsterStart() override;
    void UpdateMonsterAttack() override;
    void Think() override;
    virtual void CreateBullet(const engine::Ref<engine::Object>& bulletPrefab, engine::Vec3 shotPoint,
                              engine::Vec3 targetPoint, const std::shared_ptr<DamageMessage>& dm);
    void CreateShot(engine::Vec3 point);
    void _CreateShot(engine::Vec3 point, const KelvorMessageInfo& info);
    void AE_Throw();

    float shootDeltaTime = 0.5f;
    float shootDist = 20;
    engine::Ref<engine::Object> bulletPrefab;
    float shootDamage = 12;
    std::vector<engine::Ref<engine::Object>> shootPointTransform;

private:
    engine::Vec3 _realShotPoint{0};
};

/// The sound of a monster's held weapon: its idle loop, and the attack clip at each blow.
class MonsterWeaponScript : public engine::Component {
public:
    static void Describe(engine::Type<MonsterWeaponScript>& type);

    void Start() override;
    void IdleWeapon();
    void AttackWeapon();

    std::shared_ptr<engine::AudioClip> idle, attack;
};

/// The base of the companions that act on their monster's events.
class MonsterPerk : public engine::Component {
public:
    static void Describe(engine::Type<MonsterPerk>& type);

    void Wake() override;
    MonsterScript* owner() const { return _owner.get(); }

protected:
    engine::Ref<MonsterScript> _owner;
};

/// An effect where its monster dies: a blast that hurts, or a cloud; `prefab` is the effect of either.
class DeadTriggerPerk : public MonsterPerk {
public:
    static void Describe(engine::Type<DeadTriggerPerk>& type);

    enum class DeadEffect : int { explosion = 0, gas = 1 };

    void DiePerk();

    engine::Ref<engine::Object> prefab;
    DeadEffect effect = DeadEffect::explosion;
    int damage = 0;
};

/// Summons one monster of its list somewhere near itself when it starts, on the master client.
class SummonMonsterScript : public engine::Component {
public:
    static void Describe(engine::Type<SummonMonsterScript>& type);

    static constexpr int kTries = 100;

    void Start() override;

    std::vector<std::string> monstersName;
    float radiusToSummon = 3;
};

}  // namespace velk
