/*
 * Drives the first-person weapon camera and dresses the hands model. `Init` builds the camera
 * under this object and splits the layers between it and the world's camera; until then `Update`
 * does nothing. Each frame then copies the clip's camera motion, eases the zoom, follows the world
 * camera's on and off state, and steps bob and recoil before placing the camera. `Recoil` just
 * adds to a target that the per-frame step works off.
 */
#include "game/weapons/fps_camera.h"

#include "engine/animation/clip_player.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/time.h"
#include "game/core/game_utils.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {
namespace {

constexpr float kWeaponNearClip = 0.01f;
constexpr float kFovRate = 10;  // per second
constexpr int kWeaponCameraDepth = 2;
constexpr float kMinWeaponFov = 35;  // degrees

}  // namespace

void FPSCamera::Describe(engine::Type<FPSCamera>& type) {
    type.Base<engine::Component>()
        .Field("fov", &FPSCamera::fov)
        .Field("CamAnimForce", &FPSCamera::CamAnimForce)
        .Field("recoilSharpness", &FPSCamera::recoilSharpness)
        .Field("maxRecoilDistance", &FPSCamera::maxRecoilDistance)
        .Field("recoilRestitutionSharpness", &FPSCamera::recoilRestitutionSharpness)
        .Field("bobFreq", &FPSCamera::bobFreq)
        .Field("bobAmp", &FPSCamera::bobAmp)
        .Field("bobSharpness", &FPSCamera::bobSharpness)
        .Message("SetView", &FPSCamera::SetView)
        .Message("Recoil", &FPSCamera::Recoil);
}

// Run it once: each call would add another camera object. Without an owner it takes the world
// camera from this same object.
void FPSCamera::Init(engine::Ref<PlayerScript> owner) {
    au = object()->GetInChildren<engine::AudioListener>(engine::Search::All);
    ps = owner;
    cameraComp = owner ? owner->cameraComp : object()->Get<engine::Camera>();
    engine::Ref<engine::Object> holder = engine::Object::Create("CamFPS", object());
    holder->SetLocalPosition({});
    holder->SetLocalRotation({});
    playerView = holder->Add<engine::Camera>();
    // It starts switched off, and `Update` turns it on once the world's camera is live.
    playerView->SetEnabled(false);
    // Clearing depth alone keeps the world's picture and lets the weapon draw over it, whatever
    // the distance of the walls.
    playerView->clear = engine::Camera::Clear::DepthOnly;
    playerView->depth = kWeaponCameraDepth;
    // Layer 21 is used when the project has no layer of that name.
    playerView->cullingMask = 1u << engine::LayerNamed("FPSWeapon").value_or(21);
    playerView->nearClip = kWeaponNearClip;
    if (cameraComp) playerView->fieldOfView = cameraComp->fieldOfView - fov;
    // The weapon camera draws the held weapon, so the world's camera leaves it out.
    if (cameraComp) cameraComp->cullingMask &= ~playerView->cullingMask;
    ApplyConfig();
}

void FPSCamera::Start() {
    // `playerView` doubles as the mark that `Init` has already run.
    if (!playerView) Init(object()->GetInParents<PlayerScript>());
}

// The screen effects of the higher quality levels are not drawn here, so there is nothing to switch.
void FPSCamera::ApplyConfig() {}

void FPSCamera::SetView(bool view3face) {
    // This switches the camera's object, while `Update` switches the component, so the weapon
    // shows only when both are on.
    if (playerView) playerView->object()->SetActive(!view3face);
}

void FPSCamera::Recoil(float recoilForce) {
    // Kicks add up along negative z until the limit: two of 0.03 make 0.06, cut to 0.05 by
    // default.
    AccumulatedRecoil = engine::ClampLength(AccumulatedRecoil - engine::kForward * recoilForce, maxRecoilDistance);
}

// Works in two phases. While `recoil` has not passed 99% of the target it moves out towards it:
// for a target of -0.05 that lasts until z drops below -0.0495. After that it eases back to zero
// and drags the target along. With both equal and negative the first test keeps failing, so the
// return goes on until a new kick moves the target away.
void FPSCamera::StepRecoil(float delta) {
    if (recoil.z >= 0.99f * AccumulatedRecoil.z && AccumulatedRecoil.z < 0) {
        recoil = engine::Lerp(recoil, AccumulatedRecoil, recoilSharpness * delta);
        return;
    }
    recoil = engine::Lerp(recoil, {}, recoilRestitutionSharpness * delta);
    AccumulatedRecoil = recoil;
}

