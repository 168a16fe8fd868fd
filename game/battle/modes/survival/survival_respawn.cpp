/*
 * Moves a revive token onto walkable ground and turns a player's touch into a revive. The trigger
 * handler gathers the facts of the touch into a plain struct, a function without side effects
 * decides on them, and the handler applies the outcome. The player reference drives the removal
 * too: until SetPlayer has run, the per-frame check leaves the token alone.
 */
#include "game/battle/modes/survival/survival_respawn.h"

#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/player/player_script.h"

namespace velk {
namespace {

constexpr float kNavReach = 10;  // a token lying off the walkable ground moves onto it from this far

PlayerScript* OwnPlayer() { return Velk::BCS ? Velk::BCS->ps.get() : nullptr; }

}  // namespace

namespace survival {

ReviveOutcome Revive(const ReviveTouch& touch) {
    ReviveOutcome outcome;
    // At an age of 2.9 nothing is set and the token stays; from 3 on, a touch by a living,
    // simulated player takes it, even when the fallen player is gone and nobody is revived.
    if (touch.age < kReviveGrace || !touch.toucherSimulated || !touch.toucherAlive) return outcome;
    outcome.taken = true;
    outcome.revive = touch.fallenExists;
    // A rescue counts for the own player alone, and never for bringing back oneself.
    outcome.save = touch.fallenExists && touch.toucherIsOwnPlayer && !touch.fallenIsOwnPlayer;
    return outcome;
}

}  // namespace survival

void SurvivalRespawnScript::Describe(engine::Type<SurvivalRespawnScript>& type) {
    type.Base<engine::Component>()
        .Property("initialized", [](const SurvivalRespawnScript& self) { return self.initialized; })
        .Message("SetPlayer", &SurvivalRespawnScript::SetPlayer)
        .Message("OnTriggerEnter", &SurvivalRespawnScript::OnTriggerEnter);
}

void SurvivalRespawnScript::SetPlayer(engine::Ref<PlayerScript> player) {
    // Lets Update tell a token still waiting for its player from one whose player has left.
    initialized = true;
    _playerScript = std::move(player);
}

void SurvivalRespawnScript::Start() {
    if (const auto& mesh = engine::ActiveNavMesh()) {
        if (auto hit = mesh->SamplePosition(object()->position(), kNavReach)) object()->SetPosition(hit->position);
    }
    _startTime = engine::Time::now();
}

void SurvivalRespawnScript::Update() {
    if (initialized && (!_playerScript || !_playerScript->dead)) engine::Destroy(object());
}

void SurvivalRespawnScript::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!other || other->object()->root()->tag() != GameTag::Player) return;
    engine::Ref<PlayerScript> toucher = other->object()->GetInParents<PlayerScript>();
    if (!toucher) return;
    engine::Ref<KelvorView> view = KelvorView::Get(*toucher->object());
    PlayerScript* own = OwnPlayer();
    survival::ReviveTouch touch{
        .age = engine::Time::now() - _startTime,
        .toucherSimulated = !view || view->isMine(),
        .toucherAlive = !toucher->dead,
        .toucherIsOwnPlayer = own && toucher.get() == own,
        .fallenExists = static_cast<bool>(_playerScript),
        .fallenIsOwnPlayer = own && _playerScript.get() == own,
    };
    survival::ReviveOutcome outcome = survival::Revive(touch);
    if (!outcome.taken) return;
    // A revive implies that _playerScript was set when the touch was built, so it is used without
    // another check.
    if (outcome.revive) {
        engine::Vec3 at = object()->position();
        _playerScript->SurvivalRespawn(at, engine::EulerAngles(object()->rotation()).y);
    }
    if (outcome.save && Velk::BCS) ++Velk::BCS->bonusCounters.saves;
    engine::Destroy(object());
}

}  // namespace velk
