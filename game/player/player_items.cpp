// What the pawn does with the things it carries besides the weapon in hand: item counts and cooldowns, health,
// armour and ammunition from pickups, dropping weapons to the world and picking them up again.
#include <algorithm>
#include <cmath>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_events.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/magic_items.h"
#include "game/weapons/pickups.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "game/world/map_item.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr std::string_view kWeaponDropTemplate = "weapons/weapon_drop";
constexpr int kLongCooldownItem = 104;
constexpr float kLongCooldown = 10;  // seconds after item 104
constexpr int kHealthPickup = 10, kArmorPickup = 11;
constexpr int kShootingRangeUses = 99;
// The drop leaves the eye this far ahead, clear of the dropper's own capsule, which it would otherwise land on
// right in front of the eyes; short of a wall in the way.
constexpr float kDropAhead = 0.7f;
constexpr float kDropWallGap = 0.15f;
// 257 is 1 + 256, so layers 0 and 8.
constexpr engine::LayerMask kPlaceMask = 257;  // Default and Cubes
constexpr float kFloorReachShare = 0.6f;       // of the body's height, below its centre
constexpr float kPlaceRoom = 0.5f;             // radius kept free in front of the placer
constexpr float kDefaultBodyHeight = 2;
const engine::Color kPlaceRefusedColor{1, 0.92f, 0.016f, 1};  // yellow
constexpr float kPlaceRefusedFor = 2;                         // seconds

GameTypeControllerBase* Mode() { return Velk::BCS ? Velk::BCS->controller() : nullptr; }
bool IsType(GameType type) { return Velk::BCS && Velk::BCS->gameType == type; }

std::shared_ptr<const WeaponParamsObj> Row(int id) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, id)) return nullptr;
    return Velk::IS->weaponParams[id];
}

}  // namespace

// The usable count is the smaller of what the pawn carries and what the mode allows: 3 carried
// under a limit of 2 gives 2. Cooperative reads the first entry of the item's use table, battle
// royale the second, bomb asks the mode, and the others take the stock in the game parameters. A
// limit that cannot be found is 0.
int PlayerScript::itemCnt(int itemNum) const {
    if (IsType(GameType::shootingRange)) return kShootingRangeUses;
    auto entry = inventarItems.find(itemNum);
    if (entry == inventarItems.end()) return 0;
    std::vector<int> uses;
    if (Velk::IS && engine::IsIndexOf(Velk::IS->itemDesc, itemNum) && Velk::IS->itemDesc[itemNum]) {
        uses = Velk::IS->itemDesc[itemNum]->maxUseCnt;
    }
    int limit = 0;
    if (Velk::BCS && Velk::BCS->gameMode == GameMode::cooperative) {
        limit = uses.empty() ? 0 : uses[0];
    } else if (IsType(GameType::bomb)) {
        limit = Mode() ? Mode()->MaxUseCnt(itemNum) : 0;
    } else if (IsType(GameType::battleroyale)) {
        limit = uses.size() > 1 ? uses[1] : 0;
    } else if (Velk::GPS && engine::IsIndexOf(Velk::GPS->inventarItems, itemNum)) {
        limit = Velk::GPS->inventarItems[itemNum];
    }
    return std::min(limit, entry->second.cnt);
}

// An item not carried falls back on the wait shared by all items.
float PlayerScript::nextItemUse(int itemNum) const {
    auto entry = inventarItems.find(itemNum);
    return entry != inventarItems.end() ? entry->second.nextUse : _nextItemUse;
}

// For items this tests only the cooldown, not the count. Anything else is treated as a special
// item, usable until DoUseSpec has marked it as used.
bool PlayerScript::canUse(FastInventar item) const {
    if (item.type == InventarType::Items) return nextItemUse(item.num) <= engine::Time::now();
    auto mark = inventarSpec.find(item.num);
    return mark == inventarSpec.end() || !mark->second;
}

