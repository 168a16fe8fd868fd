#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Collider;
}

namespace velk {

class PlayerScript;

namespace survival {

/// A living player touches a revive token.
struct ReviveTouch {
    float age = 0;                  // seconds since the token started
    bool toucherSimulated = false;  // the toucher is simulated on this client
    bool toucherAlive = false;
    bool toucherIsOwnPlayer = false;  // the local player himself, not a bot this client hosts
    bool fallenExists = false;
    bool fallenIsOwnPlayer = false;
};

struct ReviveOutcome {
    bool taken = false;   // the token goes
    bool revive = false;  // the fallen player is asked to come back at the token
    bool save = false;    // the local player earns a rescue
};

/// A token ignores touches in its first seconds, and any from a player that is dead or played elsewhere.
inline constexpr float kReviveGrace = 3;
ReviveOutcome Revive(const ReviveTouch& touch);

}  // namespace survival

/// What a fallen survival player leaves where he fell, on every client: a living team mate who walks into it brings
/// him back there. It goes once it is taken, or once its player is alive again or gone.
class SurvivalRespawnScript : public engine::Component {
public:
    static void Describe(engine::Type<SurvivalRespawnScript>& type);

    void SetPlayer(engine::Ref<PlayerScript> player);
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Ref<engine::Collider> other);

    engine::Ref<PlayerScript> _playerScript;
    bool initialized = false;
    float _startTime = 0;
};

}  // namespace velk
