#include "game/world/items/zones.h"

#include "engine/physics/collider.h"
#include "engine/scene/layers.h"

namespace velk {

void TeleportScript::Describe(engine::Type<TeleportScript>& type) {
    type.Base<engine::Component>()
        .Field("CheckPoint", &TeleportScript::CheckPoint)
        .Message("OnTriggerEnter", &TeleportScript::OnTriggerEnter);
}

void TeleportScript::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!other || !CheckPoint) return;
    auto player = other->object()->root();
    if (player->tag() != "Player") return;
    player->Send("Teleport", CheckPoint->position(), engine::EulerAngles(CheckPoint->localRotation()));
}

void JumperScript::Describe(engine::Type<JumperScript>& type) {
    type.Base<GameMapItem>()
        .Field("force", &JumperScript::force)
        .Message("OnTriggerEnter", &JumperScript::OnTriggerEnter);
}

void JumperScript::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!other) return;
    auto player = other->object()->root();
    if (auto local = engine::LayerNamed("ThisPlayer"); !local || player->layer() != *local) return;
    // Through the player's transform, so its scale counts.
    engine::Vec3 direction = engine::Vec3(player->worldMatrix() * engine::Vec4(engine::kForward, 0));
    player->Send("JumperPush", direction, force);
}

}  // namespace velk
