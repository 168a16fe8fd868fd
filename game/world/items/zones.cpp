/*
 * Reacts to colliders entering or leaving trigger volumes by acting on the player behind them. The
 * physics callbacks arrive as the messages registered in Describe. The teleport and the jump pad
 * climb to the root of what entered and send it a message, while the killing zone calls the pawn's
 * script directly with damage built by DamageFor. The reverb volume only switches the zone it
 * refers to. Colliders that fail a handler's test are ignored silently.
 */
#include "game/world/items/zones.h"

#include "engine/audio/audio_reverb_zone.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "game/backend/player_config.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"

namespace velk {

void TeleportScript::Describe(engine::Type<TeleportScript>& type) {
    type.Base<engine::Component>()
        .Field("CheckPoint", &TeleportScript::CheckPoint)
        .Message("OnTriggerEnter", &TeleportScript::OnTriggerEnter);
}

// The collider may sit on a child of the player, so the tag is tested on the root, which also
// receives the message.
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

// The 0 in the fourth component keeps the player's position out of the direction. The result is
// not normalized: a scale of 2 along the forward axis doubles its length.
void JumperScript::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!other) return;
    auto player = other->object()->root();
    // A project without this layer yields an empty optional, and then nobody is pushed.
    if (auto local = engine::LayerNamed("ThisPlayer"); !local || player->layer() != *local) return;
    // Through the player's transform, so its scale counts.
    engine::Vec3 direction = engine::Vec3(player->worldMatrix() * engine::Vec4(engine::kForward, 0));
    player->Send("JumperPush", direction, force);
}

void KillingZone::Describe(engine::Type<KillingZone>& type) {
    type.Base<engine::Component>().Message("OnTriggerEnter", &KillingZone::OnTriggerEnter);
}

// The script is looked up on the collider's own object, not on the root, so a collider on a child
// without a PlayerScript does nothing here.
void KillingZone::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    auto pawn = other ? other->object()->Get<PlayerScript>() : nullptr;
    // Only a pawn this client controls: its own player or its bots.
    if (!pawn || pawn->viewType != 0) return;
    pawn->ApplyDamage(DamageFor(pawn->object()->position(), pawn->onlineId));
}

std::shared_ptr<DamageMessage> KillingZone::DamageFor(engine::Vec3 pawnPosition, int onlineId) {
    constexpr int kLethal = 10;  // times the greatest health, past any armour
    auto damage = std::make_shared<DamageMessage>();
    const PlayerConfig* config = PlayerConfig::playerConfig();
    // The product has to fit 16 bits: a maxHealth of 100 gives 1000, and 3276 is the greatest that
    // fits. Without a loaded config the default of PlayerConfig applies.
    damage->damage = static_cast<std::int16_t>(kLethal * (config ? config->maxHealth : PlayerConfig{}.maxHealth));
    damage->SetWeaponType(WeaponType::Generic);
    damage->id_killer = onlineId;
    damage->damagePos = pawnPosition;
    return damage;
}

void ReverbScript::Describe(engine::Type<ReverbScript>& type) {
    type.Base<engine::Component>()
        .Field("reverb", &ReverbScript::reverb)
        .Message("OnTriggerEnter", &ReverbScript::OnTriggerEnter)
        .Message("OnTriggerExit", &ReverbScript::OnTriggerExit);
}

namespace {

// The collider is tested before it is followed, so a null one counts as no player, as does a
// missing layer.
bool OnPlayerLayer(const engine::Ref<engine::Collider>& collider) {
    auto player = engine::LayerNamed("Player");
    return collider && player && collider->object()->layer() == *player;
}

}  // namespace

void ReverbScript::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (reverb && OnPlayerLayer(other)) reverb->SetEnabled(true);
}

void ReverbScript::OnTriggerExit(engine::Ref<engine::Collider> other) {
    if (reverb && OnPlayerLayer(other)) reverb->SetEnabled(false);
}

}  // namespace velk
