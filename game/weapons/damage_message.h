#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/scene/type.h"

/// The record that every hit travels as: the source that decides a hit fills one and sends it with "ApplyDamage" to
/// the object it hit. It lives only for the call chain of that hit, on the client that controls the source.
namespace velk {

/// Kinds of damage that come from no weapon row. Only negative values exist: a `weaponType` of 0 or more is a weapon
/// id. There is no -7.
enum class WeaponType : std::int16_t {
    Generic = -1,  // falls out of the world, damage and kill zones
    Melee = -2,    // a monster's blow
    Grenade = -3,  // blasts
    Bot = -4,      // a kill by a monster, in the kill feed
    LandMine = -5,
    Molotov = -6,
    Fire = -8,
    Ignition = -9,  // sets the victim burning
    Gravity = -10,  // landing too hard
    AutoCanon = -11,
};

struct DamageMessage {
    static void Describe(engine::Type<DamageMessage>& type);

    /// The same damage, killer, weapon type, team and (unless told otherwise) attacker, without a hit point,
    /// direction, collider or distance: a blast clones its template record and fills those per victim.
    std::shared_ptr<DamageMessage> Clone(bool withAttacker = true) const;
    void SetWeaponType(WeaponType kind) { weaponType = static_cast<std::int16_t>(kind); }

    engine::Ref<engine::Object> attacker;  // the pawn that caused it; none for the world's own damage
    std::int16_t damage = 0;               // hit points before armour and head shots
    int id_killer = 0;                     // online id to credit; negative for a monster, -1 nobody
    std::int16_t weaponType = 0;           // a weapon id, or a negative WeaponType
    int team = -1;                         // of the attacker; -1 none
    engine::Vec3 damagePos;                // the point hit; zero stands for none
    engine::Vec3 damageDir;                // unit vector from the hit point back to the source
    engine::Ref<engine::Object> tr;        // the collider's object that was hit; a bone for a pawn
    float dist = 0;                        // from the source to the hit point
};

}  // namespace velk
