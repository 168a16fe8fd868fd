#pragma once

#include <memory>

#include "game/net/kelvor_view.h"
#include "game/player/pawn.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// The supply car of survival: a scene object on the map that monsters go for like any pawn. The master counts its
/// health, which its view streams to the others; at none it is wrecked on every client and the mode is told.
namespace velk {

struct DamageMessage;

class AmmoCar : public Pawn, public IKvnObservable {
public:
    static void Describe(engine::Type<AmmoCar>& type);

    void Wake() override;
    /// The solid box on the chassis, where the monsters' reach is measured to.
    engine::Ref<engine::Collider> getCollider() override;

    void ApplyDamage(std::shared_ptr<DamageMessage> dm);
    void _ApplyDamage(int damage, const KelvorMessageInfo& info);
    void Die();
    void _Die(const KelvorMessageInfo& info);
    void PlaySiren();

    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    /// Whether a hit on that object counts: the car itself, or a bone.
    bool TakesHitOn(const engine::Object* hit) const;

    int health = 100;
    int maxHealth = 1000;
    engine::Ref<engine::Object> carRagdollPrefab;  // the wreck
    engine::Ref<engine::AudioSource> sirenSource;
    std::shared_ptr<engine::AudioClip> siren;
};

}  // namespace velk