// Returns 0 when the item was spent and 2 when it was refused. It handles waits, counts and the
// item store; the effect itself is left to DoUseMagic, which must stop on anything but 0.
int PlayerScript::UseItemMagic(int itemNum) {
    constexpr int kRefused = 2;
    float now = engine::Time::now();
    auto entry = inventarItems.find(itemNum);
    // Both the shared wait and the item's own must be over, so using one item holds back the
    // others as well.
    if (now < _nextItemUse || (entry != inventarItems.end() && now < entry->second.nextUse)) return kRefused;
    // The shared wait starts before the count is looked at, so a try with none left starts it too.
    _nextItemUse = now + (itemNum == kLongCooldownItem ? kLongCooldown : ITEM_USE_TIMEOUT);
    if (entry != inventarItems.end()) {
        bool range = IsType(GameType::shootingRange);
        if (entry->second.cnt <= 0 && !range) return kRefused;
        // The shooting range never uses items up, so the count stays as it is there; elsewhere 3
        // become 2.
        int left = range ? entry->second.cnt : entry->second.cnt - 1;
        if (left < 1 && Mode() && Mode()->shouldClearInventorySlot) {
            // Items sit in quick slots 3 to 5. Only the first slot holding the spent item is
            // emptied, and only in modes that ask for it.
            for (int slot = 3; slot <= 5; ++slot) {
                if (_inventory[slot].num == itemNum) {
                    _inventory[slot] = FastInventar(InventarType::None, 0);
                    break;
                }
            }
        }
        entry->second = {_nextItemUse, left};
    }
    if (Velk::IS) Velk::IS->UseItem(itemNum, Mode() && Mode()->canSpendInventarItems);
    return 0;
}

// The item's own canUse is asked before UseItemMagic, because the latter already spends one and
// starts the wait. A grenade is thrown by a routine that runs alongside the animation; other items
// take effect at once.
void PlayerScript::DoUseMagic(int itemNum) {
    if (rechargingWeapon() || !Velk::IS || !engine::IsIndexOf(Velk::IS->itemDesc, itemNum)) return;
    const std::shared_ptr<ItemDescObj>& item = Velk::IS->itemDesc[static_cast<std::size_t>(itemNum)];
    if (!item || !item->go) return;
    engine::Ref<MagicItem> magic = item->go->Get<MagicItem>();
    if (magic && !magic->canUse(engine::Ref<PlayerScript>(this))) return;
    if (UseItemMagic(itemNum) != 0) return;
    // Goes to every client, this one too, but _UseItemMagic ignores the call where the sender is
    // local.
    if (OrdaneNetwork::inRoom() && kelvorView()) kelvorView()->RPC("_UseItemMagic", KelvorTargets::All, {itemNum});
    if (engine::Ref<MagicGrenade> grenade = item->go->Get<MagicGrenade>()) {
        grenade->Prepare(itemNum);
        if (anim) anim->SetTrigger("IsGrenade");
        // A throw still under way is stopped first, so two routines never run together.
        _throwingGrenadeRoutine.Stop();
        _throwingGrenadeRoutine = StartRoutine(_ThrowGrenade(engine::Ref<engine::Component>(grenade)));
        return;
    }
    if (magic) magic->Use(engine::Ref<PlayerScript>(this));
}

void PlayerScript::_UseItemMagic(int itemNum, KelvorMessageInfo info) {
    // The sender threw already; the others see the body's throw.
    if (!IsOwnerSender(info) || !info.sender || info.sender->IsLocal()) return;
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->itemDesc, itemNum)) return;
    const std::shared_ptr<ItemDescObj>& item = Velk::IS->itemDesc[static_cast<std::size_t>(itemNum)];
    if (item && item->go && item->go->Get<MagicGrenade>() && anim) anim->SetTrigger("IsGrenade");
}

// Places a special item. All conditions are tested before Use makes the object, and the mark set
// at the end bars a second one until it is cleared. The stock in the game parameters must be above
// zero but is not lowered here.
void PlayerScript::DoUseSpec(int specNum) {
    auto mark = inventarSpec.find(specNum);
    if (mark != inventarSpec.end() && mark->second) return;
    if (!Velk::ASS3 || !engine::IsIndexOf(Velk::ASS3->specItemsGO, specNum)) return;
    const engine::Ref<engine::Object>& placed = Velk::ASS3->specItemsGO[static_cast<std::size_t>(specNum)];
    // Standing on the ground is required for every special item, even one placed on a wall, where
    // CanPlace itself does not ask for it.
    if (!placed || !CanPlace(placed->Get<ItemPropsScript>().get()) || !grounded) return;
    engine::Ref<MagicItem> magic = placed->Get<MagicItem>();
    if (!magic || !magic->canUse(engine::Ref<PlayerScript>(this))) return;
    const std::vector<int>* owned = Velk::GPS ? &Velk::GPS->inventarSpecItems : nullptr;
    if (!owned || !engine::IsIndexOf(*owned, specNum) || (*owned)[static_cast<std::size_t>(specNum)] <= 0) return;
    engine::Ref<engine::Object> made = magic->Use(engine::Ref<PlayerScript>(this));
    // The object is remembered only if the list has a place for this number; the mark below is set
    // either way.
    if (engine::IsIndexOf(ownedSpec, specNum)) ownedSpec[static_cast<std::size_t>(specNum)] = made;
    inventarSpec[specNum] = true;
}

