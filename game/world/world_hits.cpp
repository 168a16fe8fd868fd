/*
 * Plays the sound and sparks of hits on the world. The bullet paths pick their effect by the
 * material that was hit, out of the table in Velk::ASS4, and fall back to a default; the blade
 * path picks by surface kind from Velk::ASS3. PlaceSparks puts every chosen prefab into the scene
 * through the object pool.
 */
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "game/backend/asset_holders.h"
#include "game/core/velk.h"
#include "game/core/velk_quality.h"
#include "game/net/object_pools.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr float kImpactPitch = 0.9f, kImpactPitchSpread = 0.15f;
constexpr float kSparksLife = 2;  // seconds before a copy goes back to the pool

// Accepts an empty prefab and does nothing, so callers may pass on whatever their lookup gave.
void PlaceSparks(const engine::Ref<engine::Object>& sparks, engine::Vec3 position, engine::Vec3 normal) {
    if (!sparks) return;
    auto copy = CachedObject::Instantiate(sparks, position, engine::LookRotation(normal));
    if (copy) CachedObject::Destroy(copy, kSparksLife);
}

}  // namespace

void WorldHolderScript::PlayWorldHit(engine::Vec3 position, SoundHitType sht, const engine::PhysicsMaterial* material) {
    if (sht != SoundHitType::bullet || VelkQuality::cachedLevel < 1 || !Velk::ASS4) return;
    const AssetBundle4& sounds = *Velk::ASS4.get();
    int index = sounds.FindSoundIndex(material);
    std::shared_ptr<engine::AudioClip> clip;
    if (index >= 0) clip = sounds.footStepMaterials[static_cast<std::size_t>(index)].bulletImpactSound;
    // Reached for an unlisted material (a negative index) and for a listed one that has no impact
    // sound.
    if (!clip) clip = sounds.defaultBulletImpactSounds;
    // Varies the pitch between 0.9 and 1.05, so repeated shots do not sound alike.
    float pitch = kImpactPitch + engine::Rng().Range(0.0f, kImpactPitchSpread);
    Velk::PlayClipAtPointOnce(clip, position, 1, pitch, -1);
}

void WorldHolderScript::PlayWorldSparks(engine::Vec3 position, engine::Vec3 normal, SoundHitType,
                                        engine::Ref<engine::Object> hit) {
    auto sparks = GetSpawrksPrefab(hit);
    if (VelkQuality::cachedLevel > 0) PlaceSparks(sparks, position, normal);
}

void WorldHolderScript::PlayWorldSparks(engine::Vec3 position, engine::Vec3 normal, SoundMaterialType smt) {
    if (smt == SoundMaterialType::body || !Velk::ASS3) return;
    // Wood, stone, glass and water all take the ground's knife sparks.
    PlaceSparks(smt == SoundMaterialType::metal ? Velk::ASS3->sparksMetal : Velk::ASS3->sparksGroundKnife, position,
                normal);
}

engine::Ref<engine::Object> WorldHolderScript::GetSpawrksPrefab(const engine::Ref<engine::Object>& hit) const {
    auto collider = hit ? hit->Get<engine::Collider>() : nullptr;
    if (collider && collider->material() && Velk::ASS4) {
        for (const FootStepMaterials& entry : Velk::ASS4->footStepMaterials)
            if (entry.material && entry.material->name == collider->material()->name && entry.bulletSparks)
                return entry.bulletSparks;
    }
    return Velk::ASS3 ? Velk::ASS3->sparksGroundBullet : nullptr;
}

}  // namespace velk
