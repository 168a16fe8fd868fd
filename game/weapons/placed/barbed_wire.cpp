/*
 * Runs a placed wire that takes its team and killer id from the player who set it down and breaks
 * under certain weapons. Start launches FindOwner, which keeps trying until SetOwner has stored
 * the player, passed his team and id to the damage volume and chosen the visible model.
 * ApplyDamage counts health on the client that handles the hit, and _Die then removes or hides the
 * wire.
 */
#include "game/weapons/placed/barbed_wire.h"

#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/placed/trap_rules.h"
#include "game/weapons/projectiles/fire.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr float kOwnerRetry = 1;  // seconds between two looks for the owner

// No table, a number outside it or an empty row gives no group; WireTakesDamage still gets the
// weapon type and decides with that.
std::optional<WeaponGroup> GroupOf(int weaponType) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, weaponType)) return std::nullopt;
    const auto& row = Velk::IS->weaponParams[static_cast<std::size_t>(weaponType)];
    return row ? std::optional(row->weaponGroup) : std::nullopt;
}

}  // namespace

void Barbedwire::Describe(engine::Type<Barbedwire>& type) {
    type.Base<Kelvor::Behaviour>()
        .Field("blueMesh", &Barbedwire::blueMesh)
        .Field("health", &Barbedwire::health)
        .Message("SetOwner", &Barbedwire::SetOwner)
        .Message("ApplyDamage", &Barbedwire::ApplyDamage)
        .Remote("_Die", &Barbedwire::_Die);
}

void Barbedwire::Start() {
    _health = health;
    _dead = false;
    StartRoutine(FindOwner());
}

engine::Routine Barbedwire::FindOwner() {
    engine::Ref<KelvorView> view = kelvorView();
    while (!_owner) {
        if (Velk::BCS && view) {
            if (engine::Ref<PlayerScript> pawn = Velk::BCS->FindPlayerByPP(view->owner()))
                SetOwner(engine::Ref<engine::Object>(pawn->object()));
        }
        // Checked before the wait, so a find ends the routine at once. The loop also ends when
        // SetOwner is called from elsewhere during the wait.
        if (_owner) co_return;
        co_await engine::Seconds(kOwnerRetry);
    }
}

void Barbedwire::SetOwner(engine::Ref<engine::Object> pawn) {
    engine::Ref<PlayerScript> player = pawn ? pawn->Get<PlayerScript>() : nullptr;
    // A pawn without a PlayerScript leaves the owner as it was, and FindOwner goes on looking.
    if (!player) return;
    _owner = player;
    if (engine::Ref<GasDamageScript> volume = object()->GetInChildren<GasDamageScript>(engine::Search::All)) {
        volume->team = player->getTeam();
        volume->killer_ID = static_cast<std::int16_t>(player->onlineId);
    }
    DisplayOwner();
}

void Barbedwire::DisplayOwner() {
    if (!blueMesh || !_owner) return;
    bool teams = Velk::BCS && Velk::BCS->gameMode == GameMode::teams;
    bool blue = teams ? _owner->getTeam() == 1 : _owner->type != 0;
    blueMesh->SetActive(blue);
    // The child named "model" is the counterpart of `blueMesh`: exactly one of the two looks is
    // switched on.
    for (const auto& child : object()->children()) {
        if (child != blueMesh && child->name() == "model") child->SetActive(!blue);
    }
}

void Barbedwire::ApplyDamage(std::shared_ptr<DamageMessage> message) {
    if (!message || _dead || !WireTakesDamage(message->weaponType, GroupOf(message->weaponType))) return;
    _health -= message->damage;
    // The wire holds at exactly 0: with 5 left, a hit of 5 leaves it standing, and a further hit
    // of 1 breaks it.
    if (_health >= 0) return;
    // Set before the message goes out, so hits that land before _Die arrives do not send it again.
    _dead = true;
    engine::Ref<KelvorView> view = kelvorView();
    if (view && OrdaneNetwork::inRoom()) {
        view->RPC("_Die", KelvorTargets::All);
    } else {
        _Die({});
    }
}

void Barbedwire::_Die(KelvorMessageInfo) {
    _dead = true;
    engine::Ref<KelvorView> view = kelvorView();
    // The client that owns the view destroys the wire over the network; the others hide their
    // copy.
    if (!view || view->isMine()) {
        DestroyNetworked(object());
    } else {
        object()->SetActive(false);
    }
}

}  // namespace velk
