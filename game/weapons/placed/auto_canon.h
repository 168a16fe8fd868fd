#pragma once

#include <memory>
#include <optional>

#include "engine/base/math.h"
#include "game/player/pawn.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/magic_items.h"

/// The auto cannon a player sets down in battle: the placing client looks for the nearest visible enemy once a
/// second, turns the head onto it and fires until its shots are spent, and every client replays each shot. It can
/// be shot down, leaving a wreck. A client has one standing at a time, and its kills count for the one who placed it.
namespace engine {
class AudioClip;
class Light;
class Material;
class ParticleSystem;
}  // namespace engine

namespace velk {

class PlayerScript;

class AutoCanon : public Pawn, public IMagicThis, public IKvnObservable {
public:
    static void Describe(engine::Type<AutoCanon>& type);

    /// The aim point of a target, as the head looks at it: level when near, the rise held to 2 units when far.
    static engine::Vec3 AimDirection(engine::Vec3 from, engine::Vec3 aimPoint);
    /// Whether a pawn may be aimed at in the battle's game mode, from the pawn's and the turret's sides.
    struct TargetFacts {
        bool player = false;   // a player pawn
        int team = 99;         // the pawn's `getTeam`
        int playerTeam = 0;    // a player's `team`
        bool ownItem = false;  // something this client placed
        bool dead = false;
    };
    static bool MayTarget(int gameMode, const TargetFacts& target, int turretTeam, int ownerTeam);
    /// The turrets standing that this client placed.
    static int localCount() { return _localRc; }

    int getTeam() const override;
    float getAimHeight() const override { return 1; }
    bool canUse(PlayerScript& player) override;
    virtual void DisplayOwner();

    void Start() override;
    void Update() override;
    void Destroy() override;
    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    void SetOwner(engine::Ref<engine::Object> pawn);
    /// Picks the nearest visible enemy within `minShotDist`; runs every second on the owner.
    void Aim();
    void FireGun(engine::Vec3 aimPoint);
    void _FireGun(engine::Vec3 aimPoint, KelvorMessageInfo info);
    void ApplyDamage(std::shared_ptr<DamageMessage> dm);
    void _ApplyDamage(int damage, KelvorMessageInfo info);
    void _Die(KelvorMessageInfo info);
    /// Network-destroys the turret.
    void Remove();

    int ammo() const { return _ammo; }
    int health() const { return _health; }
    engine::Ref<Pawn> target() const { return _ps; }

    engine::Ref<engine::Object> head;
    std::shared_ptr<engine::Material> blueMaterial;  // the head's look when another player placed it
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::Light> lightObj;
    engine::Ref<engine::Object> shotPoint;
    int shootDamage = 10;
    int maxAmmo = 100;
    std::shared_ptr<engine::AudioClip> shot;
    bool aimAtFloor = false;  // the projectile has no bullet script: aim at the feet
    float shootDelay = 1;     // seconds
    engine::Ref<engine::Object> bulletGO;
    float nextShoot = 0;  // clock time
    float accuarcy = 1;
    float fatalDistance = 10;
    float minShotDist = 30;  // units; nearer targets only
    int maxHealth = 30;
    engine::Ref<engine::Object> ragdoll;

private:
    engine::Routine _FindOwner();
    void PlayShot(engine::Vec3 aimPoint);
    std::optional<engine::Vec3> AimPoint() const;
    bool Visible(engine::Vec3 from, const Pawn& pawn) const;
    void TurnHead(engine::Vec3 aimPoint, float dt);

    static int _localRc;
    int _ammo = 0;
    int _health = 0;
    engine::Ref<Pawn> _ps;
    engine::Ref<PlayerScript> _owner;
    std::shared_ptr<DamageMessage> _dm = std::make_shared<DamageMessage>();
    double _muzzleFlashTime = 0;  // seconds left
    float _lightTime = 0;         // seconds left
    bool _aligned = false;
    bool _counted = false;
    bool _removing = false;
};

}  // namespace velk
