/*
 * Builds and dresses the weapon's first- and third-person models and draws their laser beams.
 * SetView picks a model, points the shared muzzle, light and shot references at its parts, and
 * calls CustomizeWeapon, which applies the skin and then the modifications. Effects elsewhere in
 * the weapon use those shared references without knowing which view is shown.
 * ActivateModifications decides the aim offset and the laser's mount, and UpdateLasers later
 * follows that mount from frame to frame. Laser parts are made on first need and afterwards mostly
 * switched on and off.
 */
#include "engine/animation/clip_player.h"
#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "game/core/game_utils.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/weapons/mod_markers.h"
#include "game/weapons/skin_effects.h"
#include "game/weapons/stat_track.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {
namespace {

constexpr float kMuzzleModShift = 0.01f;  // units a muzzle modification moves the flash forward
constexpr const char* kSkinMaterials = "materials/weapons/skins/";
constexpr const char* kLaserDot = "weapons/effects/laser_dot";
constexpr const char* kLaserLine = "weapons/effects/laser_line";
constexpr const char* kFlashlight = "weapons/effects/flashlight";
constexpr const char* kSniperGlint = "weapons/effects/sniper_glint";
constexpr int kFpsLayer = 21;
constexpr engine::LayerMask kLaserMask = 8566017;  // everything a shot can hit
constexpr engine::LayerMask kWorldMask = 257;      // Default and Cubes
constexpr float kLaserReach = 100;                 // units
constexpr float kLaserNear = 1.8f;                 // units: nearer than this the beam ends here
constexpr float kLaserBack = 0.8f;                 // units behind a third-person laser that its ray starts
constexpr float kDotLift = 0.01f;

std::shared_ptr<WSkinDescObj> SkinOf(int id) {
    // Contains has to pass before the id is used as an index into the list, so an unknown or unset
    // id gives null instead of reading outside it.
    if (!Velk::IS || !Velk::IS->allWeaponSkins() || !Velk::IS->allWeaponSkins()->Contains(id)) return nullptr;
    return Velk::IS->allWeaponSkins()->all()[static_cast<std::size_t>(id)];
}

// Searches the whole tree but accepts only a point light, so lights of another kind on the model
// are passed over.
engine::Ref<engine::Light> FirstPointLight(engine::Object& root) {
    for (const auto& light : root.GetAllInChildren<engine::Light>(engine::Search::All)) {
        if (light->kind == engine::Light::Kind::Point) return light;
    }
    return nullptr;
}

constexpr std::string_view kSkinTag = "Skin";  // on a third-person model's part that takes the skin

bool TaggedSkin(const engine::Object& part) {
    if (part.tag() == kSkinTag) return true;
    // The tag may sit on a parent that groups several meshes, so the part's ancestors count as
    // well.
    for (engine::Ref<engine::Object> at = part.parent(); at; at = at->parent()) {
        if (at->tag() == kSkinTag) return true;
    }
    return false;
}

// Depth first, with a parent tested before its children, so the outermost tagged object of a
// branch is found. The result is a plain pointer that owns nothing.
engine::Object* FirstTaggedSkin(engine::Object& root) {
    if (root.tag() == kSkinTag) return &root;
    for (engine::Object* child : root.childList()) {
        if (engine::Object* found = FirstTaggedSkin(*child)) return found;
    }
    return nullptr;
}

void ApplyMaterial(engine::Object& part, const std::shared_ptr<engine::Material>& material) {
    for (const auto& renderer : part.GetAllInChildren<engine::MeshRenderer>(engine::Search::All))
        renderer->SetSharedMaterial(material);
}

}  // namespace

bool WeaponScript::InSetup(int skinId) const {
    std::shared_ptr<WSkinDescObj> skin = SkinOf(skinId);
    if (!currentSetup || !skin) return false;
    int group = static_cast<int>(skin->group);
    // The setup holds one id for each group, with the group as the index. A modification 12 of
    // group 2 is fitted only if entry 2 holds 12; a group past the end counts as not fitted.
    return group >= 0 && group < static_cast<int>(currentSetup->size()) && (*currentSetup)[group] == skinId;
}

