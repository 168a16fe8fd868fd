#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/world/map_item.h"

/// What gives an item its effect when a player uses it: placing a networked object in front of him or on the wall
/// he looks at, refilling his ammunition, health or armour, or throwing a grenade. Also the helpers that spawned
/// objects carry: a delayed spawner, an ammunition refill and a freezing blast.
namespace engine {
class AudioClip;
}

namespace velk {

class PlayerScript;

class MagicItem : public engine::Component {
public:
    static void Describe(engine::Type<MagicItem>& type);

    virtual bool canUse(engine::Ref<PlayerScript> player);
    /// The object it placed, or null.
    virtual engine::Ref<engine::Object> Use(engine::Ref<PlayerScript> player);

    std::string resourceName;  // the network template it places
    ItemPlaceType placeType = ItemPlaceType::justUse;

    std::shared_ptr<engine::AudioClip> sound;  // played where the item is used

protected:
    /// On the wall in reach of the player's view, with its normal; none without one.
    std::optional<engine::RaycastHit> WallInReach(PlayerScript& player) const;
    engine::Ref<engine::Object> Place(PlayerScript& player, const std::string& name, engine::Vec3 at,
                                      engine::Quat rotation);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip) const;
};

/// The placed object's own say on whether it may be placed.
class IMagicThis {
public:
    virtual ~IMagicThis() = default;
    virtual bool canUse(PlayerScript& player) = 0;
};

/// Places the item's own template, which may refuse.
class MagicThis : public MagicItem {
public:
    static void Describe(engine::Type<MagicThis>& type);
    bool canUse(engine::Ref<PlayerScript> player) override;
    engine::Ref<engine::Object> Use(engine::Ref<PlayerScript> player) override;
};

class MagicAmmo : public MagicItem {
public:
    static void Describe(engine::Type<MagicAmmo>& type);
    engine::Ref<engine::Object> Use(engine::Ref<PlayerScript> player) override;
    int amount = 0;
    BulletGroup bulletGroup = BulletGroup::Ammo;
};

class MagicAmmoKit : public MagicItem {
public:
    static void Describe(engine::Type<MagicAmmoKit>& type);
    engine::Ref<engine::Object> Use(engine::Ref<PlayerScript> player) override;
    std::vector<BulletGroup> bulletGroup;
};

class MagicHealth : public MagicItem {
public:
    static void Describe(engine::Type<MagicHealth>& type);
    engine::Ref<engine::Object> Use(engine::Ref<PlayerScript> player) override;
    int amount = 0;
};

class MagicArmor : public MagicItem {
public:
    static void Describe(engine::Type<MagicArmor>& type);
    engine::Ref<engine::Object> Use(engine::Ref<PlayerScript> player) override;
    int amount = 0;
};

/// Throws a networked grenade with the damage of its item.
class MagicGrenade : public engine::Component {
public:
    static void Describe(engine::Type<MagicGrenade>& type);
    void Prepare(int itemId);
    engine::Ref<engine::Object> Use(engine::Ref<PlayerScript> player);

    std::string grenadeGO;  // the network template of the grenade
    float damage = 260;
    WeaponType damageType = WeaponType::Grenade;

private:
    int _itemId = -1;
};

/// Spawns a networked object for the local player on its first frame, then goes.
class MagicNetworkInst : public engine::Component {
public:
    static void Describe(engine::Type<MagicNetworkInst>& type);
    void Start() override;
    void SetParametersPos(engine::Vec3 value) { pos = value; }
    void SetParametersPoint(engine::Vec3 value) { shotPoint = value; }
    void SetParameters(int value) { playerId = value; }

    int playerId = -1;
    std::string resourceName;
    engine::Vec3 pos, shotPoint;
};

/// Refills the local player's reserve on its first frame.
class MagicBullets : public engine::Component {
public:
    static void Describe(engine::Type<MagicBullets>& type);
    void Start() override;
    void SetParameters(int value) { playerId = value; }

    int playerId = -1;
    std::vector<int> bulletsToRestore{0, 0, 0, 0};
};

/// Freezes everything near it but its thrower.
class MagicFreezeScript : public engine::Component {
public:
    static void Describe(engine::Type<MagicFreezeScript>& type);
    void Start() override;
    void SetDamageParam(std::shared_ptr<DamageMessage> dm);

    float explosionRadius = 2;
    float freezeTime = 3;  // seconds

private:
    int _killer = -1;
    int _team = -1;
};

}  // namespace velk
