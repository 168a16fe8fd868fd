#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class AudioClip;
class Material;
struct PhysicsMaterial;
class Texture;
}  // namespace engine

/// The holders of downloaded assets that the game reads through the locator: the menu's icons in `Velk::ASS2`, the
/// sounds in `Velk::ASS4` and the battle's effects and materials in `Velk::ASS3`. Each is the main object of its
/// bundle, takes its slot when it wakes and gives it back when destroyed.
namespace velk {

/// The footstep and impact effects of one physics material.
struct FootStepMaterials {
    static void Describe(engine::Type<FootStepMaterials>& type);

    std::shared_ptr<engine::PhysicsMaterial> material;
    engine::Ref<engine::Object> bulletSparks;  // may be none
    std::vector<std::shared_ptr<engine::AudioClip>> footStep;
    std::shared_ptr<engine::AudioClip> bulletImpactSound;  // may be none
};

class AssetBundle4 : public engine::Component {
public:
    static void Describe(engine::Type<AssetBundle4>& type);

    void Wake() override;
    void Destroy() override;

    /// The entry of that material, or of one of the same name; -1 for none or no material.
    int FindSoundIndex(const engine::PhysicsMaterial* material) const;

    std::shared_ptr<engine::AudioClip> defaultBulletImpactSounds;
    /// The pooled one-shot sound objects: one that plays a clip at a point, and a flat one.
    engine::Ref<engine::Object> soundPrefab, soundPrefab2D;
    std::vector<FootStepMaterials> footStepMaterials;
    /// Entry 0 sounds as a weapon is raised to the eye, entry 1 as it comes down.
    std::vector<std::shared_ptr<engine::AudioClip>> AimSounds;
    /// The footsteps on a floor whose material has none of its own.
    std::vector<std::shared_ptr<engine::AudioClip>> footStep;
    /// The own pawn's cry when hurt (the first is used), the hit marker's tick and the kill confirmations.
    std::vector<std::shared_ptr<engine::AudioClip>> painSounds;
    std::shared_ptr<engine::AudioClip> damageSound, killSound, killHeadshotSound;
    std::shared_ptr<engine::AudioClip> endBattle;  // under the result banner
    /// A new leader of the gun game, and the warnings of a player at the knife or of a running-out clock.
    std::shared_ptr<engine::AudioClip> gunleaderswich, playergetknife;
};

/// The menu bundle's pictures. Waking, it hands them to the resource loaders, which keep them after it is gone.
class AssetsScript2 : public engine::Component {
public:
    static void Describe(engine::Type<AssetsScript2>& type);

    void Wake() override;
    void Destroy() override;

    std::vector<std::shared_ptr<engine::Texture>> specItemsInvTex, ligaTex, bonusTex, moneyIcon, modeIcon,
        collectionIcon, bpCollectionIcon;
    std::shared_ptr<engine::Texture> frags, kills, mission, silverCoinIcon, goldCoinIcon, bpIcon;
};

class AssetsScript3 : public engine::Component {
public:
    static void Describe(engine::Type<AssetsScript3>& type);

    void Wake() override;
    void Destroy() override;

    engine::Ref<engine::Object> sparksGroundBullet, sparksMetal, sparksGroundKnife;
    /// The cheap material whose shader the lowest quality level draws with.
    std::shared_ptr<engine::Material> lowMaterial;
    /// What the leader of a gun game wears, so that everyone sees whom to hunt.
    std::shared_ptr<engine::Material> leadMat;
    /// Where a pawn jumps a second time in the air.
    engine::Ref<engine::Object> doubleJumpPulseEffect;
    /// A body that bursts into pieces; may be none.
    engine::Ref<engine::Object> bloodGibs;
    /// What a special item places, by special item number; none for one that places nothing.
    std::vector<engine::Ref<engine::Object>> specItemsGO;
    /// Over the base of a team whose carrier brought the enemy flag home.
    engine::Ref<engine::Object> flagCapturedEffect;
    /// The network templates of the vehicles, by the kind that a vehicle spawn point names.
    std::vector<std::string> transportPrefabs;
    /// What a survival loot point shows for a health pack and for an ammunition box.
    engine::Ref<engine::Object> healfRespItem, AmmoRespItem;
};

}  // namespace velk
