/*
 * Names the fields, messages and property through which the engine reaches the weapon components,
 * and holds the few steps they need at start-up. WeaponCameraFollow begins in its unscoped state,
 * and WeaponScript finds its audio source on waking. The weapon's fixed data is not stored in the
 * component: row() fetches it from the inventory's table by weaponId whenever it is needed, and
 * the preparation code builds the live values from it.
 */
#include "game/weapons/weapon_script.h"

#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/light.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {

void WeaponConfig::Describe(engine::Type<WeaponConfig>& type) {
    using C = WeaponConfig;
    // As in the other lists here, each string is the outward name of a field; a member may be
    // renamed freely as long as its string stays.
    type.Field("muzzleTime", &C::muzzleTime)
        .Field("aimOffsetTime", &C::aimOffsetTime)
        .Field("swayAimAmount", &C::swayAimAmount)
        .Field("swayAmount", &C::swayAmount)
        .Field("maxSwayAmount", &C::maxSwayAmount)
        .Field("swaySmoothValue", &C::swaySmoothValue)
        .Field("swaySniperAimSmoothValue", &C::swaySniperAimSmoothValue)
        .Field("maxSwaySniperAimAmount", &C::maxSwaySniperAimAmount)
        .Field("playerShellImpulse", &C::playerShellImpulse)
        .Field("shellImpulse", &C::shellImpulse);
}

void UpgradeIndexItem::Describe(engine::Type<UpgradeIndexItem>& type) {
    // The index is declared once here, and the two item types below receive it through their Base
    // link.
    type.Base<engine::Component>().Field("index", &UpgradeIndexItem::index);
}

void AimIndexItem::Describe(engine::Type<AimIndexItem>& type) {
    // Without the Base link, index would be missing from this type's description and only offset
    // would remain.
    type.Base<UpgradeIndexItem>().Field("offset", &AimIndexItem::offset);
}

void TransformIndexItem::Describe(engine::Type<TransformIndexItem>& type) {
    type.Base<UpgradeIndexItem>().Field("TransformPoint", &TransformIndexItem::TransformPoint);
}

void WeaponCameraFollow::Describe(engine::Type<WeaponCameraFollow>& type) {
    using F = WeaponCameraFollow;
    type.Base<engine::Component>()
        .Field("Camera", &F::Camera)
        .Field("defaultSight", &F::defaultSight)
        .Field("sniperLens", &F::sniperLens)
        .Field("sniperScope", &F::sniperScope)
        .Field("rails", &F::rails)
        .Field("bulletForHide", &F::bulletForHide)
        .Field("smoke", &F::smoke)
        .Field("smokeSilencer", &F::smokeSilencer)
        .Field("scopeTx", &F::scopeTx)
        .Field("_scopeExcessItems", &F::_scopeExcessItems)
        .Field("Skin", &F::Skin);
}

// Sets both groups explicitly, so the view starts unscoped whatever active state the template's
// objects were saved with.
void WeaponCameraFollow::Start() {
    scopeTxSetActive(false);
    SwitchScopeExcessItemsVisibility(false);
}

// Changes only the scope's own objects; a caller that enters or leaves the scope must also call
// SwitchScopeExcessItemsVisibility, as neither calls the other.
void WeaponCameraFollow::scopeTxSetActive(bool active) {
    for (const auto& item : scopeTx) {
        // An entry may be empty, so each one is tested before use.
        if (item) item->SetActive(active);
    }
}

void WeaponCameraFollow::SwitchScopeExcessItemsVisibility(bool isScope) {
    for (const auto& item : _scopeExcessItems) {
        // The flag is inverted because these objects are in the way while scoped: true hides them,
        // and false, as passed by Start, shows them.
        if (item) item->SetActive(!isScope);
    }
}