void WeaponScript::SetView(bool isThirdPerson) {
    if (isThirdPerson) {
        if (firstPersonGO) firstPersonGO->SetActive(false);
        if (thirdPersonGO) {
            thirdPersonGO->SetActive(true);
            // Replaces the first-person references, so that shots and muzzle effects come from the
            // model others can see.
            shotPointTr = thirdPersonGO->FindDescendant("ShootPoint");
            muzzleFlashGo = thirdPersonGO->FindDescendant("Muzzle3rd");
            lightObj = thirdPersonGO->GetInChildren<engine::Light>(engine::Search::All);
        }
        // Other players' weapons sound from their place in the world; the first-person one plays
        // flat, with a blend of 0.
        if (_audio) _audio->spatialBlend = 1;
        SetUpThirdPersonLight();
    } else {
        if (thirdPersonGO) thirdPersonGO->SetActive(false);
        BuildFirstPersonModel();
        if (_audio) _audio->spatialBlend = 0;
    }
    // An inactive weapon gets its model but not its skin or modifications in this call.
    if (object()->active()) CustomizeWeapon(isThirdPerson);
    // The flash starts hidden and is shown by ShowMuzzleEffects when a shot is fired.
    if (muzzleFlashGo) muzzleFlashGo->SetActive(false);
    // A model without a shot point falls back to the weapon's own object, so a start for shots
    // still exists.
    if (!shotPointTr) shotPointTr = object();
}

void WeaponScript::BuildFirstPersonModel() {
    // The model is made once and kept; later calls only switch it on and look up its parts again.
    if (!firstPersonGO && firstPersonGOPrefab) {
        firstPersonGO = engine::Instantiate(firstPersonGOPrefab, object());
        firstPersonGO->SetLocalPosition({});
        firstPersonGO->SetLocalRotation({});
        // Taken right after the position is cleared, so the sway's centre and the unaimed position
        // agree from the start.
        originalShift = initialSwayPosition = firstPersonGO->localPosition();
    }
    if (!firstPersonGO) return;
    firstPersonGO->SetActive(true);
    _weaponTransform = firstPersonGO->FindDescendant("weapon");
    shotPointTr = firstPersonGO->FindDescendant("ShootPoint");
    shellThrowPointTr = firstPersonGO->FindDescendant("ShellPoint");
    muzzleFlashGo = firstPersonGO->FindDescendant("MuzzleFlash");
    if (_dulo && muzzleFlashGo) {
        // A zero vector stands for a position not yet remembered. The shift is taken from the
        // remembered place and not from the current one, where each further call would add another
        // 0.01 units.
        if (_originalMuzzlePos == engine::Vec3{}) _originalMuzzlePos = muzzleFlashGo->localPosition();
        muzzleFlashGo->SetLocalPosition(_originalMuzzlePos - engine::kForward * kMuzzleModShift);
    }
    if (_stattrak || _stattrackSkin) {
        trak = firstPersonGO->GetInChildren<StatTrack>(engine::Search::All);
        // Bind reads this weapon's id and skin, and does nothing for a weapon that is not the
        // local player's.
        if (trak) trak->Bind(this);
    }
    lightObj = FirstPointLight(*firstPersonGO);
    _anim = firstPersonGO->GetInChildren<engine::ClipPlayer>(engine::Search::All);
    weaponCameraFollow = firstPersonGO->GetInChildren<WeaponCameraFollow>(engine::Search::All);
}

std::shared_ptr<engine::Material> WeaponScript::GetSkinMaterial(int skinId) const {
    std::shared_ptr<WSkinDescObj> skin = SkinOf(skinId);
    if (!skin) return nullptr;
    auto source = engine::LoadAsset<engine::Material>(std::string(kSkinMaterials) + skin->title);
    // Hands out a fresh copy, so that changing a value of one weapon's material does not change
    // the loaded asset.
    return source ? std::make_shared<engine::Material>(*source) : nullptr;
}