// The bob follows ground speed as a share of run speed, from 0 to 1; vertical speed is left out,
// and in the air the target is 0. Easing the scale avoids a jump on landing or stopping.
void FPSCamera::StepBob(float delta) {
    float target = 0;
    if (ps && ps->controller && ps->controller->isGrounded()) {
        engine::Vec3 velocity = ps->controller->velocity();
        float speed = glm::length(engine::Vec2{velocity.x, velocity.z});
        target = ps->runSpeed > 0 ? engine::Clamp01(speed / ps->runSpeed) : 0;
    }
    bobScale = engine::Lerp(bobScale, target, bobSharpness * delta);
}

void FPSCamera::Update() {
    if (!playerView) return;
    float delta = engine::Time::delta();
    bool aiming = ps && ps->aimMode();
    WeaponScript* weapon = ps ? ps->weaponGO().get() : nullptr;
    // The x, y and z parts of the two quaternions are added, and `CamAnimForce` scales the sum
    // into Euler angles: with the camera at rest, a clip part of 0.01 gives 1 degree at the
    // default 100.
    if (weapon && weapon->weaponCameraFollow && weapon->weaponCameraFollow->Camera && cameraComp) {
        engine::Quat c = cameraComp->object()->localRotation();
        engine::Quat w = weapon->weaponCameraFollow->Camera->localRotation();
        engine::Vec3 angles{(c.x + w.x), (c.y + w.y), (c.z + w.z)};
        cameraComp->object()->SetLocalRotation(engine::Euler(angles * CamAnimForce));
    }
    // The pawn's own view, not its aim zoom: the aim zoom less both narrowings would leave the weapon no view.
    float zoom = ps ? ps->fieldOfView : cameraComp ? cameraComp->fieldOfView : 60;
    float target = zoom - fov;
    // A view of 60 less 15 gives 45; a weapon that narrows by 20 would bring it to 25, which the
    // floor below raises to 35.
    if (aiming && weapon && weapon->row()) target -= weapon->row()->fov;
    // A scope's zoom is the world camera's; the weapon camera keeps enough view for the scope's frame.
    target = std::max(target, kMinWeaponFov);
    playerView->fieldOfView = engine::Lerp(playerView->fieldOfView, target, kFovRate * delta);
    bool shown = cameraComp && cameraComp->live();
    if (playerView->enabled() != shown) playerView->SetEnabled(shown);
    if (au && au->enabled() != shown) au->SetEnabled(shown);
    // Both are stepped even while aiming pins the camera to the centre, so a kick has not frozen
    // halfway when the aim ends.
    StepBob(delta);
    StepRecoil(delta);
    if (aiming) {
        playerView->object()->SetLocalPosition({});
        return;
    }
    float t = engine::Time::now();
    // The sideways part swings both ways, while the vertical one stays at or above zero: at full
    // scale the defaults give 0.01 to either side and 0 to 0.02 up.
    bob = {std::sin(t * bobFreq.x) * bobAmp.x * bobScale,
           std::abs(bobScale * bobAmp.y * (0.5f * std::sin(t * bobFreq.y) + 0.5f)), 0};
    // It is the camera that moves, not the weapon: a recoil of -0.05 puts the camera 0.05 forward,
    // which brings the weapon nearer to the eye.
    playerView->object()->SetLocalPosition(bob - recoil);
}

void FPSHands::Describe(engine::Type<FPSHands>& type) {
    type.Base<engine::Component>()
        .Field("animThrow", &FPSHands::animThrow)
        .Field("rightGand", &FPSHands::rightGand)
        .Message("Throw", &FPSHands::Throw)
        .Message("DressSkin", &FPSHands::DressSkin);
}

void FPSHands::Start() { anim = object()->GetInChildren<engine::ClipPlayer>(engine::Search::All); }

void FPSHands::Throw() {
    if (!anim || animThrow.empty()) return;
    // Rewinding first lets a second throw start from the beginning while the clip still runs.
    anim->Rewind(animThrow);
    anim->Play(animThrow);
}

// Hands are dressed once; later calls change nothing, even for another team. The second part's
// name depends on whether the first was found, which `smr` tells after the first `Dress`.
void FPSHands::DressSkin(int, int team) {
    if (smr) return;
    Dress("Arm_Left", team);
    Dress(smr ? "Arm_Left001" : "Hand_mesh", team);
}

void FPSHands::Dress(const char* name, int team) {
    engine::Ref<engine::Object> part = game::GameUtils::FindChildRecursively(*object(), name);
    if (!part) return;
    // Set before the material loads, because `DressSkin` reads it as "this part exists".
    smr = part;
    auto material =
        engine::LoadAsset<engine::Material>(team == 0 ? "materials/weapons/hands_red" : "materials/weapons/hands_blue");
    if (!material) return;
    for (const auto& renderer : part->GetAllInChildren<engine::MeshRenderer>(engine::Search::All))
        renderer->SetSharedMaterial(material);
}

}  // namespace velk
