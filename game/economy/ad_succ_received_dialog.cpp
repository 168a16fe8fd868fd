/*
 * Presents rewards one at a time in a dialog that is bound first and shown afterwards. Open()
 * picks the single or the list form of Bind(), and Show() draws the bound item or the list entry
 * at _giftNumber. Each OK either moves that number on and redraws, or closes the dialog.
 */
#include "game/economy/ad_succ_received_dialog.h"

#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/resource_manager.h"
#include "game/core/velk.h"
#include "game/ui/framework/dialogs.h"

namespace velk {

void dialog_adSuccReceived::Describe(engine::Type<dialog_adSuccReceived>& type) {
    type.Field("tx", &dialog_adSuccReceived::tx)
        .Field("cnt", &dialog_adSuccReceived::cnt)
        .Message("onCLickOk", &dialog_adSuccReceived::onCLickOk);
}

void dialog_adSuccReceived::Open(std::span<const FastInventarCnt> rewards) {
    engine::Ref<dialog_adSuccReceived> dialog = Lox2UI::FindDialog<dialog_adSuccReceived>(kName);
    if (!dialog || rewards.empty()) return;
    // A lone reward takes the single form, so the first OK closes the dialog.
    if (rewards.size() == 1) {
        dialog->Bind(rewards[0].fi.type, rewards[0].fi.num, rewards[0].cnt);
    } else {
        std::vector<InventarType> types;
        std::vector<int> ids, counts;
        for (const FastInventarCnt& reward : rewards) {
            types.push_back(reward.fi.type);
            ids.push_back(reward.fi.num);
            counts.push_back(reward.cnt);
        }
        dialog->Bind(types, ids, counts);
    }
    dialog->Show();
    dialog->object()->SetActive(true);
}

void dialog_adSuccReceived::Bind(InventarType type, int itemId, int count) {
    _multiple = false;
    _itemType = type;
    _itemId = itemId;
    _itemCount = count;
}

void dialog_adSuccReceived::Bind(std::span<const InventarType> types, std::span<const int> itemIds,
                                 std::span<const int> counts) {
    _multiple = true;
    _itemsTypes.assign(types.begin(), types.end());
    _itemsIds.assign(itemIds.begin(), itemIds.end());
    _itemsCounts.assign(counts.begin(), counts.end());
    // The dialog object is used again, so a new list must not start where the last one stopped.
    _giftNumber = 0;
}

void dialog_adSuccReceived::Show() {
    FastInventar item{_itemType, _itemId};
    int count = _itemCount;
    if (_multiple) {
        std::size_t n = _giftNumber;
        // Bind() does not compare the three lengths, so an entry missing from one list leaves the
        // widgets as they were.
        if (n >= _itemsTypes.size() || n >= _itemsIds.size() || n >= _itemsCounts.size()) return;
        item = {_itemsTypes[n], _itemsIds[n]};
        count = _itemsCounts[n];
    }
    // Silver shows its single coin rather than a pile.
    if (tx) tx->texture = Velk::RM.getTextureByFI(item, -1);
    if (cnt) {
        // A count of 1 is hidden; 2 and above are written.
        cnt->object()->SetActive(count >= 2);
        cnt->SetText(std::to_string(count));
    }
}

void dialog_adSuccReceived::onCLickOk() {
    // With three rewards the number goes 0, 1, 2 and the third OK closes. Adding 1 on the left
    // avoids size() - 1, which would wrap round for an empty list.
    if (_multiple && _giftNumber + 1 < _itemsTypes.size()) {
        ++_giftNumber;
        Show();
        return;
    }
    _multiple = false;
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) {
        modal->CloseOk();
    } else {
        object()->SetActive(false);
    }
}

}  // namespace velk
