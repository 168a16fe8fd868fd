/*
 * Answers damage to a body that is already dead. A bloodType other than 0 only gives sparks and
 * never bursts.
 */
#include "game/player/dead_pawn.h"

#include "game/core/velk.h"
#include "game/weapons/damage_message.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr int kGibsDamage = 101;

}  // namespace

void DeadPawn::Describe(engine::Type<DeadPawn>& type) {
    type.Base<Pawn>()
        .Field("bloodGibs", &DeadPawn::bloodGibs)
        .Field("fatalAngle", &DeadPawn::fatalAngle)
        .Message("ApplyDamage", &DeadPawn::ApplyDamage);
}

void DeadPawn::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (_gibs || !dm) return;
    if (bloodType != 0) {
        if (Velk::WHS) Velk::WHS->PlayWorldSparks(dm->damagePos, dm->damageDir, SoundHitType::bullet, dm->tr);
        return;
    }
    PlayerBlood(dm->damagePos, dm->damageDir, dm->weaponType);
    // The limit itself counts: 101 bursts the corpse, 100 only bleeds. Without a gibs template it
    // stays whole.
    if (dm->damage < kGibsDamage || !bloodGibs) return;
    engine::Instantiate(bloodGibs, object()->position(), engine::Quat{1, 0, 0, 0});
    engine::Destroy(object());
    // Damage that still arrives after the burst is ignored, so gibs appear once.
    _gibs = true;
}

}  // namespace velk
