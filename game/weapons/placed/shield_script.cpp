/*
 * Keeps a placed shield from its owner lookup to its breaking, and counts the ones this client
 * placed. Start raises the shared count and Destroy lowers it, while canUse reads it to refuse
 * another shield. ApplyDamage wears the health down and, at zero, has _Die run on all clients in a
 * room or just here outside one.
 */
#include "game/weapons/placed/shield_script.h"

#include "engine/assets/templates.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_events.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/pawn.h"
#include "game/player/player_script.h"
#include "game/weapons/pawn_link.h"

namespace velk {
namespace {

constexpr float kOwnerRetry = 1;                         // seconds between two looks for the owner
const engine::Color kRefusedColor{1, 0.92f, 0.016f, 1};  // yellow
constexpr float kRefusedFor = 2;                         // seconds

}  // namespace

int ShieldScript::_localRc = 0;

void ShieldScript::Describe(engine::Type<ShieldScript>& type) {
    using S = ShieldScript;
    type.Base<Kelvor::Behaviour>()
        .Field("blueMesh", &S::blueMesh)
        .Field("health", &S::health)
        .Field("ragdollPrefab", &S::ragdollPrefab)
        .Message("SetOwner", &S::SetOwner)
        .Message("ApplyDamage", &S::ApplyDamage)
        .Remote("_Die", &S::_Die);
}

void ShieldScript::Start() {
    engine::Ref<KelvorView> view = kelvorView();
    type = !view || view->isMine() ? 0 : 1;
    // The counted flag pairs this step with the one in Destroy, so a shield that was never added
    // is never taken off the count, and none is added twice.
    if (type == 0 && !counted) {
        ++_localRc;
        counted = true;
    }
    StartRoutine(_WaitOwner());
}

void ShieldScript::Destroy() {
    if (counted) --_localRc;
    counted = false;
}

bool ShieldScript::canUse(PlayerScript& player) {
    if (_localRc < 1) return true;
    // The refusal holds for whoever asks, but the message is shown just for a player of type 0 who
    // is not a bot, and only if the battle has a HUD.
    UIHUD* hud = player.type == 0 && !player.bot && Velk::BCS ? Velk::BCS->hud.get() : nullptr;
    if (hud && hud->sm) hud->sm->ShowMessage(Localize::T("ui_itemplaceerrorturrel"), kRefusedColor, kRefusedFor);
    return false;
}

engine::Routine ShieldScript::_WaitOwner() {
    engine::Ref<KelvorView> view = kelvorView();
    // Placement data gives the owner's id and gets a single look; without data the search by the
    // view's owner repeats every second.
    if (view && !view->instantiationData().empty()) {
        if (Velk::BCS) {
            if (auto pawn = Velk::BCS->FindPlayerById(view->instantiationData()[0].AsInt(-1)))
                SetOwner(engine::Ref<engine::Object>(pawn->object()));
        }
        co_return;
    }
    while (!_owner) {
        if (Velk::BCS && view) {
            if (auto pawn = Velk::BCS->FindPlayerByPP(view->owner()))
                SetOwner(engine::Ref<engine::Object>(pawn->object()));
        }
        if (_owner) co_return;
        co_await engine::Seconds(kOwnerRetry);
    }
}

void ShieldScript::SetOwner(engine::Ref<engine::Object> pawn) {
    engine::Ref<PlayerScript> player = pawn ? pawn->Get<PlayerScript>() : nullptr;
    if (!player) return;
    _owner = player;
    DisplayOnwner();
}

void ShieldScript::DisplayOnwner() {
    // Until an owner is known the look is left as it is; SetOwner calls this again once it has
    // one.
    if (!blueMesh || !_owner) return;
    bool teams = Velk::BCS && Velk::BCS->gameMode == GameMode::teams;
    bool blue = teams ? _owner->getTeam() == 1 : _owner->type != 0;
    blueMesh->SetActive(blue);
    for (const auto& child : object()->children()) {
        if (child != blueMesh && child->name() == "model") child->SetActive(!blue);
    }
}

void ShieldScript::ApplyDamage(std::shared_ptr<DamageMessage> message) {
    if (!message || _dead) return;
    health -= message->damage;
    // Exactly zero breaks the shield: 100 less hits of 60 and 40. As _dead is set in _Die, a
    // further hit before the message arrives can send it again, and _Die ignores the repeat.
    if (health > 0) return;
    engine::Ref<KelvorView> view = kelvorView();
    if (view && OrdaneNetwork::inRoom()) {
        view->RPC("_Die", KelvorTargets::All);
    } else {
        _Die({});
    }
}

void ShieldScript::_Die(KelvorMessageInfo) {
    if (_dead) return;
    _dead = true;
    if (ragdollPrefab) {
        // The debris is made while the shield still stands, because its place, rotation and the
        // transforms of its parts are read from the shield.
        engine::Ref<engine::Object> debris =
            engine::Instantiate(ragdollPrefab, object()->position(), object()->rotation());
        if (debris) {
            debris->SetActive(true);
            Pawn::CopyTransformsRecurse(*object(), *debris);
        }
    }
    engine::Ref<KelvorView> view = kelvorView();
    // The owner's copy is destroyed over the network; another client's copy is switched off.
    if (!view || view->isMine()) {
        DestroyNetworked(object());
    } else {
        object()->SetActive(false);
    }
}

}  // namespace velk
