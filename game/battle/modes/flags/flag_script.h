#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// The flag of one team in capture the flag: it stands on its base, hangs on a carrier's back, or lies where its
/// carrier fell. A touch by a pawn played here becomes a battle call; every client applies the changes in the order
/// the realtime server relays them, and a change that does not follow from the flag's current state is dropped, so a
/// flag taken by two at once goes to the first.
namespace engine {
class Collider;
}

namespace velk {

class PlayerScript;

enum class FlagState { onBase = 0, captured = 1, dropped = 2 };

struct FlagStateStruct {
    int team = 0;
    FlagState state = FlagState::onBase;
    int playerCaptured = 0;  // online id of the last player named in a change
    float droppedTime = 0;   // engine time of the drop
};

/// Whether a received change follows from the flag's state: a flag is taken only when nobody carries it, dropped
/// or scored only by its carrier, and a lying flag may go home from anyone.
bool FlagChangeAllowed(const FlagStateStruct& current, FlagState next, int playerId);

class FlagScript : public engine::Component {
public:
    static void Describe(engine::Type<FlagScript>& type);

    void Start() override;
    void Update() override;

    /// Applies a change of the flag of `team`; a change of another team's flag is not this one's.
    void ChangeFlagState(int team, int state, int playerId);
    /// The base's trigger, and the dropped flag's through its touch object.
    void OnTriggerStay(engine::Ref<engine::Collider> other);
    /// A touch of the base, and of the dropped flag, by a pawn that this client plays. Bots, whose bodies are moved
    /// by their agents and meet no trigger, touch by their reach.
    void TouchBase(PlayerScript& pawn);
    void TouchDropped(PlayerScript& pawn);
    /// A collider in the dropped flag's trigger, passed on by its touch object.
    void MyOnCollisionEnter(engine::Ref<engine::Collider> other);

    /// Whether this flag's capture by `playerId` may still be counted, once.
    bool TakeCapture(int playerId);

    engine::Ref<engine::Object> flag;         // the body that moves between base, carrier and ground
    engine::Ref<engine::Object> flagBase;     // where it stands on its base
    engine::Ref<engine::Object> flagTouchGO;  // the dropped flag's trigger
    FlagStateStruct flagState;
    int team = 0;
    float dropTimeToReturn = 20;             // seconds
    engine::Ref<engine::Object> pointsText;  // the floating text template

    /// Half a second after a drop the flag comes to rest on the ground under it.
    void MakeFlagRigidbody();
    static constexpr float kFallDelay = 0.5f;

private:
    void AttachTo(const engine::Ref<engine::Object>& holder);
    void SetTouchable(bool touchable);
    void StopCarrying(int playerId);
    bool _captureCounted = true;
    float _lastTouch = -1;
};

/// Passes the touches of a dropped flag's trigger to its flag.
class FlagTouchScript : public engine::Component {
public:
    static void Describe(engine::Type<FlagTouchScript>& type);

    void OnTriggerStay(engine::Ref<engine::Collider> other);

    engine::Ref<FlagScript> fs;
};

/// The pawn of a collider and whether this client plays it: the own pawn or a bot hosted here.
PlayerScript* FlagToucher(const engine::Collider& collider);

}  // namespace velk
