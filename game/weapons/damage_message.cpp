/*
 * Lists the damage record's fields for the engine and copies the part of a record that stays the
 * same from victim to victim.
 */
#include "game/weapons/damage_message.h"

namespace velk {

void DamageMessage::Describe(engine::Type<DamageMessage>& type) {
    type.Field("attacker", &DamageMessage::attacker)
        .Field("damage", &DamageMessage::damage)
        .Field("id_killer", &DamageMessage::id_killer)
        .Field("weaponType", &DamageMessage::weaponType)
        .Field("team", &DamageMessage::team)
        .Field("damagePos", &DamageMessage::damagePos)
        .Field("damageDir", &DamageMessage::damageDir)
        .Field("tr", &DamageMessage::tr)
        .Field("dist", &DamageMessage::dist);
}

// Fields are copied one by one, so a new field that should survive cloning must be added here; the
// rest start from their defaults.
std::shared_ptr<DamageMessage> DamageMessage::Clone(bool withAttacker) const {
    auto copy = std::make_shared<DamageMessage>();
    if (withAttacker) copy->attacker = attacker;
    copy->damage = damage;
    copy->id_killer = id_killer;
    copy->weaponType = weaponType;
    copy->team = team;
    return copy;
}

}  // namespace velk
