#include "game/weapons/pawn_link.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/weapons/weapon_script.h"

// What the held weapon asks of the pawn that holds it.
namespace velk {

void WeaponScript::TakeOwner(const engine::Ref<PlayerScript>&) {}
PlayerScript* WeaponScript::ps() const { return nullptr; }
int WeaponScript::OwnerOnlineId() const { return -1; }
float WeaponScript::OwnerAccuracyTerm() const { return 0; }
engine::Ref<engine::Object> WeaponScript::OwnerObject() const { return PawnObjectOf(*object()); }
bool WeaponScript::OwnerIsLocalPlayer() const { return IsLocalPlayer(OwnerObject()); }
std::optional<engine::Ray> WeaponScript::OwnerCameraRay() const { return std::nullopt; }
engine::Vec3 WeaponScript::OwnerVelocity() const { return {}; }
bool WeaponScript::OwnerFireGate() const { return !owner; }
bool WeaponScript::OwnerReloading() const { return false; }
bool WeaponScript::OwnerAiming() const { return _aim; }
engine::Vec2 WeaponScript::OwnerLookInput() const { return {}; }
void WeaponScript::OwnerReloadDone() {}
bool WeaponScript::InShootingRange() const { return false; }
void WeaponScript::PlayerDeadByMe() {}

std::optional<engine::Ray> NetRocketScript::LocalPlayerView() const { return std::nullopt; }

}  // namespace velk
