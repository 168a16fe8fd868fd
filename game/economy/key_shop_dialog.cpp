/*
 * Sells key packs in the key shop and lists the keys that the player holds. At its start the
 * dialog collects the matching packs once, and from then on the slot's index links a tile, its
 * pack and its click. The list of held keys works apart from that: each time it is enabled it
 * throws its tiles away and builds new ones from the catalogue and the player's counts.
 */
#include "game/economy/key_shop_dialog.h"

#include <fmt/format.h>

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk.h"
#include "game/economy/spec_menu.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/dialogs.h"

namespace velk {

void KeyShopItem::Describe(engine::Type<KeyShopItem>& type) {
    type.Field("keyCountlabel", &KeyShopItem::keyCountlabel).Field("pricelabel", &KeyShopItem::pricelabel);
}

void KeyShopDialog::Describe(engine::Type<KeyShopDialog>& type) {
    type.Field("keyItems", &KeyShopDialog::keyItems).Message("onClickItem", &KeyShopDialog::onClickItem);
}

std::vector<data::PackInfo> KeyShopDialog::KeyPacks() {
    // Without the inventory script the search runs with -1, which is no catalogue index.
    int key = Velk::IS ? Velk::IS->keyItemId() : -1;
    std::vector<data::PackInfo> found;
    for (const data::PackInfo& pack : data::PackBox::list(false)) {
        // The type test guards the access to the first thing, and the comparison covers both kind
        // and number, so another item's pack doesn't match.
        if (pack.type == data::PackBox::kItemPack && pack.items.front() == FastInventar{InventarType::Items, key}) {
            found.push_back(pack);
        }
    }
    return found;
}

void KeyShopDialog::Start() {
    packs = KeyPacks();
    for (std::size_t i = 0; i < keyItems.size(); ++i) {
        const engine::Ref<KeyShopItem>& slot = keyItems[i];
        if (!slot) continue;
        // A slot beyond the packs on sale has no pack to show or buy.
        bool sold = i < packs.size();
        slot->object()->SetActive(sold);
        if (!sold) continue;
        const data::PackInfo& pack = packs[i];
        if (slot->keyCountlabel) {
            slot->keyCountlabel->SetText(std::to_string(pack.cnt.empty() ? 0 : pack.cnt.front()));
        }
        if (slot->pricelabel) slot->pricelabel->SetText(Velk::SN ? Velk::SN->MoneyNameForPack(pack).value_or("") : "");
        if (engine::Ref<engine::Button> button = slot->object()->Get<engine::Button>()) {
            // The index is captured by value, so each button keeps its own slot after the loop has
            // moved on.
            button->click.Add(this, [this, i] { onClickItem(static_cast<int>(i)); });
        }
    }
}

void KeyShopDialog::onClickItem(int slot) {
    // The range test covers the message as well, which can be sent with a number of its own. The
    // dialog closes below whether or not a purchase was started.
    if (slot >= 0 && slot < std::ssize(packs) && Velk::SN) Velk::SN->BuyPack(packs[slot]);
    if (engine::Ref<ModalChild> dialog = object()->Get<ModalChild>()) {
        dialog->Close(0);
    } else {
        object()->SetActive(false);
    }
}

void KeyInfoList::Describe(engine::Type<KeyInfoList>& type) {
    type.Field("container", &KeyInfoList::container)
        .Needed()
        .Field("itemTemplate", &KeyInfoList::itemTemplate)
        .Needed()
        .Field("heading", &KeyInfoList::heading);
}

std::vector<int> KeyInfoList::selectGameItems() {
    std::vector<int> numbers;
    const GameParamsScript* profile = Velk::GPS.get();
    if (!Velk::IS || !profile) return numbers;
    for (int n = 0; n < std::ssize(Velk::IS->itemDesc); ++n) {
        const ItemDescObj* desc = Velk::IS->itemDesc[static_cast<std::size_t>(n)].get();
        // The item number indexes both the catalogue and the player's counts. The counts may be
        // the shorter list, and an item beyond their end is simply not held.
        bool held = n < std::ssize(profile->inventarItems) && profile->inventarItems[static_cast<std::size_t>(n)] > 0;
        if (desc && !desc->hidden && held && desc->itemType == ShopItemType::Keys) numbers.push_back(n);
    }
    return numbers;
}

void KeyInfoList::SelectItemsForMenu() {
    if (!container || !itemTemplate) return;
    for (engine::Object* child : container->childList()) {
        // Hidden as well as destroyed, so that no old tile shows beside the new ones should it
        // outlive this call.
        child->SetActive(false);
        engine::Destroy(engine::Ref<engine::Object>(child));
    }
    std::vector<int> held = selectGameItems();
    for (int number : held) {
        engine::Ref<engine::Object> made = engine::Instantiate(itemTemplate, container);
        made->SetName(fmt::format("key{}", number));
        // The item is set before the tile is switched on, so the tile already knows what it shows.
        if (engine::Ref<SpecItem> tile = made->Get<SpecItem>()) tile->fi = {InventarType::Items, number};
        made->SetActive(true);
    }
    if (heading) heading->SetActive(!held.empty());
    // Comes last, because the layout has to include the tiles just made.
    if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->Reposition();
}

}  // namespace velk