// Reapplies the whole look and can be called again after a change of skin or setup, since it
// starts from the recorded original materials.
void WeaponScript::CustomizeWeapon(bool isThirdPerson) {
    std::shared_ptr<WSkinDescObj> skin = SkinOf(_skinId);
    // A skin made for another weapon counts as none: if the skin names weapon 7 and this is weapon
    // 9, the result is -1 and the original materials stay.
    int effective = _skinId >= 0 && skin && skin->weapon == weaponId ? _skinId : -1;
    std::shared_ptr<engine::Material> material = effective >= 0 ? GetSkinMaterial(effective) : nullptr;
    // Falls back to the third-person model if the first-person one has not been built.
    engine::Ref<engine::Object> model = !isThirdPerson && firstPersonGO ? firstPersonGO : thirdPersonGO;
    if (!model) return;
    // Parts that take the skin keep the model's own material when no skin applies.
    if (!defaultSkinMaterials.contains(model.get())) {
        // Recorded once per model, before its first replacement. Recording later would store a
        // skin as the original and leave nothing to return to.
        for (const auto& renderer : model->GetAllInChildren<engine::MeshRenderer>(engine::Search::All))
            defaultSkinMaterials[model.get()].push_back({renderer, renderer->sharedMaterials()});
    }
    std::vector<engine::Object*> parts;
    for (const auto& [renderer, original] : defaultSkinMaterials[model.get()]) {
        if (!renderer || !IsSkinPart(*renderer->object())) continue;
        // Each material slot is filled, so a part with three original materials gets the skin
        // three times. Without a skin the recorded list goes back as it was.
        renderer->SetSharedMaterials(material ? std::vector(original.size(), material) : original);
        parts.push_back(renderer->object());
    }
    // The first-person model names its skin parts in a list, whose first entry serves as the
    // mount. Other models, or an empty list, are searched by tag.
    engine::Object* mount = weaponCameraFollow && model == firstPersonGO && !weaponCameraFollow->Skin.empty()
                                ? weaponCameraFollow->Skin.front().get()
                                : FirstTaggedSkin(*model);
    ShowSkinLook(parts, mount, effective >= 0 ? skin.get() : nullptr, _skinExtras[model.get()]);
    ActivateModifications();
    if (model == thirdPersonGO)
        ShowModifications(*thirdPersonGO, currentSetup ? *currentSetup : kEmptySetup, _stattrackSkin);
    model->SetActive(false);
    // Leaves the model switched on, even if it was off before the call.
    model->SetActive(true);
}

bool WeaponScript::IsSkinPart(const engine::Object& part) const {
    // Parts outside the first-person model are judged by tag; those inside it only by the list
    // that WeaponCameraFollow holds.
    if (!weaponCameraFollow || !part.IsUnder(firstPersonGO)) return TaggedSkin(part);
    for (const auto& skinPart : weaponCameraFollow->Skin) {
        if (skinPart && part.IsUnder(skinPart)) return true;
    }
    return false;
}

void WeaponScript::ActivateModifications() {
    if (!weaponCameraFollow || !firstPersonGO) return;
    upgrades = firstPersonGO->GetAllInChildren<UpgradeIndexItem>(engine::Search::All);
    if (weaponCameraFollow->defaultSight) weaponCameraFollow->defaultSight->SetActive(true);
    // Cleared before the items are read, so that a sight taken off since the last call leaves no
    // aim offset behind.
    ResetSightOffset();
    AimUpgradeIndex = -1;
    _laserFrom = nullptr;
    for (const auto& item : upgrades) {
        // Items with a negative index belong to no modification and keep the state they have.
        if (item->index >= 0) item->object()->SetActive(InSetup(item->index));
        if (!item->object()->activeSelf() || !item->enabled()) continue;
        if (auto sight = item.As<AimIndexItem>()) {
            aimShift = sight->offset;
            // A sight with a zero offset needs no movement, and the sway code then leaves the
            // model's centre alone while aiming.
            needAimMove = glm::length(sight->offset) > 0;
            AimUpgradeIndex = sight->index;
            // A sight with index 0 counts as chosen but leaves the default sight and the rails as
            // they are.
            if (sight->index != 0) {
                if (weaponCameraFollow->defaultSight) weaponCameraFollow->defaultSight->SetActive(false);
                if (weaponCameraFollow->rails) weaponCameraFollow->rails->SetActive(true);
            }
        }
        // The cast gives null for a modification that is not a light, so only a laser gets to set
        // the mount below.
        auto light = std::dynamic_pointer_cast<LightUpgObj>(SkinOf(item->index));
        if (light && light->kind == LightUpgObj::Kind::Laser) {
            if (auto mount = item.As<TransformIndexItem>()) _laserFrom = mount->TransformPoint;
        }
    }
    if (isLaser && _laserFrom) InitFirstPersonLaser();
    // Still -1 if no active sight was found, in which case the default sight is shown and the
    // rails are hidden.
    if (AimUpgradeIndex < 0) {
        if (weaponCameraFollow->defaultSight) weaponCameraFollow->defaultSight->SetActive(true);
        if (weaponCameraFollow->rails) weaponCameraFollow->rails->SetActive(false);
    }
    shootSmoke = weaponCameraFollow->smoke;
    shootSilencerSmoke = weaponCameraFollow->smokeSilencer;
}

void WeaponScript::ResetSightOffset() {
    aimShift = {};
    needAimMove = false;
}

