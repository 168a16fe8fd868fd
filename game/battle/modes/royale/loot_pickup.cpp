/*
 * A Drop overload records the loot's index and one kind of content, then shows its model; Pickup
 * later hands that content to a pawn. No field is cleared on a pickup, so the object's active flag
 * alone tells whether the loot is still there.
 */
#include "game/battle/modes/royale/loot_pickup.h"

#include "engine/scene/object.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/network_object.h"
#include "game/core/game_utils.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {

void FastWorldPickup::Describe(engine::Type<FastWorldPickup>& type) {
    type.Base<WorldPickup>()
        .Field("model", &FastWorldPickup::model)
        .Property("index", [](const FastWorldPickup& self) { return self.index; })
        .Property("weaponId", [](const FastWorldPickup& self) { return self.weaponId; })
        .Property("itemId", [](const FastWorldPickup& self) { return self.itemId; });
}

// Sets one id and resets the other to -1, because canPickup and Pickup tell a weapon from an item
// by which id is not negative.
void FastWorldPickup::Drop(int lootIndex, int weapon) {
    index = lootIndex;
    weaponId = weapon;
    itemId = -1;
    WeaponWorld::DropWeaponAtTransform(model ? model : object(), weapon, kEmptySetup);
}

void FastWorldPickup::Drop(int lootIndex, const ItemDescObj& item) {
    index = lootIndex;
    weaponId = -1;
    itemId = item.id;
    // The ids are already set here, so an item without a model can still be picked up, though
    // nothing is shown.
    if (!item.go) return;
    // The item's own model, without what the item does when it is used.
    engine::Ref<engine::Object> shape = item.go->Find("model");
    engine::Ref<engine::Object> shown = engine::Instantiate(shape ? shape : item.go, model ? model : object());
    shown->SetLocalPosition({});
    game::GameUtils::SetLayersRecursively(*shown, "Spectator");
}

bool FastWorldPickup::canPickup(PlayerScript& ps) {
    if (ps.dead || !object()->activeSelf()) return false;
    // Loot that was never dropped has both ids at -1 and is refused.
    if (itemId < 0) return weaponId >= 0;
    GameTypeControllerBase* mode = Velk::BCS ? Velk::BCS->controller() : nullptr;
    // With a limit of 3, a pawn holding 2 may take the item and one holding 3 may not. Without a
    // mode there is no limit to ask for, so items are refused.
    return mode && ps.itemCnt(itemId) < mode->MaxUseCnt(itemId);
}

void FastWorldPickup::Pickup(PlayerScript& ps) {
    if (!canPickup(ps)) return;
    if (weaponId >= 0) {
        // A missing table or an id outside it gives a null row, and then no weapon is given.
        std::shared_ptr<WeaponParamsObj> row = Velk::IS && engine::IsIndexOf(Velk::IS->weaponParams, weaponId)
                                                   ? Velk::IS->weaponParams[weaponId]
                                                   : nullptr;
        if (row) ps.GetNewWeapon(weaponId, row->initialAmount, -1, std::nullopt, true, false, true, false);
    } else {
        ps.GiveItem(FastInventar(InventarType::Items, itemId), 1, -1);
    }
    // Hiding the loot here makes canPickup refuse the next touch without waiting for the call to
    // come back.
    object()->SetActive(false);
    if (Velk::BCS && Velk::BCS->NO) Velk::BCS->NO->RPC("pickupLoot", KelvorTargets::All, engine::Array{index});
}

}  // namespace velk
