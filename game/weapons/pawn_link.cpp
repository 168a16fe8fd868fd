#include "game/weapons/pawn_link.h"

#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"

namespace velk {
namespace {

constexpr std::string_view kPawnTag = "Player";

int ThisPlayerLayer() {
    static const int layer = engine::LayerNamed("ThisPlayer").value_or(9);
    return layer;
}

}  // namespace

engine::Ref<engine::Object> PawnObjectOf(const engine::Object& part) {
    for (engine::Ref<engine::Object> at = const_cast<engine::Object*>(&part); at; at = at->parent()) {
        if (at->tag() == kPawnTag) return at;
    }
    return nullptr;
}

bool LocalPlayerExists() {
    for (const auto& pawn : engine::FindTagged(kPawnTag)) {
        if (pawn->layer() == ThisPlayerLayer()) return true;
    }
    return false;
}

bool IsLocalPlayer(const engine::Ref<engine::Object>& object) {
    engine::Ref<engine::Object> pawn = object ? PawnObjectOf(*object) : nullptr;
    return pawn && pawn->layer() == ThisPlayerLayer();
}

void DestroyNetworked(const engine::Ref<engine::Object>& object) {
    if (!object) return;
    if (KelvorView::Get(*object)) {
        OrdaneNetwork::Destroy(object);
    } else {
        engine::Destroy(object);
    }
}

int PawnOnlineId(const engine::Ref<engine::Object>&) { return -1; }
int PawnTeam(const engine::Ref<engine::Object>&) { return -1; }
bool IsTeammate(const engine::Ref<engine::Object>&, int) { return false; }
bool IsGhost(const engine::Ref<engine::Object>&) { return false; }
engine::Ref<engine::Object> PawnByOnlineId(int) { return nullptr; }

}  // namespace velk