void WeaponScript::HideWeapon(bool hide) {
    if (firstPersonGO) game::GameUtils::HideRenderer(*firstPersonGO, hide);
    if (thirdPersonGO) game::GameUtils::HideRenderer(*thirdPersonGO, hide);
}

void WeaponScript::DressArms(int playerSkin, int team) {
    if (!_armMeshRenderer) {
        for (const char* name : {"arms", "Arms", "Arm_Left", "Arm_Left001", "Hand_mesh"}) {
            // The names are tried in this order and the first match is kept, so later calls skip
            // the search. SniperLeensHide hides the same object while scoped.
            if ((_armMeshRenderer = game::GameUtils::FindChildRecursively(*object(), name))) break;
        }
    }
    if (!_armMeshRenderer) return;
    // Hands wear the team's sleeve; the character skins share it.
    static_cast<void>(playerSkin);
    // Team 0 wears red and any other number blue.
    auto material =
        engine::LoadAsset<engine::Material>(team == 0 ? "materials/weapons/hands_red" : "materials/weapons/hands_blue");
    if (material) ApplyMaterial(*_armMeshRenderer, material);
}

void WeaponScript::HideThirdPersonLight() {
    // Switched off and not destroyed, so that SetUpThirdPersonLight can show the same objects
    // again.
    if (_thirdLight) _thirdLight->SetActive(false);
    if (_thirdLaserLine) _thirdLaserLine->SetActive(false);
}

void WeaponScript::Destroy() {
    // The dot lies in the world, not under the weapon.
    if (_laserDot) engine::Destroy(_laserDot);
}

void WeaponScript::SetUpThirdPersonLight() {
    if (engine::Quality::level() < 1 || !thirdPersonGO) return;
    if (sniper) {
        // A lens that holds something already has its glint.
        engine::Ref<engine::Object> lens = thirdPersonGO->FindDescendant("SniperLens");
        if (lens && lens->childCount() == 0) engine::Instantiate(engine::LoadTemplate(kSniperGlint), lens);
    }
    if (!_lenslight) return;
    flashlightTr = thirdPersonGO->FindDescendant("Flashlight");
    if (!flashlightTr) return;
    // The checks for existing objects keep repeated calls from stacking up lights or beams; later
    // calls only reach the activation below.
    if (_lenslight->kind == LightUpgObj::Kind::Light && !_thirdLight) {
        _thirdLight = engine::Instantiate(engine::LoadTemplate(kFlashlight), flashlightTr);
    } else if (_lenslight->kind == LightUpgObj::Kind::Laser && isLaser && !_thirdLaserLine) {
        InitThirdPersonLaser();
    }
    if (_thirdLight) _thirdLight->SetActive(true);
    if (_thirdLaserLine) _thirdLaserLine->SetActive(true);
}

void WeaponScript::InitFirstPersonLaser() {
    engine::Color tint = _lenslight ? _lenslight->laserColor : engine::kWhite;
    // The dot and the beam are checked separately, so a call after a partial setup makes only what
    // is absent.
    if (!_laserDot) {
        _laserDot = engine::Instantiate(engine::LoadTemplate(kLaserDot));
        if (_laserDot) {
            for (const auto& renderer : _laserDot->GetAllInChildren<engine::MeshRenderer>(engine::Search::All))
                if (auto material = renderer->material())
                    material->SetColor(engine::Color{tint.r, tint.g, tint.b, 0.5f});
        }
    }
    if (!_laserLine && _laserFrom) {
        _laserLine = engine::Instantiate(engine::LoadTemplate(kLaserLine), _laserFrom);
        if (_laserLine) {
            _laserLine->SetLocalPosition({});
            // The beam is moved to the first-person layer together with its children, as the
            // template brings a layer of its own.
            _laserLine->SetLayerInTree(kFpsLayer);
            if (auto line = _laserLine->Get<engine::LineRenderer>()) {
                line->startColor = line->endColor = tint;
                // The end points are given in world coordinates each frame, so the line must not
                // apply its parent's transform to them.
                line->worldSpace = true;
            }
        }
    }
}

void WeaponScript::InitThirdPersonLaser() {
    _thirdLaserLine = engine::Instantiate(engine::LoadTemplate(kLaserLine), flashlightTr);
    if (!_thirdLaserLine) return;
    _thirdLaserLine->SetLocalPosition({});
    if (auto line = _thirdLaserLine->Get<engine::LineRenderer>()) {
        line->startColor = line->endColor = _lenslight ? _lenslight->laserColor : engine::kWhite;
        line->worldSpace = true;
    }
}

