/*
 * Gives the weapon one place to ask about its holder. Each query takes the player script stored by
 * TakeOwner and, where that script is missing, falls back to the pawn object, to the weapon's own
 * state or to a neutral value, so firing code can run for a pawn without one. Reload completion
 * and kill counts go the other way, from the weapon out to the player, the HUD and the counter.
 */
#include "engine/render/camera.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/hud/ui_hud.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/weapons/stat_track.h"
#include "game/weapons/weapon_script.h"

// What the held weapon asks of the pawn that holds it.
namespace velk {

// Both handles must change together: ps() reads _ps, while Prepare tests owner to tell a first
// preparation from a repeated one.
void WeaponScript::TakeOwner(const engine::Ref<PlayerScript>& player) {
    owner = player;
    _ps = player;
}

PlayerScript* WeaponScript::ps() const { return _ps.get(); }

engine::Ref<engine::Object> WeaponScript::OwnerObject() const {
    if (PlayerScript* player = ps()) return player->object();
    return PawnObjectOf(*object());
}

int WeaponScript::OwnerOnlineId() const {
    PlayerScript* player = ps();
    return player ? player->onlineId : -1;
}

float WeaponScript::OwnerAccuracyTerm() const {
    PlayerScript* player = ps();
    return player ? player->CurrentAccuracy() : 0;
}

bool WeaponScript::OwnerIsLocalPlayer() const {
    // Type 0 marks the local player here; without a player script the pawn object decides instead.
    if (PlayerScript* player = ps()) return player->type == 0;
    return IsLocalPlayer(OwnerObject());
}

std::optional<engine::Ray> WeaponScript::OwnerCameraRay() const {
    PlayerScript* player = ps();
    if (!player || !player->cameraComp) return std::nullopt;
    return player->getCamRay(false);
}

engine::Vec3 WeaponScript::OwnerVelocity() const {
    PlayerScript* player = ps();
    return player ? player->getVelocity() : engine::Vec3{};
}

bool WeaponScript::OwnerFireGate() const {
    PlayerScript* player = ps();
    // With no player script the gate stands open, so such a pawn is not held back by button state.
    return !player || player->FireOnButtonUp() || player->controlFire1Down;
}

bool WeaponScript::OwnerReloading() const {
    PlayerScript* player = ps();
    return player && player->rechargingWeapon();
}

bool WeaponScript::OwnerAiming() const {
    PlayerScript* player = ps();
    // The weapon's own _aim flag stands in when there is no player script to ask.
    return player ? player->aimMode() : _aim;
}

engine::Vec2 WeaponScript::OwnerLookInput() const {
    return {VelkInput::GetAxis("Mouse X"), VelkInput::GetAxis("Mouse Y")};
}

void WeaponScript::OwnerReloadDone() {
    PlayerScript* player = ps();
    if (player) player->SetRechargingWeapon(false);
    // The bot test keeps a bot's finished reload from changing the HUD, which is reached through
    // the shared battle controller and may be absent.
    if (player && player->type == 0 && !player->bot && Velk::BCS && Velk::BCS->hud) Velk::BCS->hud->ShowReload(-1);
}

bool WeaponScript::InShootingRange() const { return Velk::BCS && Velk::BCS->gameType == GameType::shootingRange; }

void WeaponScript::PlayerDeadByMe() {
    if (trak) trak->Kill();
}

std::optional<engine::Ray> NetRocketScript::LocalPlayerView() const {
    // Uses the battle controller's player, not the rocket's owner, so the view is the same whoever
    // fired.
    if (!Velk::BCS || !Velk::BCS->ps || !Velk::BCS->ps->cameraComp) return std::nullopt;
    engine::Object& eye = *Velk::BCS->ps->cameraComp->object();
    return engine::Ray{eye.position(), eye.forward()};
}

}  // namespace velk
