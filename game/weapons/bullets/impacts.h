#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/scene/type.h"

namespace engine {
class AudioClip;
class Collider;
}  // namespace engine

/// What a surface does when it is stepped on or hit: per physics material, the sparks and the sound of a bullet's
/// impact and the footstep sounds. One content file, `weapons/impacts`, holds the whole table.
namespace velk {

struct FootStepMaterials {
    static void Describe(engine::Type<FootStepMaterials>& type);

    std::string material;  // the physics material's name; empty for surfaces without one
    engine::Ref<engine::Object> bulletSparks;
    std::vector<std::shared_ptr<engine::AudioClip>> footStep;
    std::shared_ptr<engine::AudioClip> bulletImpactSound;
};

struct ImpactTable {
    static void Describe(engine::Type<ImpactTable>& type);
    /// The table of the content, or null, logged, without one.
    static std::shared_ptr<ImpactTable> Get();

    /// The row of the collider's physics material, else the first row; null for an empty table.
    const FootStepMaterials* Find(const engine::Collider* collider) const;
    /// The impact sound at the point, once a frame at most, however many pellets hit.
    void PlayHit(const engine::Collider* collider, engine::Vec3 point);
    /// The surface's sparks, or the metal ones, turned to face along the normal.
    void PlaySparks(const engine::Collider* collider, engine::Vec3 point, engine::Vec3 normal, bool metal);
    /// Blood where a pawn was hit.
    void PlayBlood(engine::Vec3 point, engine::Vec3 normal);

    std::vector<FootStepMaterials> materials;
    engine::Ref<engine::Object> metalSparks;
    engine::Ref<engine::Object> blood;
    engine::Ref<engine::Object> hole;  // the decal a bullet leaves on a block
    float effectLife = 2;              // seconds before the pool takes an effect back

private:
    int lastSoundFrame = -1;
};

}  // namespace velk
