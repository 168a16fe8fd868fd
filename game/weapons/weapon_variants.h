#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "game/weapons/weapon_script.h"

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

/// The kinds of held weapon that carry out a shot in their own way. The weapon's template chooses its class.
namespace velk {

/// Fires `numBurstShots` shots `deltaBurstShot` apart on one pull of the trigger, all at the pull's aim point.
class BurstWeaponScript : public WeaponScript {
public:
    static void Describe(engine::Type<BurstWeaponScript>& type);

    void Prepare(engine::Ref<PlayerScript> owner, int weaponId, bool renew) override;
    void WeaponShot(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                    std::shared_ptr<DamageMessage> dm) override;

    int numBurstShots = 3;
    float deltaBurstShot = 0.2f;  // seconds

private:
    engine::Routine Burst(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                          std::shared_ptr<DamageMessage> dm);
};

/// A hand grenade: its bullet is a networked grenade thrown from the hand.
class GrenadeWeapon : public WeaponScript {
public:
    static void Describe(engine::Type<GrenadeWeapon>& type);

    engine::Routine CreateBullet(engine::Ref<engine::Object> bulletGO, engine::Vec3 shotPoint, engine::Vec3 hitPoint,
                                 std::shared_ptr<DamageMessage> dm) override;

    float throwForce = 300;     // of the throw's impulse
    std::string netBulletName;  // the network template that the bullet template stands for
};

/// A blade or a club: a swing tests a sphere in front of the wielder, with no bullet.
class MeleeWeapon : public WeaponScript {
public:
    static void Describe(engine::Type<MeleeWeapon>& type);

    void Wake() override;
    void WeaponShot(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                    std::shared_ptr<DamageMessage> dm) override;
    bool CanPlayIdleAnim() override;
    bool StopPlaySprintAnim() override;

    std::vector<std::string> alternativeFireAnims;

private:
    engine::Routine Attack(engine::Vec3 hitPoint, std::shared_ptr<DamageMessage> dm);
    void Strike(engine::Vec3 hitPoint, const std::shared_ptr<DamageMessage>& dm);

    std::vector<std::string> animationClips;
    std::string currentFireAnim;
};

/// Whether a bot's body can fire the row's weapon: a guided missile is made and steered by the local player's view
/// alone, so a bot holding one never shoots.
bool FiredByBots(const WeaponParamsObj& row);

/// The guided launcher: one missile at a time, flown by the shooter's aim.
class PTURSWeapon : public WeaponScript {
public:
    static void Describe(engine::Type<PTURSWeapon>& type);

    bool canShoot() override;
    engine::Routine CreateBullet(engine::Ref<engine::Object> bulletGO, engine::Vec3 shotPoint, engine::Vec3 hitPoint,
                                 std::shared_ptr<DamageMessage> dm) override;

    engine::Ref<engine::Object> bullet;  // the missile in flight
    std::string netBulletName;           // the network template of the missile
};

/// The rocket launcher: the loaded rocket leaves the tube with each shot and is back 0.6 s later.
class WeaponRPGScript : public WeaponScript {
public:
    static void Describe(engine::Type<WeaponRPGScript>& type);

    void WeaponShot(engine::Ref<engine::Object> bulletGO, engine::Vec3 hitPoint,
                    std::shared_ptr<DamageMessage> dm) override;
    void ReRocket();

    engine::Ref<engine::Object> rocket;
};

/// The glowing blade of a light sword: its line flickers quickly between half and full.
class LightSwordScript : public engine::Component {
public:
    static void Describe(engine::Type<LightSwordScript>& type);

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::LineRenderer> blade;
    engine::Color col;
};

/// Marks a flame thrower's model.
class FlameThrowerScript : public engine::Component {
public:
    static void Describe(engine::Type<FlameThrowerScript>& type);
};

}  // namespace velk
