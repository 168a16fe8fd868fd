#pragma once

#include "engine/scene/component.h"

/// The bomb of the bomb mode as it lies in the world: who is defusing it and since when, the defuse progress bar of the
/// local defuser, the report of a finished defuse to the mode, and its fall into place at a respawn. A defuse is timed
/// on the defuser's own client, from the touches it receives there; a gap of more than half a second loses it.
namespace velk {

class PlayerScript;

class BombScript : public engine::Component {
public:
    static void Describe(engine::Type<BombScript>& type);

    void Update() override;

    /// A defuse touch by a player aiming at the bomb with the use key held, or by a bot beside it. Team 0's touches
    /// start nothing but keep a running defuse alive.
    void ActivateByPlayer(PlayerScript& player);
    /// The player defusing, else the expected sapper while he lives, else null.
    PlayerScript* GetPossibleSapper() const;
    void SetPossibleSapper(PlayerScript* player);
    /// Back to idle, not defused, falling into place.
    void Respawn();
    /// The local defuser's progress bar.
    void UpdateHUD();
    void BombDisarm();

    bool disarmed() const { return _disarmed; }
    void SetDisarmed(bool value);
    bool defusing() const { return _defusing; }
    /// Seconds of continuous defusing needed.
    static float reloadTime();

private:
    engine::Routine _Settle();

    bool _disarmed = false;
    bool _defusing = false;
    float rechargingWeaponStart = 0;  // game seconds
    float rechargingWeaponTick = 0;   // game seconds of the last touch
    engine::Ref<PlayerScript> _sapper;
    engine::Ref<PlayerScript> _possibleSapper;
    engine::RoutineHandle _settling;
};

}  // namespace velk
