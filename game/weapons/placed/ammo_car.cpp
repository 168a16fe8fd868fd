/*
 * Runs a supply car whose health and slots are shared over the network. Damage goes from
 * ApplyDamage to the master's _ApplyDamage, which does the subtraction in a room and sends _Die to
 * everyone once health falls below 1. Using a slot starts at ItemProxy::Activate and goes on to
 * the car's ActivateSlot, which supplies the pawn at once; _ActivateSlot then hides the slot on
 * each client and notes when Update may show it again. Outside a room, in the offline room or
 * without a view, the same underscore methods are called directly.
 */
#include "game/weapons/placed/ammo_car.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/mode_config.h"
#include "game/battle/modes/survival/survival.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"

namespace velk {
namespace {

bool InRoom() { return OrdaneNetwork::inRoom() && !OrdaneNetwork::offlineMode(); }

constexpr int kHealthGroup = 10;  // GiveHealth's group of health
constexpr int kSlotHealth = 100;
constexpr int kSlotAmmo = 100;  // for each of the four weapon slots
constexpr int kWeaponSlots = 4;
constexpr float kDefaultRespTime = 30;

/// One of that item, as many as a battle allows at first; none for a number that the catalogue does not hold.
std::optional<FastInventarCnt> SupplyOf(int item) {
    // A missing catalogue, a number outside it and an empty entry all give no supply. Otherwise
    // the first cap is the count: caps of {3, 5} give 3, and an empty list gives 1.
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->itemDesc, item) || !Velk::IS->itemDesc[item]) return std::nullopt;
    const std::vector<int>& caps = Velk::IS->itemDesc[item]->maxUseCnt;
    return FastInventarCnt{FastInventar(InventarType::Items, item), caps.empty() ? 1 : caps[0]};
}

// Asked at each use of a slot, so the mode's config counts from the next use on; without a
// survival mode or its config the wait is 30 seconds.
float SlotRespTime() {
    if (Survival::instance && Survival::instance->config) return Survival::instance->config->carRespItemsTime;
    return kDefaultRespTime;
}

}  // namespace

void ItemProxy::Describe(engine::Type<ItemProxy>& type) {
    type.Base<ItemBase>().Field("type", &ItemProxy::type).Message("Activate", &ItemProxy::Activate);
}

// The car is looked up among the parents, so a slot has to sit below its car in the scene;
// elsewhere `car` stays null and Activate hands out nothing.
void ItemProxy::Wake() { car = object()->GetInParents<AmmoCar>(); }

void ItemProxy::Activate(engine::Ref<engine::Component> player) {
    engine::Log("Activate");
    engine::Ref<PlayerScript> pawn = player ? player->object()->Get<PlayerScript>() : nullptr;
    if (car && pawn) car->ActivateSlot(*this, *pawn);
}

void AmmoCar::Describe(engine::Type<AmmoCar>& type) {
    // The Remote names have to match the strings given to RPC in this file. The `health` property
    // clamps to 1..maxHealth, so setting it cannot bring the car to zero.
    type.Base<Pawn>()
        .Field("maxHealth", &AmmoCar::maxHealth)
        .Field("carRagdollPrefab", &AmmoCar::carRagdollPrefab)
        .Needed()
        .Field("sirenSource", &AmmoCar::sirenSource)
        .Field("siren", &AmmoCar::siren)
        .Property(
            "health", [](const AmmoCar& self) { return self.health; },
            [](AmmoCar& self, int value) { self.health = engine::Clamp(value, 1, self.maxHealth); })
        .Field("respItems", &AmmoCar::respItems)
        .Message("ApplyDamage", &AmmoCar::ApplyDamage)
        .Remote("_ActivateSlot", &AmmoCar::_ActivateSlot)
        .Remote("_ApplyDamage", &AmmoCar::_ApplyDamage)
        .Remote("_Die", &AmmoCar::_Die);
}

void AmmoCar::Wake() {
    health = maxHealth;
    // Runs parallel to `respItems`. Zero means already due, so a slot other than a mine that
    // starts hidden is shown by the first Update.
    _activateTime.assign(respItems.size(), 0);
}

engine::Ref<engine::Collider> AmmoCar::getCollider() { return object()->GetInChildren<engine::Collider>(); }

bool AmmoCar::TakesHitOn(const engine::Object* hit) const {
    // A hit that names no object counts as a hit on the car; one on a child outside the Bones
    // layer does not.
    return !hit || hit == object() || hit->layer() == GameLayer::Bones;
}

void AmmoCar::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (!dm || dead || !TakesHitOn(dm->tr.get())) return;
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_ApplyDamage", KelvorTargets::MasterClient, {static_cast<int>(dm->damage)});
    _ApplyDamage(dm->damage, KelvorMessageInfo::ForView(view));
}