// Tells whether the item may be put down at the pawn's present place. Items without placing
// properties, magic items and place types other than the two tested here are accepted without a
// look at the surroundings.
bool PlayerScript::CanPlace(const ItemPropsScript* props) {
    if (!props || props->magicItem) return true;
    std::optional<engine::RaycastHit> hit;
    // A wall item needs a surface under the crosshair, no farther than the configured distance, or
    // 1 unit without a configuration.
    if (props->placeType == ItemPlaceType::onAnyCube) {
        float reach = playerConfig ? playerConfig->maxWallPlaceDist : 1;
        hit = engine::Physics::Raycast(getCamRay(false), reach, kPlaceMask);
        if (!hit) return false;
    } else if (props->placeType == ItemPlaceType::onFloor) {
        if (!grounded) return false;
        engine::Vec3 at = object()->position();
        // WHS can refuse a spot; this is the one refusal that the player is told about.
        if (Velk::WHS && !Velk::WHS->canMount(at)) {
            if (UIHUD* hud = ownHud(); hud && hud->sm)
                hud->sm->ShowMessage(Localize::T("ui_itemplacerroronresp"), kPlaceRefusedColor, kPlaceRefusedFor);
            return false;
        }
        float bodyHeight = controller ? controller->height() : kDefaultBodyHeight;
        engine::Vec3 centre = controller ? controller->center() : engine::Vec3{0, bodyHeight / 2, 0};
        // The ray starts at the body's centre and runs 0.6 of its height down. With height 2 and
        // the centre 1 above the feet it is 1.2 long, so it still finds a floor up to 0.2 below
        // them.
        hit = engine::Physics::Raycast({at + centre, -engine::kUp}, bodyHeight * kFloorReachShare, kPlaceMask);
        if (!hit) return false;
        // The free space is a sphere of radius 0.5 centred 0.6 up, so its lowest point hangs 0.1
        // above the feet and level ground does not count as an obstacle.
        engine::Vec3 front = at + object()->forward() * 0.5f + object()->up() * 0.6f;
        if (!engine::Physics::OverlapSphere(front, kPlaceRoom, kPlaceMask).empty()) return false;
    }
    if (hit && hit->collider) engine::Log("Put on: {}", hit->collider->object()->name());
    return true;
}

// Puts the item into a quick slot and adds to its count. A slot of -1 means the mode may choose,
// and failing that slots 3 to 5 are searched. Returns false only when no slot was found. A bot
// gets true with nothing stored, and a count already at its limit also returns true.
bool PlayerScript::GiveItem(FastInventar item, int count, int slot) {
    if (bot) return true;
    if (slot == -1 && Mode()) slot = Mode()->FindSlotForItem(*this, item);
    if (slot == -1) {
        for (int candidate = 3; candidate <= 5 && slot == -1; ++candidate) {
            const FastInventar& held = _inventory[candidate];
            auto entry = inventarItems.find(held.num);
            bool spent = entry == inventarItems.end() || entry->second.cnt <= 0;
            bool empty = held.type == InventarType::None || static_cast<int>(held.type) == 0;
            // The first slot that fits wins: one with the same item, one of the same type whose
            // item is used up, or an empty one.
            if ((held.type == item.type && (held.num == item.num || spent)) || empty) slot = candidate;
        }
    }
    if (!engine::IsIndexOf(_inventory, slot)) return false;
    // In these two modes an item pushed out of its slot loses its count as well; elsewhere the
    // count stays and is there again when the item returns.
    if ((IsType(GameType::battleroyale) || IsType(GameType::bomb)) && _inventory[slot].type == InventarType::Items &&
        _inventory[slot].num != item.num) {
        inventarItems.erase(_inventory[slot].num);
    }
    _inventory[slot] = item;
    InventarItems& entry = inventarItems[item.num];
    // With a limit of 3, 2 carried and 2 given, the count becomes 3 and the surplus is lost.
    // Without a mode the limit equals the sum, so nothing is cut.
    int limit = Mode() ? Mode()->MaxUseCnt(item.num) : count + entry.cnt;
    entry.cnt = std::min(limit, count + entry.cnt);
    return true;
}

