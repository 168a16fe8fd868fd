/*
 * Turns a weapon row and a setup of modification ids into the live numbers of a held weapon.
 * Prepare copies the base values from the row, finds or loads the setup, then has
 * ApplyModifications walk its slots and pass every upgrade record to ApplyUpgrade. Upgrades change
 * the current values in place, so the base values must be written afresh before each walk.
 * Ammunition is filled last, once the final magazine size is known.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {
namespace {

constexpr int kStatSlot = static_cast<int>(WeaponUpgradeGroup::Stat);
constexpr int kStattrackCounter = 48;  // the kill-counter modification that a stattrack skin brings

std::int16_t ToDamage(float value) {
    // Clamping comes before the cast because converting a float outside the target's range is
    // undefined. 49.5 becomes 49, and 40000 becomes 32767.
    float clamped = std::clamp(std::trunc(value), float{std::numeric_limits<std::int16_t>::min()},
                               float{std::numeric_limits<std::int16_t>::max()});
    return static_cast<std::int16_t>(clamped);
}

std::shared_ptr<WSkinDescObj> SkinById(int id) {
    if (!Velk::IS || !Velk::IS->allWeaponSkins()) return nullptr;
    const data::WeaponSkins& skins = *Velk::IS->allWeaponSkins();
    // Contains guards the index: an id outside the registry gives null instead of reading past the
    // list.
    return skins.Contains(id) ? skins.all()[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

void WeaponScript::Prepare(engine::Ref<PlayerScript> newOwner, int newWeaponId, bool renew) {
    bool refill = renew;
    // Only the first call adopts the owner and the id; later calls ignore both arguments and
    // rebuild the numbers, keeping the ammunition unless renew is set.
    if (!owner) {
        weaponId = newWeaponId;
        TakeOwner(newOwner);
        refill = true;
    }
    const WeaponParamsObj* params = row();
    if (!params) {
        engine::LogError("weapon {} has no row", weaponId);
        return;
    }
    // The owner's term is added before the upgrades, so an accuracy percentage acts on the sum of
    // both.
    WeaponAccuracy = params->Accuracy + OwnerAccuracyTerm();
    fatalDistance = params->fatalDistance;
    DeltaShot = params->DeltaShot;
    Damage = ToDamage(engine::IsIndexOf(params->Damage, params->currentDamageIndex)
                          ? params->Damage[params->currentDamageIndex]
                          : 0.f);
    clipSize = engine::IsIndexOf(params->clipSize, params->currentClipSizeIndex)
                   ? params->clipSize[params->currentClipSizeIndex]
                   : 0;
    recoil = noAimRecoil = params->recoil;
    // Both multipliers are percentages and restart at 100; without this a second Prepare would
    // stack the same upgrades again.
    reloadSpeedMul = AimingSpeedMul = 100;
    Weight = params->Weight;

    if (renew) currentSetup.reset();
    // A setup already present is kept, and the stored one is read only when there is none.
    // Renewing drops it first to force that read.
    if (!currentSetup) {
        currentSetup = std::make_shared<WeaponSetup>(kEmptySetup);
        if (Velk::GPS) {
            auto stored = Velk::GPS->WeaponSetup(weaponId);
            std::copy(stored.begin(), stored.end(), currentSetup->begin());
        }
    }
    _skinId = (*currentSetup)[0];
    // Encoded before ApplyModifications, which may still write the stat slot of this same setup.
    weaponHashCode = EncodeWeaponSetup(weaponId, currentSetup.get());
    ApplyModifications();
    if (_audio) _audio->Stop();
    // Must follow ApplyModifications, since a Clipsize upgrade changes clipSize: a magazine of 30
    // with 20 % more starts with 36 rounds.
    if (refill) {
        clips = clipSize;
        bullets = params->initialAmount;
    }
}

void WeaponScript::ApplyModifications() {
    // Reads the row without a null test, so it relies on Prepare having found one.
    sniper = originalSniper = row()->sniper;
    isLaser = false;
    _dulo.reset();
    // The light has to be hidden while _lenslight still names it, before the reset below.
    if (_lenslight) HideThirdPersonLight();
    isSilencer = isFlashHider = false;
    _lenslight.reset();
    _stattrak.reset();
    _stattrackSkin = false;
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    engine::Ref<engine::Object> pawn = OwnerObject();
    engine::Ref<KelvorView> view = pawn ? KelvorView::Get(*pawn) : nullptr;
    int sender = view ? view->OwnerActorNr() : 0;  // a peer's pawn brings the setup that its owner sent
    for (std::size_t slot = 0; slot < currentSetup->size(); ++slot) {
        // Read anew for each slot, so a counter written into a later stat slot is picked up in the
        // same walk. Negative means an empty slot.
        int v = (*currentSetup)[slot];
        if (v < 0) continue;
        std::shared_ptr<WSkinDescObj> d = SkinById(v);
        if (!d) {
            engine::LogPeerError(sender, "weapon {}: no weapon skin {}", weaponId, v);
            continue;
        }
        auto dulo = std::dynamic_pointer_cast<DuloUpgObj>(d);
        auto light = std::dynamic_pointer_cast<LightUpgObj>(d);
        if (dulo) _dulo = dulo;
        if (light) _lenslight = light;
        if (std::dynamic_pointer_cast<StatUpgObj>(d)) _stattrak = d;
        if (auto sight = std::dynamic_pointer_cast<PricelUpgObj>(d); sight && sight->kind == PricelUpgObj::Kind::X5)
            sniper = true;
        if (registry && v > 0 && registry->IsStattrackSkin(v)) {
            (*currentSetup)[kStatSlot] = kStattrackCounter;
            _stattrackSkin = true;
        }
        // Tests the member, not this slot's cast, so the switch runs again for later slots; it
        // then sets the same values.
        if (_dulo) {
            switch (_dulo->kind) {
                case DuloUpgObj::Kind::Silencer:
                    if (shotstil) shot = shotstil;
                    isSilencer = true;
                    break;
                case DuloUpgObj::Kind::Flashhider:
                    isFlashHider = true;
                    isSilencer = false;
                    break;
                case DuloUpgObj::Kind::Compens: isSilencer = false; break;
            }
        }
        if (light && light->kind == LightUpgObj::Kind::Laser) isLaser = true;
        // Percentages compound in slot order: two Fastclip records of 10 take the reload speed
        // from 100 to 110, then 121.
        for (const auto& record : d->upgradeTypes) ApplyUpgrade(static_cast<int>(record.upgradeType), record.value);
    }
}

// Values are percentages, except for Weight, which is added as it is. Positive Accuracy and
// Rateoffire values lower their number: an interval of 0.2 s with 25 becomes 0.15 s.
void WeaponScript::ApplyUpgrade(int type, float value) {
    switch (static_cast<WeaponUpgradeType>(type)) {
        case WeaponUpgradeType::Accuracy: WeaponAccuracy -= WeaponAccuracy * value / 100; break;
        case WeaponUpgradeType::Damage: Damage = ToDamage(Damage + value * Damage / 100); break;
        case WeaponUpgradeType::Rateoffire: DeltaShot -= DeltaShot * value / 100; break;
        // The gain is rounded, not cut off, and under the default rounding mode halves go to the
        // even number: 25 rounds with 10 % gain 2.5, so 2, giving 27.
        case WeaponUpgradeType::Clipsize: clipSize += static_cast<int>(std::nearbyint(value * clipSize / 100)); break;
        case WeaponUpgradeType::Fastclip: reloadSpeedMul += value / 100 * reloadSpeedMul; break;
        // The share is taken from recoil, not from noAimRecoil, so a recoil upgrade applied
        // earlier alters how much this adds.
        case WeaponUpgradeType::Noaimaccuracy: noAimRecoil += recoil * (value / 100); break;
        case WeaponUpgradeType::RecoilY:
            recoil.y += recoil.y * value / 100;
            noAimRecoil.y += noAimRecoil.y * value / 100;
            break;
        case WeaponUpgradeType::RecoilX:
            recoil.x += recoil.x * value / 100;
            noAimRecoil.x += noAimRecoil.x * value / 100;
            break;
        case WeaponUpgradeType::AimingSpeed: AimingSpeedMul += value / 100 * AimingSpeedMul; break;
        case WeaponUpgradeType::Weight: Weight += value; break;
        default: break;
    }
}

}  // namespace velk
