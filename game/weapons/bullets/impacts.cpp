/*
 * Answers a bullet's impact with sound, sparks, blood and holes drawn from a single content table.
 * Sound and sparks first look up the surface's row by its physics material, then play what that
 * row names; blood and metal sparks come straight from the table. Visible effects are pooled
 * copies, while a sound gets a short-lived object of its own. The table also remembers the frame
 * of its last sound, which the callers share.
 */
#include "game/weapons/bullets/impacts.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "game/net/object_pools.h"
#include "game/weapons/bullets/bullet_traces.h"

namespace velk {
namespace {

constexpr float kDecalLift = 0.01f;  // units off the surface, so the hole is not cut by it

// Turns the effect's forward axis onto the normal. An unset effect spawns nothing, so the table
// may leave a slot empty.
void Spawn(const engine::Ref<engine::Object>& effect, engine::Vec3 point, engine::Vec3 normal, float life) {
    if (!effect) return;
    engine::Quat facing = engine::FromToRotation(engine::kForward, normal);
    if (auto copy = CachedObject::Instantiate(effect, point + normal * kDecalLift, facing)) {
        copy->SetActive(true);
        // A decal hands itself back.
        if (!copy->Get<BulletHoleDecal>()) CachedObject::Destroy(copy, life);
    }
}

}  // namespace

void FootStepMaterials::Describe(engine::Type<FootStepMaterials>& type) {
    type.Field("material", &FootStepMaterials::material)
        .Field("bulletSparks", &FootStepMaterials::bulletSparks)
        .Field("footStep", &FootStepMaterials::footStep)
        .Field("bulletImpactSound", &FootStepMaterials::bulletImpactSound);
}

void ImpactTable::Describe(engine::Type<ImpactTable>& type) {
    type.Field("materials", &ImpactTable::materials)
        .Field("metalSparks", &ImpactTable::metalSparks)
        .Field("blood", &ImpactTable::blood)
        .Field("hole", &ImpactTable::hole)
        .Field("effectLife", &ImpactTable::effectLife);
}

std::shared_ptr<ImpactTable> ImpactTable::Get() { return engine::LoadAsset<ImpactTable>("weapons/impacts"); }

const FootStepMaterials* ImpactTable::Find(const engine::Collider* collider) const {
    if (materials.empty()) return nullptr;
    if (collider && collider->material()) {
        // Names must match exactly and the first match wins, so a second row for the same material
        // is never reached.
        for (const auto& row : materials) {
            if (row.material == collider->material()->name) return &row;
        }
    }
    return &materials.front();
}

void ImpactTable::PlayHit(const engine::Collider* collider, engine::Vec3 point) {
    const FootStepMaterials* row = Find(collider);
    // The frame is claimed after these checks, so a hit on a surface without a sound does not
    // silence another one in the same frame.
    if (!row || !row->bulletImpactSound || lastSoundFrame == engine::Time::frame()) return;
    lastSoundFrame = engine::Time::frame();
    engine::Ref<engine::Object> holder = engine::Object::Create("impact");
    holder->SetPosition(point);
    auto source = holder->Add<engine::AudioSource>();
    source->clip = row->bulletImpactSound;
    source->spatialBlend = 1;
    source->Play();
    engine::Destroy(holder, row->bulletImpactSound->length());
}

void ImpactTable::PlaySparks(const engine::Collider* collider, engine::Vec3 point, engine::Vec3 normal, bool metal) {
    const FootStepMaterials* row = Find(collider);
    // A row without sparks of its own shows none; the metal ones stand in just for an empty table.
    Spawn(metal || !row ? metalSparks : row->bulletSparks, point, normal, effectLife);
    // With the default `effectLife` of 2 this is 10 seconds, and it counts only for a hole without
    // a `BulletHoleDecal`.
    if (!metal) Spawn(hole, point, normal, effectLife * 5);
}

void ImpactTable::PlayBlood(engine::Vec3 point, engine::Vec3 normal) { Spawn(blood, point, normal, effectLife); }

}  // namespace velk