// Both values stop at the pawn's maximum, and any other kind changes nothing.
void PlayerScript::GiveHealth(int kind, int amount) {
    if (kind == kArmorPickup) armor = std::min(armor + amount, maxArmor());
    if (kind == kHealthPickup) health = std::min(health + amount, maxHealth());
}

// Battle royale gives one clip to the weapon in hand if its bullet group matches, whatever the
// amount and with no upper limit. The other modes top up each held weapon of the group, up to its
// maxAmount.
void PlayerScript::GetNewBullets(int bulletGroup, int amount) {
    if (IsType(GameType::battleroyale)) {
        if (weaponGOScript && _cw && static_cast<int>(_cw->bulletGroup) == bulletGroup) {
            weaponGOScript->bullets += weaponGOScript->clipSize;
        }
        return;
    }
    for (const engine::Ref<WeaponScript>& held : _weaponSlots) {
        std::shared_ptr<const WeaponParamsObj> row = held ? Row(held->weaponId) : nullptr;
        if (!row || static_cast<int>(row->bulletGroup) != bulletGroup) continue;
        if (amount == 0) amount = row->puckupAmount;
        held->bullets = std::min(held->bullets + amount, row->maxAmount);
    }
}

// The amounts go by weapon slot, and a slot beyond the end of the list gets nothing. Each gift is
// held to one pickup: 70 held, 50 asked, a pickup of 30 and a maximum of 90 make 70 + 30, cut to
// 90.
void PlayerScript::RestoreBullets(const std::vector<int>& amounts) {
    for (std::size_t slot = 0; slot < _weaponSlots.size() && slot < amounts.size(); ++slot) {
        const engine::Ref<WeaponScript>& held = _weaponSlots[slot];
        std::shared_ptr<const WeaponParamsObj> row = held ? Row(held->weaponId) : nullptr;
        if (!row) continue;
        held->bullets = std::min(held->bullets + std::min(row->puckupAmount, amounts[slot]), row->maxAmount);
    }
}

// The payload is the count followed by the ids as plain ints, such as 2, 7, 12. The number type
// matters: _GiveLotOfDrop tells the two kinds of list apart by it.
void PlayerScript::GiveLotOfDrop(const std::vector<FastInventar>& weapons) {
    engine::Array payload{static_cast<int>(weapons.size())};
    for (const FastInventar& weapon : weapons) payload.push_back(weapon.num);
    SendLotOfDrop(std::move(payload));
}

// Each item takes three Int16 values after the count: type, number and amount. Sending them as
// plain ints would make the receiver read them as weapon ids.
void PlayerScript::GiveLotOfDrop(const std::vector<FastInventarCnt>& items) {
    engine::Array payload{static_cast<int>(items.size())};
    for (const FastInventarCnt& item : items) {
        payload.push_back(static_cast<std::int16_t>(item.fi.type));
        payload.push_back(static_cast<std::int16_t>(item.fi.num));
        payload.push_back(static_cast<std::int16_t>(item.cnt));
    }
    SendLotOfDrop(std::move(payload));
}

// Only the owner of the view receives the call, since he alone keeps his pawn's inventory. Outside
// a room, or with no owner, it is handled in place.
void PlayerScript::SendLotOfDrop(engine::Array payload) {
    std::shared_ptr<KelvorPlayer> viewOwner = kelvorView() ? kelvorView()->owner() : nullptr;
    if (OrdaneNetwork::inRoom() && viewOwner) {
        kelvorView()->RPC("_GiveLotOfDrop", viewOwner, {engine::Value(std::move(payload))});
    } else {
        _GiveLotOfDrop(std::move(payload), KelvorMessageInfo::ForView(kelvorView()));
    }
}

