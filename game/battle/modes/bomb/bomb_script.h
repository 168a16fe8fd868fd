#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// The bomb of the bomb mode as it lies in the world, rides on its carrier's back or sits planted at a bomb site: who
/// carries it, the planting of its carrier, who is defusing it and since when, the progress bar of the local planter or
/// defuser, the report of a finished defuse to the mode, and its place on the ground where it is dropped. A plant and a
/// defuse are timed on the client of the one who does it, from the touches it receives there; a gap of more than half a
/// second loses them. Who takes it, where it falls and where it was planted are battle calls that the realtime server
/// hands to every client in one order, and a change that does not follow from the bomb's state is dropped, so a bomb
/// taken by two at once goes to the first.
namespace velk {

class PlayerScript;

enum class BombState { lying = 0, carried = 1, planted = 2 };

class BombScript : public engine::Component {
public:
    static void Describe(engine::Type<BombScript>& type);

    void Update() override;

    /// A touch by a player or a bot: the carrier's plant touch at a bomb site, or once the bomb is planted a defuse
    /// touch. Team 0's touches of a planted bomb start nothing but keep a running defuse alive.
    void ActivateByPlayer(PlayerScript& player);
    /// The player defusing, else the expected sapper while he lives, else null.
    PlayerScript* GetPossibleSapper() const;
    void SetPossibleSapper(PlayerScript* player);
    /// Back to idle, not defused, lying on the ground under where it was put.
    void Respawn();
    /// The local planter's or defuser's progress bar.
    void UpdateHUD();
    void BombDisarm();

    /// The received changes; each is applied only when it follows from the current state.
    bool ApplyTaken(int playerId);
    bool ApplyDropped(int playerId, engine::Vec3 position);
    bool ApplyPlanted(int playerId, engine::Vec3 position);

    bool disarmed() const { return _disarmed; }
    void SetDisarmed(bool value);
    bool defusing() const { return _defusing; }
    bool planting() const { return _planting; }
    BombState state() const { return _state; }
    bool planted() const { return _state == BombState::planted; }
    /// Online id of the carrier, or of the last one while it lies where he dropped it; 0 for none.
    int carrierId() const { return _carrierId; }
    /// The carrier's pawn while it is carried.
    PlayerScript* carrier() const;
    /// Seconds of continuous defusing needed.
    static float reloadTime();
    /// Seconds of continuous planting needed.
    static constexpr float plantTime = 5;

private:
    /// Puts the bomb in the world at a position, with its body and collider on.
    void LieAt(engine::Vec3 position);
    void StopPlanting();
    void Follow(PlayerScript& pawn);
    /// The pawns played on this client near the lying bomb ask for it.
    void OfferToLocalPawns();

    bool _disarmed = false;
    bool _defusing = false;
    float rechargingWeaponStart = 0;  // game seconds
    float rechargingWeaponTick = 0;   // game seconds of the last touch
    engine::Ref<PlayerScript> _sapper;
    engine::Ref<PlayerScript> _possibleSapper;

    BombState _state = BombState::lying;
    int _carrierId = 0;
    engine::Ref<PlayerScript> _carrier;
    engine::Vec3 _lastCarrierPos{0};
    bool _dropAsked = false;
    float _nextTakeRequest = 0;  // game seconds
    bool _planting = false;
    float _plantStart = 0, _plantTick = 0;  // game seconds
    engine::Vec3 _plantPos{0};
};

}  // namespace velk
