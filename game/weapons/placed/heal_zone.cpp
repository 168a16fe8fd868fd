/*
 * Settles the zone on the ground, then heals the living players found in its box collider on each
 * physics step, timing them one by one through a map keyed by their network view. Start sets the
 * position, the end timer and, on a client that does not own the view, the search for the owner.
 * Healing does not wait for that search.
 */
#include "game/weapons/placed/heal_zone.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/player/pawn.h"
#include "game/player/player_script.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/placed/pawns_in_volume.h"

namespace velk {
namespace {

constexpr engine::LayerMask kGroundMask = 8449;  // Default, Cubes and Item
constexpr float kGroundSearch = 50;              // units below the zone
constexpr float kAboveStart = 0.1f;
constexpr int kHealth = 10;  // the pawn's kind of health

}  // namespace

void HealZone::Describe(engine::Type<HealZone>& type) {
    type.Base<GameMapItem>()
        .Field("dilayHill", &HealZone::dilayHill)
        .Field("hillCount", &HealZone::hillCount)
        .Field("timeLive", &HealZone::timeLive)
        .Message("SetOwner", &HealZone::SetOwner)
        .Message("DestroyToTimer", &HealZone::DestroyToTimer);
}

void HealZone::Start() {
    pv = KelvorView::Get(*object());
    // The ray starts 0.1 above the origin, so a zone already lying on the surface still has it
    // ahead of the ray. With no hit within 50 units the zone stays where it was placed.
    engine::Ray down{object()->position() + engine::kUp * kAboveStart, -engine::kUp};
    if (auto ground = engine::Physics::Raycast(down, kGroundSearch, kGroundMask)) object()->SetPosition(ground->point);
    CallLater(static_cast<float>(timeLive), [this] { DestroyToTimer(); }, "DestroyToTimer");
    if (pv && !pv->isMine()) StartRoutine(FindOwner());
}

engine::Routine HealZone::FindOwner() {
    while (!_owner && pv) {
        const engine::Array& data = pv->instantiationData();
        // With two or more values the first is the pawn's id; otherwise the view's owner is used.
        // A failed look is repeated next frame.
        if (data.size() > 1 && Velk::BCS) {
            engine::Ref<Pawn> pawn = Velk::BCS->FindPawnById(data[0].AsInt(-1));
            if (auto* player = dynamic_cast<PlayerScript*>(pawn.get())) _owner = player;
        } else {
            _owner = PlayerScript::FromKelvor(pv->owner());
        }
        if (!_owner) co_await engine::NextFrame();
    }
}

void HealZone::SetOwner(engine::Ref<engine::Object> pawn) { _owner = pawn ? pawn->Get<PlayerScript>() : nullptr; }

void HealZone::PhysicsStep() {
    engine::Ref<engine::BoxCollider> volume = object()->Get<engine::BoxCollider>();
    if (!volume) return;
    float now = engine::Time::now();
    for (const engine::Ref<Pawn>& pawn : PawnsInBox(*volume)) {
        auto* player = dynamic_cast<PlayerScript*>(pawn.get());
        if (!player || player->dead) continue;
        engine::Ref<KelvorView> view = player->kelvorView();
        if (auto next = nextDamage.find(view); next != nextDamage.end() && next->second > now) continue;
        // Counted from this step, not from the time that was due: a heal at 10.0 with a delay of 1
        // bars the next until 11.0, even if the player leaves and comes back.
        nextDamage[view] = now + dilayHill;
        player->GiveHealth(kHealth, hillCount);
    }
}

void HealZone::DestroyToTimer() {
    // A copy whose view belongs to another client does nothing here when its timer ends.
    if (!pv || pv->isMine()) DestroyNetworked(object());
}

}  // namespace velk