void WeaponScript::UpdateLasers() {
    if (!isLaser) return;
    // The first-person laser needs both a mount and a visible model; otherwise the third-person
    // one is tried.
    if (_laserFrom && firstPersonGO && firstPersonGO->activeSelf()) {
        UpdateFirstPersonLaser();
    } else if (flashlightTr) {
        UpdateThirdPersonLaser();
    }
}

// The dot lies where the view's middle meets a surface, and the beam runs from the laser toward it.
void WeaponScript::UpdateFirstPersonLaser() {
    if (!_laserDot || !_laserLine) InitFirstPersonLaser();
    auto line = _laserLine ? _laserLine->Get<engine::LineRenderer>() : nullptr;
    int flags = _lenslight ? _lenslight->visibilityFlags : 3;
    // Bit 1 shows the laser while aiming and bit 2 while not aiming. A value of 2 hides it as soon
    // as the player aims, and the default of 3 shows it in both cases.
    bool shown = (flags & (_aim ? 1 : 2)) != 0;
    std::optional<engine::Ray> eye = OwnerCameraRay();
    if (!shown || !eye || !line) {
        if (_laserDot) _laserDot->SetActive(false);
        if (_laserLine) _laserLine->SetActive(false);
        return;
    }
    _laserLine->SetActive(true);
    float length = _lenslight ? _lenslight->laserLength : 10;
    engine::Vec3 from = _laserFrom->position();
    // Used when the view ray hits nothing: the beam then runs its full length parallel to the
    // view.
    engine::Vec3 end = from + eye->direction * length;
    if (auto hit = engine::Physics::Raycast(*eye, kLaserReach, kLaserMask)) {
        _laserDot->SetActive(true);
        // Lifted 0.01 units along the surface normal, since a dot lying exactly in the surface
        // would flicker against it.
        _laserDot->SetPosition(hit->point + hit->normal * kDotLift);
        _laserDot->SetRotation(engine::LookRotation(hit->normal));
        // With a length of 10, a hit at 30 units ends the beam at 10, and a hit at 1 unit ends it
        // at 1.8. The inner maximum keeps the upper bound from falling below the lower one, which
        // std::clamp does not allow.
        float along = std::clamp(hit->distance, kLaserNear, std::max(length, kLaserNear));
        if (hit->distance > kLaserNear) along = std::min(glm::distance(from, hit->point), along);
        // Measured from the camera along the view, so the beam's end stays on the line through the
        // middle of the screen.
        end = eye->origin + eye->direction * along;
    } else if (_laserDot) {
        _laserDot->SetActive(false);
    }
    line->SetPositionCount(2);
    line->SetPosition(0, from);
    line->SetPosition(1, end);
}

void WeaponScript::UpdateThirdPersonLaser() {
    if (!_thirdLaserLine) return;
    auto line = _thirdLaserLine->Get<engine::LineRenderer>();
    int flags = _lenslight ? _lenslight->visibilityFlags : 3;
    bool shown = line && (flags & (OwnerAiming() ? 1 : 2)) != 0;
    float length = _lenslight ? _lenslight->laserLength : 10;
    engine::Vec3 forward = flashlightTr->forward();
    // Starts 0.8 units behind the laser to notice a surface that the weapon has been pushed into.
    engine::Ray ray{flashlightTr->position() - forward * kLaserBack, forward};
    if (shown) {
        if (auto hit = engine::Physics::Raycast(ray, length + kLaserBack, kWorldMask)) {
            // A hit nearer than 0.8 lies behind the laser, so the beam is hidden. A hit at 5.8
            // leaves 5 units of beam, because the part behind the laser is taken off again.
            if (hit->distance < kLaserBack) shown = false;
            length = hit->distance - kLaserBack;
        }
    }
    _thirdLaserLine->SetActive(shown);
    if (!shown) return;
    line->SetPositionCount(2);
    line->SetPosition(0, flashlightTr->position());
    line->SetPosition(1, flashlightTr->position() + forward * length);
}

void WeaponScript::Enable() {
    if (_laserDot) _laserDot->SetActive(true);
    // Brings a sniper weapon back unscoped, with its arms and lens visible, but only once Start
    // has run.
    if (sniper && startedOnce) SniperLeensHide(false);
}

void WeaponScript::Disable() {
    if (_laserDot) _laserDot->SetActive(false);
    // The beam is not switched on again in Enable; UpdateFirstPersonLaser does so as soon as the
    // laser is to be shown.
    if (_laserLine) _laserLine->SetActive(false);
}

}  // namespace velk