void WeaponScript::Describe(engine::Type<WeaponScript>& type) {
    using W = WeaponScript;
    // Besides settings, the list holds running state: weaponId is overwritten by the first
    // Prepare, and clips and bullets by each refill. Messages are reached by their string, so a
    // handler can be in use without any direct call to it.
    type.Base<engine::Component>()
        .Field("bulletGo", &W::bulletGo)
        .Field("firstPersonGOPrefab", &W::firstPersonGOPrefab)
        .Field("thirdPersonGO", &W::thirdPersonGO)
        .Field("colliderDrop", &W::colliderDrop)
        .Field("shellGO", &W::shellGO)
        .Field("shopGoPrefab", &W::shopGoPrefab)
        .Field("shot", &W::shot)
        .Field("shotstil", &W::shotstil)
        .Field("reload", &W::reload)
        .Field("reloadShort", &W::reloadShort)
        .Field("reloadOpen", &W::reloadOpen)
        .Field("reloadClose", &W::reloadClose)
        .Field("empty", &W::empty)
        .Field("reloadAudioSource", &W::reloadAudioSource)
        .Field("_audioAimSource", &W::_audioAimSource)
        .Field("muzzleFlash", &W::muzzleFlash)
        .Field("delaySound", &W::delaySound)
        .Field("delayBullet", &W::delayBullet)
        .Field("isLoopSound", &W::isLoopSound)
        .Field("HideBulletBeforeShoot", &W::HideBulletBeforeShoot)
        .Field("weaponConfig", &W::weaponConfig)
        .Field("TimeToChangeMesh", &W::TimeToChangeMesh)
        .Field("ScopeSpeed", &W::ScopeSpeed)
        .Field("idleAnim", &W::idleAnim)
        .Field("pickupAnim", &W::pickupAnim)
        .Field("holsterAnim", &W::holsterAnim)
        .Field("reloadOpenAnim", &W::reloadOpenAnim)
        .Field("reloadCloseAnim", &W::reloadCloseAnim)
        .Field("reloadAnim", &W::reloadAnim)
        .Field("reloadShortAnim", &W::reloadShortAnim)
        .Field("fireAnim", &W::fireAnim)
        .Field("aimUpAnim", &W::aimUpAnim)
        .Field("aimDownAnim", &W::aimDownAnim)
        .Field("aimFireAnim", &W::aimFireAnim)
        .Field("demoAnim", &W::demoAnim)
        .Field("runAnim", &W::runAnim)
        .Field("runOutAnim", &W::runOutAnim)
        .Field("grenadeAnim", &W::grenadeAnim)
        .Field("weaponId", &W::weaponId)
        .Field("isLocal", &W::isLocal)
        .Field("clips", &W::clips)
        .Field("bullets", &W::bullets)
        .Field("aimed", &W::aimed)
        .Message("PlayerDeadByMe", &W::PlayerDeadByMe)
        .Message("SetAudioLoopFalse", &W::SetAudioLoopFalse)
        .Property("currentWeaponSkin", &W::currentWeaponSkin);
}

// The search may find no source, which is why Prepare tests _audio before stopping it.
void WeaponScript::Wake() { _audio = object()->GetInChildren<engine::AudioSource>(engine::Search::All); }

// Looked up on every call instead of being cached, so a changed weaponId takes effect at once. The
// result is a plain pointer into the inventory's table, which keeps ownership, and callers must
// expect null.
const WeaponParamsObj* WeaponScript::row() const {
    // A negative id is turned away before the cast below, which would turn it into a huge unsigned
    // index.
    if (!Velk::IS || weaponId < 0) return nullptr;
    const auto& rows = Velk::IS->weaponParams;
    // The id is the position in the table: with 50 rows, 49 is the last valid id and 50 gives
    // null. A slot within range can still be empty and then also gives null.
    if (static_cast<std::size_t>(weaponId) >= rows.size()) return nullptr;
    return rows[static_cast<std::size_t>(weaponId)].get();
}

// Hands back the very clip it was given, so a null clip stays null and no new sound is loaded.
std::shared_ptr<engine::AudioClip> WeaponScript::GetAudioClipOverride(
    const std::shared_ptr<engine::AudioClip>& clip) const {
    // Skins here carry no sounds of their own.
    return clip;
}

}  // namespace velk