void AmmoCar::_ApplyDamage(int damage, const KelvorMessageInfo&) {
    // In a room a client that is not the master drops the call, and zero or negative damage cannot
    // heal the car. With 10 health left, a hit of 9 leaves 1 and the car stands; a hit of 10
    // wrecks it.
    if (dead || (InRoom() && !OrdaneNetwork::isMasterClient()) || damage <= 0) return;
    health -= damage;
    if (health < 1) Die();
}

// Leaves `dead` unset, because _Die returns early when it is already true and would then build no
// wreck.
void AmmoCar::Die() {
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_Die", KelvorTargets::All);
    _Die(KelvorMessageInfo::ForView(view));
}

void AmmoCar::_Die(const KelvorMessageInfo& info) {
    // Only the master counts the car's health, so only he may wreck it.
    if (dead || (info.sender && !info.sender->IsMasterClient())) return;
    // Set before the rest, so a second _Die makes no second wreck and the mode is told once.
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

// Writer and reader handle exactly one value per turn. After death the value is still taken from
// the stream but ignored, so a late update cannot give a wrecked car health again. A streamed 0
// does not wreck the car; that takes _Die.
void AmmoCar::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) {
    if (stream.isWriting()) {
        stream.SendNext(engine::Value(health));
        return;
    }
    engine::Value read = stream.ReceiveNext();
    if (read.isNumber() && !dead) health = engine::Clamp(read.AsInt(), 0, maxHealth);
}

}  // namespace velk

namespace velk {

void AmmoCar::ActivateSlot(ItemProxy& itemProxy, PlayerScript& ps) {
    if (dead || !itemProxy.object()->active()) return;
    auto slot = std::ranges::find(respItems, engine::Ref<ItemProxy>(&itemProxy));
    if (slot == respItems.end()) return;
    // The position in `respItems` is what goes over the network, so the list must have the same
    // order on all clients.
    int index = static_cast<int>(slot - respItems.begin());
    const GameParamsScript* params = Velk::GPS.get();
    std::vector<FastInventarCnt> supply;
    auto add = [&supply](int item) {
        if (std::optional<FastInventarCnt> one = SupplyOf(item)) supply.push_back(*one);
    };
    switch (itemProxy.type) {
        case ItemProxy::RespItemType::health: ps.GiveHealth(kHealthGroup, kSlotHealth); break;
        case ItemProxy::RespItemType::ammo: ps.RestoreBullets(std::vector<int>(kWeaponSlots, kSlotAmmo)); break;
        case ItemProxy::RespItemType::grenade:
            if (params) add(params->defaultGrenade);
            break;
        case ItemProxy::RespItemType::mine:
            // Both kinds of mine are collected first and handed over in one GiveLotOfDrop call; a
            // kind that SupplyOf does not know is left out.
            if (params) {
                add(params->defaultMine);
                add(params->defaultLandMine);
            }
            break;
    }
    if (!supply.empty()) ps.GiveLotOfDrop(supply);
    engine::Ref<KelvorView> view = kelvorView();
    if (InRoom() && view) return view->RPC("_ActivateSlot", KelvorTargets::All, {index});
    _ActivateSlot(index, KelvorMessageInfo::ForView(view));
}

void AmmoCar::_ActivateSlot(int index, const KelvorMessageInfo&) {
    // The number comes from a peer: only a slot of this car is hidden.
    if (index < 0 || static_cast<std::size_t>(index) >= respItems.size() || !respItems[index]) return;
    if (_activateTime.size() != respItems.size()) _activateTime.resize(respItems.size(), 0);
    respItems[index]->object()->SetActive(false);
    // Each client times the return on its own clock and sends no message for it: a slot used at
    // 100 with the default wait is back at 130.
    _activateTime[index] = engine::Time::now() + SlotRespTime();
}

void AmmoCar::Update() {
    float now = engine::Time::now();
    for (std::size_t i = 0; i < respItems.size() && i < _activateTime.size(); ++i) {
        const engine::Ref<ItemProxy>& slot = respItems[i];
        // Mine slots are passed over before their time is read, so they stay hidden until
        // RestoreMine shows them.
        if (!slot || slot->type == ItemProxy::RespItemType::mine || slot->object()->activeSelf()) continue;
        if (now >= _activateTime[i]) slot->object()->SetActive(true);
    }
}

void AmmoCar::RestoreMine() {
    for (const engine::Ref<ItemProxy>& slot : respItems) {
        if (slot && slot->type == ItemProxy::RespItemType::mine && !slot->object()->activeSelf())
            slot->object()->SetActive(true);
    }
}

}  // namespace velk
