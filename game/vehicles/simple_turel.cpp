/*
 * Passes a vehicle's seat, frame and network calls on to a gun on a stand, with seat 0 as the
 * gunner's.
 */
#include "game/vehicles/simple_turel.h"

#include "engine/scene/object.h"
#include "game/player/player_script.h"
#include "game/vehicles/mounted_gun.h"

namespace velk {

void SimpleTurelScript::Describe(engine::Type<SimpleTurelScript>& type) {
    type.Base<TransportScript>().Field("gun", &SimpleTurelScript::gun).Needed();
}

void SimpleTurelScript::TransportDrive(int driverNum) {
    if (!gun || driverNum != 0) return;
    if (engine::Ref<PlayerScript> gunner = PawnOf(driversId[0])) gun->GunnerDrive(*gunner);
}

void SimpleTurelScript::TransportUpdate(int numPlace) {
    if (!gun || isDead()) return;
    bool gunnerThere = !driversId.empty() && driversId[0] != 0;
    // With a gunner seated, only his client has numPlace 0; with the seat empty, the view's owner
    // stands in for him.
    bool here = gunnerThere ? numPlace == 0 : (kelvorView() && kelvorView()->isMine());
    gun->GunUpdate(here || !Networked());
}

void SimpleTurelScript::NetSender(int numPlace) {
    if (gun && Networked() && numPlace == 0) gun->NetSend();
}

}  // namespace velk
