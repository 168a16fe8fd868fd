/*
 * Turns a trigger's contact messages into timed damage on the player's root object. A message
 * passes the tag test and then the zone's timer before a fresh record is sent.
 */
#include "game/weapons/damage_if_collision.h"

#include <memory>

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "game/weapons/damage_message.h"

namespace velk {

void DamageIfCollision::Describe(engine::Type<DamageIfCollision>& type) {
    type.Base<engine::Component>()
        .Field("damagePerSec", &DamageIfCollision::damagePerSec)
        .Field("damageDeltaTime", &DamageIfCollision::damageDeltaTime)
        .Message("OnTriggerStay", &DamageIfCollision::OnTriggerStay);
}

void DamageIfCollision::OnTriggerStay(engine::Ref<engine::Collider> other) {
    if (!other) return;
    engine::Ref<engine::Object> victim = other->object()->root();
    if (victim->tag() != "Player") return;
    float now = engine::Time::now();
    // After a long pause the first contact hurts at once, since the interval has already run out.
    if (now - lastDamageTime < damageDeltaTime) return;
    auto record = std::make_shared<DamageMessage>();
    // Truncated per hit: 12 every 0.25 s with the defaults, which is 48 a second, not 50.
    record->damage = static_cast<std::int16_t>(damageDeltaTime * damagePerSec);
    // Both fields are set because their default of 0 would read as a real online id and a real
    // weapon id.
    record->id_killer = -1;
    record->SetWeaponType(WeaponType::Generic);
    // The timer restarts even when nobody takes the damage, which also limits this error to one
    // per interval.
    if (!victim->Send("ApplyDamage", record)) engine::LogError("{}: nothing takes the zone's damage", victim->name());
    lastDamageTime = now;
}

}  // namespace velk