void PlayerScript::_GiveLotOfDrop(engine::Array payload, KelvorMessageInfo info) {
    // The owner's own client hands out what his pawn took; nobody else arms it.
    if (!IsOwnerSender(info)) {
        return engine::LogPeerWarning(info.sender->ID(), "Refused a lot of drops for view {} from actor {}",
                                      kelvorView() ? kelvorView()->viewID() : 0, info.sender->ID());
    }
    if (payload.empty()) return;
    int count = payload[0].AsInt();
    // An Int16 in second place marks a list of items in threes; anything else is a list of weapon
    // ids, one value each.
    bool items = payload.size() > 1 && payload[1].kind() == engine::Value::Kind::Int16;
    std::size_t stride = items ? 3 : 1;
    // A count that the payload does not hold is a damaged call: only what is there is read.
    for (std::size_t i = 1; count > 0 && i + stride <= payload.size(); i += stride, --count) {
        if (items) {
            // An entry of another type is passed over but still uses up one of the announced
            // count.
            if (payload[i].AsInt() != static_cast<int>(InventarType::Items)) continue;
            GiveItem(FastInventar(InventarType::Items, payload[i + 1].AsInt()), payload[i + 2].AsInt(), -1);
            continue;
        }
        std::shared_ptr<const WeaponParamsObj> row = Row(payload[i].AsInt());
        if (!row) continue;
        int clip = row->clipSize.empty() ? 0 : row->clipSize[0];
        // A dropped weapon comes with half a pickup of ammunition, rounded up, so 25 gives 13, and
        // with one clip of the table's first size.
        GetNewWeapon(row->id, (row->puckupAmount + 1) / 2, clip, std::nullopt, true, false, true, false);
    }
}

// Spawns the pickup for a held weapon but leaves the slot filled. DropWeaponAndClearSlot does the
// emptying; _Die calls this directly. Unknown and special weapons, and modes that forbid dropping,
// end it quietly.
void PlayerScript::DropWeapon(int weaponId) {
    std::shared_ptr<const WeaponParamsObj> row = Row(weaponId);
    if (!row || row->weaponGroup == WeaponGroup::Special || (Mode() && !Mode()->canDropWeapon)) return;
    const engine::Ref<WeaponScript>& held = _weaponSlots[invSlotOfWeapon(weaponId)];
    // The dropped weapon is the weapons' pickup; no drop before its template ships.
    if (!held || !engine::LoadTemplate(kWeaponDropTemplate)) return;
    engine::Object& from = cameraComp ? *cameraComp->object() : *object();
    engine::Vec3 direction = from.forward();
    // The direction travels as whole hundredths in 16 bits. Rounding goes downward, so 0.707
    // becomes 70 and -0.707 becomes -71.
    auto hundredths = [](float value) { return static_cast<std::int16_t>(std::floor(value * 100)); };
    // The ammunition is read from the held weapon, so the drop carries what was left in it. The
    // receiver finds these values by position, so their order is part of the message.
    engine::Array data{weaponId,
                       held->weaponHashCode,
                       held->bullets,
                       held->clips,
                       type == 0 && held->isLocal ? 1 : 0,
                       hundredths(direction.x),
                       hundredths(direction.y),
                       hundredths(direction.z)};
    float ahead = kDropAhead;
    // The ray looks 0.85 ahead, the drop distance plus the gap. A wall at 0.5 puts the drop at
    // 0.35; one nearer than the gap puts it right at the eye, never behind it.
    if (std::optional<engine::RaycastHit> wall =
            engine::Physics::Raycast({from.position(), direction}, kDropAhead + kDropWallGap, GameLayerMask::solid,
                                     engine::QueryTriggers::Ignore)) {
        ahead = std::max(0.f, wall->distance - kDropWallGap);
    }
    engine::Ref<engine::Object> made =
        OrdaneNetwork::Instantiate(kWeaponDropTemplate, from.position() + direction * ahead, from.rotation(), 0, data);
    if (!made) return;
    _droppedWeapons.push_back(made->Get<KelvorView>());
    int limit = Mode() ? Mode()->WeaponDropLimit : 0;
    // A limit below 1 means no limit. Otherwise the oldest drop goes first: with a limit of 3, the
    // fourth drop removes the first.
    if (limit >= 1 && static_cast<int>(_droppedWeapons.size()) > limit) {
        OrdaneNetwork::Destroy(_droppedWeapons.front());
        _droppedWeapons.erase(_droppedWeapons.begin());
    }
}

