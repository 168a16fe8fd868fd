#include "game/economy/key_shop_dialog.h"

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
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
    int key = Velk::IS ? Velk::IS->keyItemId() : -1;
    std::vector<data::PackInfo> found;
    for (const data::PackInfo& pack : data::PackBox::list(false)) {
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
            button->click.Add(this, [this, i] { onClickItem(static_cast<int>(i)); });
        }
    }
}

void KeyShopDialog::onClickItem(int slot) {
    if (slot >= 0 && slot < std::ssize(packs) && Velk::SN) Velk::SN->BuyPack(packs[slot]);
    if (engine::Ref<ModalChild> dialog = object()->Get<ModalChild>()) {
        dialog->Close(0);
    } else {
        object()->SetActive(false);
    }
}

}  // namespace velk
