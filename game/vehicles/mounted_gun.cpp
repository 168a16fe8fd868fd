/*
 * Turns and fires a vehicle's gun for the player in its gunner seat and keeps the other machines
 * in step. GunnerDrive reads the input, turns the platform and sends shots through CreateShot; in
 * a room every machine then runs _CreateShot, which finds the aimed point and launches rounds from
 * the muzzles in turn. Rotation and heat travel separately, from NetSend to _GunState, and
 * GunUpdate eases towards them. lastShootTime links the two paths: it paces the fire and drives
 * the barrel spin.
 */
#include "game/vehicles/mounted_gun.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/vehicles/transport_script.h"
#include "game/weapons/bullets/bullet_script.h"
#include "game/weapons/damage_message.h"

namespace velk {

namespace {

constexpr float kHeatPerBurst = 0.1f;
constexpr float kOverheatPenalty = 0.3f;          // more heat once a burst passes the limit
constexpr float kCooling = 0.15f;                 // heat lost per second
constexpr float kTurnPerLook = 4;                 // degrees of the platform per unit of look input
constexpr float kPitchLimit = 35;                 // degrees up or down
constexpr float kBarrelSpin = 10;                 // radians per second while firing
constexpr std::uint32_t kOwnShotMask = 177409;    // Default, Cubes, Player, Monster, Item, vehicles, Bones
// Adds 512, bit 9, to the mask above.
constexpr std::uint32_t kOtherShotMask = 177921;  // the same and ThisPlayer

// Needed for values off the network: NaN makes every ordered comparison false, so a length test
// alone would let it through.
bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void MountedGun::Describe(engine::Type<MountedGun>& type) {
    type.Base<Kelvor::Behaviour>()
        .Field("platform", &MountedGun::platform)
        .Needed()
        .Field("turrelGun", &MountedGun::turrelGun)
        .Field("turrelShoot", &MountedGun::turrelShoot)
        .Needed()
        .Field("bulletPrefab", &MountedGun::bulletPrefab)
        .Needed()
        .Field("gunnerSeat", &MountedGun::gunnerSeat)
        .Field("damage", &MountedGun::damage)
        .Field("distance", &MountedGun::distance)
        .Field("shootDeltaTime", &MountedGun::shootDeltaTime)
        .Property("overHeat", [](const MountedGun& self) { return self.overHeat; })
        .Property("lastShootTime", [](const MountedGun& self) { return self.lastShootTime; })
        .Remote("_CreateShot", &MountedGun::_CreateShot)
        .Remote("_GunState", &MountedGun::_GunState);
}

// An id of 0 marks an empty seat. Null means that nobody is known to hold the gun, and _CreateShot
// and _GunState then treat it as unmanned.
engine::Ref<PlayerScript> MountedGun::Gunner() const {
    engine::Ref<TransportScript> vehicle = object()->Get<TransportScript>();
    if (!vehicle || !IsSeat(vehicle->driversId, gunnerSeat) || !Velk::BCS) return nullptr;
    int id = vehicle->driversId[static_cast<std::size_t>(gunnerSeat)];
    return id == 0 ? nullptr : Velk::BCS->FindPlayerById(id);
}

engine::Ray MountedGun::AimRay(const PlayerScript& gunner) const {
    // The gunner's view is put at his seat's camera point each frame, after his own look has turned his camera: the
    // point is what he sees down the crosshair.
    engine::Ref<TransportScript> vehicle = object()->Get<TransportScript>();
    if (vehicle) {
        const auto& points = vehicle->driverCameraTransform;
        if (IsSeat(vehicle->driversId, gunnerSeat) && static_cast<std::size_t>(gunnerSeat) < points.size() &&
            points[static_cast<std::size_t>(gunnerSeat)]) {
            const engine::Object& point = *points[static_cast<std::size_t>(gunnerSeat)];
            return {point.position(), point.forward()};
        }
    }
    // Used when there is no vehicle, no such seat or no camera point set for it.
    return gunner.getCamRay();
}

void MountedGun::GunnerDrive(PlayerScript& gunner) {
    if (gunner.paused() || !platform) return;
    float now = engine::Time::now();
    if (VelkInput::GetAxis("Fire1") > 0 && overHeat < 1 && now - lastShootTime > shootDeltaTime) {
        // Set here as well as in _CreateShot, so the pause between bursts holds even before the
        // call comes back to this machine.
        lastShootTime = now;
        engine::Ray ray = AimRay(gunner);
        CreateShot(ray.origin, ray.direction);
        overHeat += kHeatPerBurst;
        // From 0.95 a burst gives 1.05 and the penalty 1.35. Firing needs less than 1, so the gun
        // rests for about 0.35 / 0.15 = 2.3 seconds.
        if (overHeat > 1) overHeat += kOverheatPenalty;
    }
    engine::Vec3 euler = engine::EulerAngles(platform->rotation());
    float yaw = euler.y + VelkInput::GetAxis("Mouse X") * kTurnPerLook;
    // The remainder brings the angle into -180 to 180 before the clamp: 350 becomes -10 and stays,
    // where clamping 350 itself would throw the gun to 35.
    float pitch = std::remainder(euler.x + VelkInput::GetAxis("Mouse Y") * -kTurnPerLook, 360.f);
    platform->SetRotation(engine::Euler(engine::Clamp(pitch, -kPitchLimit, kPitchLimit), yaw, 0));
}

void MountedGun::GunUpdate(bool simulatedHere) {
    float dt = engine::Time::delta();
    if (platform) {
        if (simulatedHere) {
            // Keeps the targets equal to the live state, so that if control moves to another
            // machine this one does not start from an old pose.
            newRotation = platform->rotation();
            newOverHeat = overHeat;
        } else {
            float rate = static_cast<float>(OrdaneNetwork::sendRateOnSerialize());
            // Covers a share of the remaining turn each frame: at 10 sends per second and a frame
            // of 0.02 seconds, a fifth. Until a first state arrives the platform keeps its own
            // rotation.
            if (flagNewData) platform->SetRotation(engine::Slerp(platform->rotation(), newRotation, dt * rate));
            if (flagNewData) overHeat = newOverHeat;
        }
    }
    // Each machine sets lastShootTime when it accepts a shot, so the barrels spin everywhere
    // without a message of their own. At 0.02 seconds a frame they turn 0.2 radians, about 11.5
    // degrees.
    if (engine::Time::now() - lastShootTime < shootDeltaTime) {
        for (const engine::Ref<engine::Object>& barrel : turrelGun) {
            if (barrel)
                barrel->SetLocalRotation(barrel->localRotation() *
                                         engine::AngleAxis(glm::degrees(dt * kBarrelSpin), engine::kForward));
        }
    }
    if (overHeat > 0) overHeat = std::max(0.f, overHeat - kCooling * dt);
}

void MountedGun::NetSend() {
    if (platform) kelvorView()->RPC("_GunState", KelvorTargets::Others, {platform->rotation(), overHeat});
}

// Accepts the state from the gunner, or from the master client while no gunner is found. It only
// stores the values; GunUpdate applies them.
void MountedGun::_GunState(engine::Quat rotation, float heat, KelvorMessageInfo info) {
    engine::Ref<PlayerScript> gunner = Gunner();
    // A player's view ids lie in one block, so the division gives his player ID: with blocks of
    // 1000, 2001 belongs to player 2.
    bool fromGunner = gunner && info.sender && info.sender->ID() == gunner->onlineId / KelvorView::kMaxViewIds;
    bool fromMaster = !gunner && info.sender && info.sender->IsMasterClient();
    if (!fromGunner && !fromMaster) return;
    if (!std::isfinite(heat) || !std::isfinite(rotation.w) || !Finite({rotation.x, rotation.y, rotation.z})) return;
    // Slerp expects unit quaternions, and received components need not form one.
    newRotation = glm::normalize(rotation);
    newOverHeat = heat;
    flagNewData = true;
}

// In a room the call goes to everyone, the sender included, so the shot must not also be made
// directly.
void MountedGun::CreateShot(engine::Vec3 rayOrigin, engine::Vec3 rayDirection) {
    if (OrdaneNetwork::inRoom()) return kelvorView()->RPC("_CreateShot", KelvorTargets::All, {rayOrigin, rayDirection});
    _CreateShot(rayOrigin, rayDirection, KelvorMessageInfo::ForView(kelvorView()));
}

void MountedGun::_CreateShot(engine::Vec3 rayOrigin, engine::Vec3 rayDirection, KelvorMessageInfo info) {
    engine::Ref<PlayerScript> gunner = Gunner();
    // Only the gunner fires; a call from anyone else, or one that points nowhere, is no shot.
    if (!gunner || !Finite(rayOrigin) || !Finite(rayDirection) || engine::LengthSquared(rayDirection) < 1e-6f) return;
    if (info.sender && info.sender->ID() != gunner->onlineId / KelvorView::kMaxViewIds) return;
    lastShootTime = engine::Time::now();
    bool here = !OrdaneNetwork::inRoom() || (kelvorView() && kelvorView()->isMine());
    engine::Ray ray{rayOrigin, engine::Normalized(rayDirection)};
    // The aim starts behind the gunner: what it meets of him and of his vehicle is not what he aims at.
    std::optional<engine::RaycastHit> hit;
    // The nearest remaining hit is searched for by distance, so the order of the results does not
    // matter.
    for (const engine::RaycastHit& candidate : engine::Physics::RaycastAll(
             ray, distance, here ? kOwnShotMask : kOtherShotMask, engine::QueryTriggers::Ignore)) {
        engine::Ref<engine::Object> root = candidate.collider ? candidate.collider->object()->root() : nullptr;
        if (!root || root == object()->root() || root == gunner->object()->root()) continue;
        if (!hit || candidate.distance < hit->distance) hit = candidate;
    }
    // With nothing in the way the rounds head for the end of the aim's range.
    engine::Vec3 shotPoint = hit ? hit->point : ray.origin + ray.direction * distance;
    auto dm = std::make_shared<DamageMessage>();
    bool gunnerHere = Velk::BCS && Velk::BCS->ps && Velk::BCS->ps.get() == gunner.get();
    // Only the gunner's own machine gives the rounds damage. Elsewhere they carry 0, so one hit
    // does not count once per machine.
    dm->damage = gunnerHere ? static_cast<std::int16_t>(damage) : std::int16_t{0};
    dm->id_killer = Velk::BCS ? Velk::BCS->playerOnlineId() : -1;
    dm->team = Velk::BCS && Velk::BCS->ps ? Velk::BCS->ps->team : -1;
    dm->weaponType = 0;
    dm->attacker = gunner->object();
    StartRoutine(CreateBullet(shotPoint, dm));
}

// The parameters are taken by value because the routine outlives its caller: the coroutine keeps
// its copies, and the shared message, across the waits.
engine::Routine MountedGun::CreateBullet(engine::Vec3 shotPoint, std::shared_ptr<DamageMessage> dm) {
    std::size_t muzzles = turrelShoot.size();
    for (std::size_t k = 0; k < muzzles; ++k) {
        engine::Ref<engine::Object> muzzle = turrelShoot[k];
        if (muzzle && bulletPrefab) {
            engine::Ref<engine::Object> bullet = CachedObject::Instantiate(bulletPrefab, muzzle->position(), {});
            if (bullet) {
                bullet->LookAt(shotPoint);
                // The round's ray runs from its muzzle to the aim's point, and passes over the gunner himself.
                if (engine::Ref<BulletScript> script = bullet->Get<BulletScript>()) {
                    // Owner, aim point and damage all have to be set before DoTraceDamage is sent.
                    script->owner = dm->attacker;
                    script->shotPoint = shotPoint;
                }
                bullet->Send("SetDamageParam", dm);
                bullet->Send("DoTraceDamage");
            }
            if (engine::Ref<engine::AudioSource> sound = muzzle->Get<engine::AudioSource>()) sound->Play();
        }
        // Spreads the rounds over one firing interval: four muzzles at 0.2 seconds fire 0.05
        // apart, the last at 0.15, ahead of the next burst. An unset muzzle still takes its turn
        // in time.
        if (k + 1 < muzzles) co_await engine::Seconds(shootDeltaTime / static_cast<float>(muzzles));
    }
}

}  // namespace velk