// Drops a weapon for good; a negative id means the one in hand. The slot and the in-hand test are
// taken first, because the later steps change currentWeapon and the quick slots.
void PlayerScript::DropWeaponAndClearSlot(int weaponId) {
    if (Mode() && !Mode()->canDropWeapon) return;
    if (weaponId < 0) weaponId = currentWeapon;
    if (weaponId < 0 || (Velk::IS && !Velk::IS->CanDropWeapon(weaponId))) return;
    int slot = invSlotOfWeapon(weaponId);
    bool inHand = weaponId == currentWeapon;
    for (FastInventar& quick : _inventory) {
        if (quick.type == InventarType::Weapons && quick.num == weaponId) quick = FastInventar(InventarType::None, -1);
    }
    // Needs the weapon object, which is destroyed further down, to read its ammunition.
    DropWeapon(weaponId);
    // The hand goes on to the next weapon only when it held this one: a weapon that a pickup replaces in another slot
    // leaves the one in hand there.
    if (inHand) ChoseFastInventarWheel(1);
    if (_weaponSlots[slot]) {
        // If the wheel found nothing else, the weapon is still in hand here. The hand is emptied
        // before the object is destroyed, so weaponGOScript is not left pointing to it.
        if (weaponGOScript == _weaponSlots[slot]) _ChangeWeapon(-1, std::nullopt);
        engine::Destroy(_weaponSlots[slot]->object());
    }
    _weaponSlots[slot] = {};
    _lastDropTime = engine::Time::now();
}

void PlayerScript::DestroyDroppedWeapons() {
    for (const engine::Ref<KelvorView>& view : _droppedWeapons) {
        // Entries may be empty, as a drop can vanish before this runs.
        if (view) OrdaneNetwork::Destroy(view);
    }
    _droppedWeapons.clear();
}

void PlayerScript::RemoveDroppedWeapon(const engine::Ref<KelvorView>& view) { std::erase(_droppedWeapons, view); }

// Sets the last drop in the future, so a wait counted from it ends that many seconds later than
// after a real drop made now.
void PlayerScript::BlockWeaponAutopickup(float seconds) { _lastDropTime = engine::Time::now() + seconds; }

// Takes a touched weapon without a key press, but only into an empty quick slot, so it never
// replaces a weapon the player holds. A negative index means the pickup offers no weapon.
void PlayerScript::AutoPickupWeapon() {
    auto* pickup = dynamic_cast<IWorldPickup*>(_touchWeapon.get());
    if (!pickup) return;
    int weapon = pickup->TryGetIndex();
    if (weapon < 0) return;
    const FastInventar& slot = _inventory[invSlotOfWeapon(weapon)];
    if (slot.type == InventarType::None || static_cast<int>(slot.type) == 0) PickupItemTrigger();
}

void PlayerScript::PickupItemTrigger() {
    if (!_touchWeapon) return;
    if (auto* pickup = dynamic_cast<IWorldPickup*>(_touchWeapon.get()); pickup && pickup->canPickup(*this))
        pickup->Pickup(*this);
    // The touch is forgotten even when the pickup refused, so another try needs a new touch.
    _touchWeapon = {};
    _activity = PlayerActivity::None;
}

// The dead cannot shop; the shooting range and the tutorial always allow it. Otherwise the player
// must be near his respawn place and within the shopping time: spawned at 100 with 20 seconds
// allowed, the shop opens until 120. Without a mode that time is 0.
bool PlayerScript::CanOpenShop() const {
    if (dead) return false;
    if (IsType(GameType::shootingRange) || (Velk::BCS && Velk::BCS->tutorialGO)) return true;
    if (glm::length(object()->position() - _respawnPlace) > playerConfig->validShopingDistance) return false;
    float shopping = Mode() ? Mode()->ShoppingTime() : 0;
    return engine::Time::now() <= spawnTime + shopping;
}

bool PlayerScript::HaveKeys(bool, bool, bool, bool) const { return true; }

}  // namespace velk
