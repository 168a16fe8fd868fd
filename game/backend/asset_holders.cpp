/*
 * Publishes the assets of three bundles to the rest of the game and describes their fields for
 * loading. Each holder takes its slot in Wake and releases it in Destroy, so readers of
 * Velk::ASS2, ASS3 and ASS4 must expect an empty slot outside that time. Two do more as they wake:
 * AssetsScript2 copies most of its pictures into the resource manager, and AssetsScript3 loads the
 * vehicle templates.
 */
#include "game/backend/asset_holders.h"

#include "engine/assets/templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/backend/resource_manager.h"
#include "game/core/velk.h"

namespace velk {

void FootStepMaterials::Describe(engine::Type<FootStepMaterials>& type) {
    type.Field("material", &FootStepMaterials::material)
        .Field("bulletSparks", &FootStepMaterials::bulletSparks)
        .Field("footStep", &FootStepMaterials::footStep)
        .Field("bulletImpactSound", &FootStepMaterials::bulletImpactSound);
}

void AssetBundle4::Describe(engine::Type<AssetBundle4>& type) {
    type.Base<engine::Component>()
        .Field("defaultBulletImpactSounds", &AssetBundle4::defaultBulletImpactSounds)
        .Field("soundPrefab", &AssetBundle4::soundPrefab)
        .Field("soundPrefab2D", &AssetBundle4::soundPrefab2D)
        .Field("footStepMaterials", &AssetBundle4::footStepMaterials)
        .Field("AimSounds", &AssetBundle4::AimSounds)
        .Field("footStep", &AssetBundle4::footStep)
        .Field("painSounds", &AssetBundle4::painSounds)
        .Field("damageSound", &AssetBundle4::damageSound)
        .Field("killSound", &AssetBundle4::killSound)
        .Field("killHeadshotSound", &AssetBundle4::killHeadshotSound)
        .Field("endBattle", &AssetBundle4::endBattle)
        .Field("gunleaderswich", &AssetBundle4::gunleaderswich)
        .Field("playergetknife", &AssetBundle4::playergetknife);
}

void AssetBundle4::Wake() { Velk::ASS4.Take(this); }

void AssetBundle4::Destroy() { Velk::ASS4.Release(this); }

// A plain search from the front, so when two entries match, the earlier one wins. Callers must
// test for -1 before they use the result as an index into footStepMaterials.
int AssetBundle4::FindSoundIndex(const engine::PhysicsMaterial* material) const {
    if (!material) return -1;
    for (std::size_t i = 0; i < footStepMaterials.size(); ++i) {
        const auto& entry = footStepMaterials[i].material;
        // The name is compared as well because the same material may be present as two separate
        // objects. Entries without a material are passed over.
        if (entry && (entry.get() == material || entry->name == material->name)) return static_cast<int>(i);
    }
    return -1;
}

void AssetsScript2::Describe(engine::Type<AssetsScript2>& type) {
    type.Base<engine::Component>()
        .Field("specItemsInvTex", &AssetsScript2::specItemsInvTex)
        .Field("ligaTex", &AssetsScript2::ligaTex)
        .Field("bonusTex", &AssetsScript2::bonusTex)
        .Field("moneyIcon", &AssetsScript2::moneyIcon)
        .Field("modeIcon", &AssetsScript2::modeIcon)
        .Field("collectionIcon", &AssetsScript2::collectionIcon)
        .Field("bpCollectionIcon", &AssetsScript2::bpCollectionIcon)
        .Field("frags", &AssetsScript2::frags)
        .Field("kills", &AssetsScript2::kills)
        .Field("mission", &AssetsScript2::mission)
        .Field("silverCoinIcon", &AssetsScript2::silverCoinIcon)
        .Field("goldCoinIcon", &AssetsScript2::goldCoinIcon)
        .Field("bpIcon", &AssetsScript2::bpIcon);
}

void AssetsScript2::Wake() {
    Velk::ASS2.Take(this);
    ResourceManager& rm = Velk::RM;
    // These are copies of shared pointers, so the textures live on in the resource manager after
    // this holder is destroyed. modeIcon, collectionIcon and bpCollectionIcon are not copied; they
    // are found only on the holder.
    rm.specItemsInvTex = specItemsInvTex;
    rm.ligaTex = ligaTex;
    rm.bonusTex = bonusTex;
    rm.frags = frags;
    rm.kills = kills;
    rm.mission = mission;
    rm.moneyIcon = moneyIcon;
    rm.silverCoinIcon = silverCoinIcon;
    rm.goldCoinIcon = goldCoinIcon;
    rm.bpIcon = bpIcon;
    // The pictures are drawn scaled, in the menus and the HUD alike.
    for (auto* list : {&rm.specItemsInvTex, &rm.ligaTex, &rm.bonusTex, &rm.moneyIcon}) {
        for (const auto& texture : *list) {
            if (texture) texture->filter = engine::Texture::Filter::Linear;
        }
    }
    for (const auto& texture : {frags, kills, mission, silverCoinIcon, goldCoinIcon, bpIcon}) {
        if (texture) texture->filter = engine::Texture::Filter::Linear;
    }
    // Set last, when all the pictures above are in place, so whoever sees the flag can use them.
    rm.minASS2 = true;
    object()->KeepAcrossScenes();
}

void AssetsScript2::Destroy() { Velk::ASS2.Release(this); }

void AssetsScript3::Describe(engine::Type<AssetsScript3>& type) {
    // Needed() applies to the field named just before it, so a new field must not be put between
    // the two. Fields without it, such as bloodGibs, may be empty, and their users have to check.
    type.Base<engine::Component>()
        .Field("sparksGroundBullet", &AssetsScript3::sparksGroundBullet)
        .Field("sparksMetal", &AssetsScript3::sparksMetal)
        .Field("sparksGroundKnife", &AssetsScript3::sparksGroundKnife)
        .Field("lowMaterial", &AssetsScript3::lowMaterial)
        .Needed()
        .Field("leadMat", &AssetsScript3::leadMat)
        .Field("doubleJumpPulseEffect", &AssetsScript3::doubleJumpPulseEffect)
        .Field("bloodGibs", &AssetsScript3::bloodGibs)
        .Field("flagCapturedEffect", &AssetsScript3::flagCapturedEffect)
        .Needed()
        .Field("specItemsGO", &AssetsScript3::specItemsGO)
        .Field("transportPrefabs", &AssetsScript3::transportPrefabs)
        .Field("healfRespItem", &AssetsScript3::healfRespItem)
        .Needed()
        .Field("AmmoRespItem", &AssetsScript3::AmmoRespItem)
        .Needed();
}

void AssetsScript3::Wake() {
    Velk::ASS3.Take(this);
    // Read before the battle, as its weapons are, so that the first vehicle to come costs no more than a frame.
    for (const std::string& vehicle : transportPrefabs) engine::LoadTemplate(vehicle);
}

void AssetsScript3::Destroy() { Velk::ASS3.Release(this); }

}  // namespace velk
