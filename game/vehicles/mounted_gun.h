#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "game/net/kelvor_view.h"

/// A gun mounted on a vehicle and worked from one of its seats: the gunner turns its platform with the look input and
/// fires bursts from its muzzles in turn. The shot is a remote call that every client plays out with its own rounds;
/// only the gunner's client gives them damage. The platform's turn and the gun's heat stream to the others as a car's
/// state does. It lives on the vehicle's root, beside the vehicle's own script, which drives it.
namespace velk {

class PlayerScript;
struct DamageMessage;

class MountedGun : public Kelvor::Behaviour {
public:
    static void Describe(engine::Type<MountedGun>& type);

    /// The gunner's control, each frame on his client.
    void GunnerDrive(PlayerScript& gunner);
    /// Each frame on every client: followers turn toward the streamed aim, the barrels spin, the gun cools.
    void GunUpdate(bool simulatedHere);
    /// The gun's state to the other clients.
    void NetSend();

    void CreateShot(engine::Vec3 rayOrigin, engine::Vec3 rayDirection);
    void _CreateShot(engine::Vec3 rayOrigin, engine::Vec3 rayDirection, KelvorMessageInfo info);
    void _GunState(engine::Quat rotation, float heat, KelvorMessageInfo info);
    engine::Routine CreateBullet(engine::Vec3 shotPoint, std::shared_ptr<DamageMessage> dm);

    engine::Ref<engine::Object> platform;
    std::vector<engine::Ref<engine::Object>> turrelGun;    // barrels that spin while it fires
    std::vector<engine::Ref<engine::Object>> turrelShoot;  // muzzles, each with its shot's sound
    engine::Ref<engine::Object> bulletPrefab;
    int gunnerSeat = 1;
    float damage = 20;
    float distance = 1000;
    float shootDeltaTime = 0.5f;  // seconds between bursts
    float lastShootTime = -1000;
    float overHeat = 0;
    engine::Quat newRotation{1, 0, 0, 0};
    float newOverHeat = 0;
    bool flagNewData = false;

private:
    /// The line down the gunner's crosshair: from his seat's camera point, else from his own camera.
    engine::Ray AimRay(const PlayerScript& gunner) const;
    /// The seated gunner's pawn, or null.
    engine::Ref<PlayerScript> Gunner() const;
};

}  // namespace velk
