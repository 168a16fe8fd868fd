/*
 * Turns hits into damage numbers, a kick reaction and a fall that undoes itself. The ApplyDamage
 * message is the way in: it takes health and calls Die once none is left, and Die sets dead and
 * books GetUp, which restores health and head. While dead is set, hits still draw blood but change
 * nothing else, so a second fall cannot be booked before the first has ended.
 */
#include "game/ai/targets/kill_dummy.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/weapons/damage_message.h"

namespace velk {
namespace {

constexpr float kTextHeight = 2;  // units above the dummy
constexpr int kTextSize = 22;

}  // namespace

void KillDummy::Describe(engine::Type<KillDummy>& type) {
    type.Base<Pawn>()
        .Field("anim", &KillDummy::anim)
        .Field("_gibs", &KillDummy::_gibs)
        .Field("fatalAngle", &KillDummy::fatalAngle)
        .Field("maxHealth", &KillDummy::maxHealth)
        .Field("head", &KillDummy::head)
        .Field("pointsText", &KillDummy::pointsText)
        .Property("health", [](const KillDummy& self) { return self.health; })
        .Message("ApplyDamage", &KillDummy::ApplyDamage)
        .Message("AE_Up", &KillDummy::AE_Up);
}

void KillDummy::Start() {
    if (!anim) anim = object()->GetInChildren<engine::ClipPlayer>();
    health = maxHealth;
}

int KillDummy::HitDamage(int damage, bool head) {
    // The cast drops the fraction: 25 on the head becomes 37, and 1 stays 1.
    return head ? static_cast<int>(static_cast<float>(damage) * kHeadMul) : damage;
}

void KillDummy::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (!dm) return;
    PlayerBlood(dm->damagePos, dm->damageDir, dm->weaponType);
    if (dead || _gibs) return;
    // With no head object set, every hit counts as a body hit.
    bool headHit = head && dm->tr && dm->tr == head;
    int damage = HitDamage(dm->damage, headHit);
    health -= damage;
    ShowPoints(damage);
    // This comes before the death check, so a fatal kick asks for the sway first and the fall
    // after it.
    if (dm->weaponType == static_cast<int>(WeaponType::Melee)) ReactToKick(*dm);
    if (health > 0) return;
    if (headHit && head) head->SetActive(false);
    Die(headHit);
}

void KillDummy::ShowPoints(int damage) {
    if (!pointsText) return;
    engine::Vec3 at = object()->position() + engine::kUp * kTextHeight;
    engine::Ref<engine::Object> text = engine::Instantiate(pointsText, at, engine::Quat{1, 0, 0, 0});
    if (!text) return;
    engine::Array line{engine::Value("#ffffff"), engine::Value(kTextSize), engine::Value(0.75f), engine::Value(0.5f),
                       engine::Value("+" + std::to_string(damage))};
    text->Send("SetText", engine::Value(std::move(line)));
}

void KillDummy::ReactToKick(const DamageMessage& dm) {
    engine::Vec3 from{dm.damageDir.x, 0, dm.damageDir.z};
    engine::Vec3 facing = object()->forward();
    facing.y = 0;
    // A hit from straight above or below has no level direction left, and an angle to it would
    // mean nothing.
    if (engine::LengthSquared(from) < 1e-6f || engine::LengthSquared(facing) < 1e-6f) return;
    float angle = engine::Angle(from, facing);
    if (angle >= fatalAngle) return;
    engine::Log("kicked angle: {}", angle);
    kicked = true;
    if (anim) anim->Play("dummy_kicked");
}

void KillDummy::AE_Up() { kicked = false; }

void KillDummy::Die(bool) {
    dead = true;
    // The flag is set by now, so isOnGround() answers true until GetUp runs.
    if (anim) anim->Play("dummy_fall");
    CallLater(kGetUpAfter, [this] { GetUp(); }, "get up");
}

void KillDummy::GetUp() {
    dead = false;
    health = maxHealth;
    if (head) head->SetActive(true);
    if (anim) anim->Play("dummy_up");
}

}  // namespace velk
