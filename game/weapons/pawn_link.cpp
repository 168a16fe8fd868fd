/*
 * Answers questions about pawns by climbing from an object to the `Pawn` or `PlayerScript` above
 * it, or by asking the battle controller. A missing object, pawn or controller turns into null,
 * false or -1, so callers can pass on what they have without checking it first.
 */
#include "game/weapons/pawn_link.h"

#include "engine/scene/object.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/pawn.h"
#include "game/player/player_script.h"

namespace velk {

engine::Ref<engine::Object> PawnObjectOf(const engine::Object& part) {
    engine::Ref<Pawn> pawn = part.GetInParents<Pawn>();
    return pawn ? engine::Ref<engine::Object>(pawn->object()) : nullptr;
}

bool LocalPlayerExists() { return Velk::BCS && Velk::BCS->ps; }

bool IsLocalPlayer(const engine::Ref<engine::Object>& object) {
    engine::Ref<PlayerScript> pawn = object ? object->GetInParents<PlayerScript>() : nullptr;
    // The pawn's own `type` decides, so this works without the battle controller, which
    // `LocalPlayerExists` needs.
    return pawn && pawn->type == 0;
}

void DestroyNetworked(const engine::Ref<engine::Object>& object) {
    if (!object) return;
    if (KelvorView::Get(*object)) {
        OrdaneNetwork::Destroy(object);
    } else {
        engine::Destroy(object);
    }
}

// Reads `Pawn`, while `PawnTeam` reads `PlayerScript`: under a `Pawn` with no `PlayerScript` above
// the object, the id is found but the team is -1.
int PawnOnlineId(const engine::Ref<engine::Object>& pawn) {
    engine::Ref<Pawn> found = pawn ? pawn->GetInParents<Pawn>() : nullptr;
    return found ? found->onlineId : -1;
}

int PawnTeam(const engine::Ref<engine::Object>& pawn) {
    engine::Ref<PlayerScript> found = pawn ? pawn->GetInParents<PlayerScript>() : nullptr;
    return found ? found->team : -1;
}

bool IsTeammate(const engine::Ref<engine::Object>& pawn, int team) {
    // The test for `team >= 0` matters because `PawnTeam` gives -1 for an object without a pawn:
    // with `team` -1, a plain wall would otherwise equal it and pass as a teammate.
    return Velk::BCS && Velk::BCS->gameMode == GameMode::teams && team >= 0 && PawnTeam(pawn) == team;
}

bool IsGhost(const engine::Ref<engine::Object>& pawn) {
    engine::Ref<PlayerScript> found = pawn ? pawn->GetInParents<PlayerScript>() : nullptr;
    return found && found->HasPerk(CharDescObj::CharPerk::Ghost);
}

engine::Ref<engine::Object> PawnByOnlineId(int onlineId) {
    if (!Velk::BCS) return nullptr;
    engine::Ref<PlayerScript> pawn = Velk::BCS->FindPlayerById(onlineId);
    return pawn ? engine::Ref<engine::Object>(pawn->object()) : nullptr;
}

}  // namespace velk
