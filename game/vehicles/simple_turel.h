#pragma once

#include "game/vehicles/transport_script.h"

/// A gun on a fixed stand that players board like a vehicle: whoever takes seat 0 turns it with the look input and
/// fires its bursts. It does not move; its aim and heat stream to the others as a car's state does, and its seats,
/// damage, wreck and return at its spawn point are a vehicle's.
namespace velk {

class MountedGun;

class SimpleTurelScript : public TransportScript {
public:
    static void Describe(engine::Type<SimpleTurelScript>& type);

    void TransportDrive(int driverNum) override;
    void TransportUpdate(int numPlace) override;
    void AnimateDriver(int, PlayerScript&) override {}
    void LateAnimateDriver(int, PlayerScript&) override {}
    void NetSender(int numPlace) override;

    engine::Ref<MountedGun> gun;  // worked from seat 0
};

}  // namespace velk
