#pragma once

#include <memory>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/weapon_setup.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

/// Things lying in the battle that a player takes by walking into them: a weapon that someone dropped, a networked
/// item used once on touch, and a stand that hands out its weapon. The pawn keeps the pickup it touches and calls it
/// when its player picks up.
namespace velk {

class PlayerScript;

class IWorldPickup {
public:
    virtual ~IWorldPickup() = default;
    virtual bool canPickup(PlayerScript& ps) = 0;
    virtual void Pickup(PlayerScript& playerScript) = 0;
    virtual int TryGetIndex() = 0;
    virtual bool IsDestroyed() = 0;
};

class WorldPickup : public engine::Component, public IWorldPickup {
public:
    static void Describe(engine::Type<WorldPickup>& type);

    bool canPickup(PlayerScript&) override { return true; }
    void Pickup(PlayerScript&) override {}
    int TryGetIndex() override { return -1; }
    bool IsDestroyed() override { return false; }
};

/// A dropped or thrown weapon, networked as "weapons/weapon_drop" with the weapon, its setup text, its rounds, whether
/// it was its owner's own, and the throw's direction in hundredths. The first "_Pickup" that the server relays wins.
class WeaponWorld : public WorldPickup {
public:
    static void Describe(engine::Type<WeaponWorld>& type);

    void Start() override;
    void Update() override;
    void OnKelvorInstantiate(const KelvorMessageInfo& info);

    void Pickup(PlayerScript& playerScript) override;
    int TryGetIndex() override { return weaponId; }
    bool IsDestroyed() override { return pickedup; }
    void _Pickup(const KelvorMessageInfo& info);

    void ThrowAtDirection(engine::Vec3 direction);
    void DropWeapon(int weapon);
    /// The weapon's third-person model under `parent`, in the skin of the setup, on the spectators' layer.
    static engine::Ref<engine::Object> DropWeaponAtTransform(const engine::Ref<engine::Object>& parent, int weapon,
                                                             const WeaponSetup& setup);

    int weaponId = -1;
    float forcePower = 10;
    WeaponSetup currentSetup = kEmptySetup;
    int bullets = 0;
    int clips = 0;
    bool pickedup = false;
    bool isLocal = false;

private:
    void SetUp();

    engine::Ref<engine::RigidBody> rigidbody;
};

/// A networked item that works once, on the first touch of a player played here.
class KelvorItem : public engine::Component {
public:
    static void Describe(engine::Type<KelvorItem>& type);

    void OnTouch(engine::Ref<PlayerScript> p);
    void _Touch();
    void OnTriggerEnter(engine::Ref<engine::Collider> other);

    bool touched = false;
};

/// Hands its weapon to whoever walks into it.
class WeaponStand : public engine::Component {
public:
    static void Describe(engine::Type<WeaponStand>& type);

    void OnTriggerEnter(engine::Ref<engine::Collider> other);

    int WeaponId = 0;
};

/// A weapon that floats and turns above the map.
class WeaponOnTheMapScript : public engine::Component {
public:
    static void Describe(engine::Type<WeaponOnTheMapScript>& type);

    void Update() override;

    float flyingHeightAmp = 0.2f;
    float flyingHeightPeriod = 2;      // seconds
    float flyingRotationSpeed = 1.5f;  // radians per second
    float height = 0.5f;
};

}  // namespace velk
