#include "game/weapons/placed/ammo_car.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/survival/survival.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/weapons/damage_message.h"

namespace velk {
namespace {

bool InRoom() { return OrdaneNetwork::inRoom() && !OrdaneNetwork::offlineMode(); }

}  // namespace

void AmmoCar::Describe(engine::Type<AmmoCar>& type) {
    type.Base<Pawn>()
        .Field("maxHealth", &AmmoCar::maxHealth)
        .Field("carRagdollPrefab", &AmmoCar::carRagdollPrefab)
        .Needed()
        .Field("sirenSource", &AmmoCar::sirenSource)
        .Field("siren", &AmmoCar::siren)
        .Property(
            "health", [](const AmmoCar& self) { return self.health; },
            [](AmmoCar& self, int value) { self.health = engine::Clamp(value, 1, self.maxHealth); })
        .Message("ApplyDamage", &AmmoCar::ApplyDamage)
        .Remote("_ApplyDamage", &AmmoCar::_ApplyDamage)
        .Remote("_Die", &AmmoCar::_Die);
}

void AmmoCar::Wake() { health = maxHealth; }

engine::Ref<engine::Collider> AmmoCar::getCollider() { return object()->GetInChildren<engine::Collider>(); }

bool AmmoCar::TakesHitOn(const engine::Object* hit) const {
    return !hit || hit == object() || hit->layer() == GameLayer::Bones;
}

void AmmoCar::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (!dm || dead || !TakesHitOn(dm->tr.get())) return;
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_ApplyDamage", KelvorTargets::MasterClient, {static_cast<int>(dm->damage)});
    _ApplyDamage(dm->damage, KelvorMessageInfo::ForView(view));
}

void AmmoCar::_ApplyDamage(int damage, const KelvorMessageInfo&) {
    if (dead || (InRoom() && !OrdaneNetwork::isMasterClient()) || damage <= 0) return;
    health -= damage;
    if (health < 1) Die();
}

void AmmoCar::Die() {
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_Die", KelvorTargets::All);
    _Die(KelvorMessageInfo::ForView(view));
}

void AmmoCar::_Die(const KelvorMessageInfo& info) {
    // Only the master counts the car's health, so only he may wreck it.
    if (dead || (info.sender && !info.sender->IsMasterClient())) return;
    dead = true;
    health = 0;
    if (carRagdollPrefab) {
        if (engine::Ref<engine::Object> wreck =
                engine::Instantiate(carRagdollPrefab, object()->position(), object()->rotation())) {
            wreck->SetActive(true);
            CopyTransformsRecurse(*object(), *wreck);
        }
    }
    if (Survival::instance) Survival::instance->AmmoCarDead();
    object()->SetActive(false);
}

void AmmoCar::PlaySiren() {
    if (!sirenSource || !siren) return;
    sirenSource->clip = siren;
    sirenSource->Play();
}

void AmmoCar::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) {
    if (stream.isWriting()) {
        stream.SendNext(engine::Value(health));
        return;
    }
    engine::Value read = stream.ReceiveNext();
    if (read.isNumber() && !dead) health = engine::Clamp(read.AsInt(), 0, maxHealth);
}

}  // namespace velk
