#pragma once

#include <memory>
#include <vector>

#include "game/net/kelvor_view.h"
#include "game/player/pawn.h"
#include "game/world/map_item.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// The supply car of survival: a scene object on the map that monsters go for like any pawn. The master counts its
/// health, which its view streams to the others; at none it is wrecked on every client and the mode is told. Its
/// slots hand out health, ammunition, grenades and mines to the players who use them, and come back after a while;
/// the mine slots only when the next wave starts.
namespace velk {

struct DamageMessage;
class AmmoCar;
class PlayerScript;

/// A slot of the supply car: a usable part of the car that hands out one kind of supply.
class ItemProxy : public ItemBase {
public:
    static void Describe(engine::Type<ItemProxy>& type);

    enum class RespItemType : int { health = 0, ammo = 1, grenade = 2, mine = 3 };

    void Wake() override;
    /// A player uses the slot: the car hands it out to him.
    void Activate(engine::Ref<engine::Component> player);

    RespItemType type = RespItemType::health;
    engine::Ref<AmmoCar> car;
};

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
    void Update() override;

    /// On the using player's client: hands the slot's supply to the pawn and tells everyone that the slot is used.
    void ActivateSlot(ItemProxy& itemProxy, PlayerScript& ps);
    void _ActivateSlot(int index, const KelvorMessageInfo& info);
    /// The used mine slots come back.
    void RestoreMine();

    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) override;

    /// Whether a hit on that object counts: the car itself, or a bone.
    bool TakesHitOn(const engine::Object* hit) const;

    int health = 100;
    int maxHealth = 1000;
    engine::Ref<engine::Object> carRagdollPrefab;  // the wreck
    engine::Ref<engine::AudioSource> sirenSource;
    std::shared_ptr<engine::AudioClip> siren;
    std::vector<engine::Ref<ItemProxy>> respItems;
    /// When each used slot comes back, on the engine's clock.
    std::vector<float> _activateTime;
};

}  // namespace velk
