#include "game/economy/open_boxes_dialog.h"

#include "engine/scene/object.h"
#include "game/backend/resource_manager.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/card_prize.h"
#include "game/economy/case_answer.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/item_desc_icon.h"

namespace velk {

void OpenBoxesDialog::Describe(engine::Type<OpenBoxesDialog>& type) {
    type.Field("_cards", &OpenBoxesDialog::_cards)
        .Field("doneButton", &OpenBoxesDialog::doneButton)
        .Message("onDoneClick", &OpenBoxesDialog::onDoneClick);
}

void OpenBoxesDialog::Enable() {
    for (const engine::Ref<CardPrize>& card : _cards) {
        if (card) card->Reset();
    }
    Lox2UI::ToggleFIMark(FastInventar::NONE, false);
}

void OpenBoxesDialog::Open() {
    _showAll = false;
    if (doneButton) doneButton->SetActive(false);
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        const engine::Ref<CardPrize>& card = _cards[i];
        if (!card) continue;
        bool holds = i < _gifts.size();
        if (holds) {
            card->SetFi(_gifts[i].fi);
            card->SetCnt(_gifts[i].cnt);
        }
        if (card->lockSprite) card->lockSprite->object()->SetActive(!holds);
        card->Reset();
    }
    if (object()->active()) _revealing = StartRoutine(Reveal());
}

engine::Routine OpenBoxesDialog::Reveal() {
    co_await engine::Seconds(kRevealStep);
    for (const engine::Ref<CardPrize>& card : _cards) {
        if (!card || (card->lockSprite && card->lockSprite->object()->active())) continue;
        card->RotateFace();
        co_await engine::Seconds(kRevealStep);
    }
    _showAll = true;
    if (doneButton) doneButton->SetActive(true);
}

void OpenBoxesDialog::onDoneClick() {
    if (_showAll) object()->SetActive(false);
}

void CaseGiftDialog::Describe(engine::Type<CaseGiftDialog>& type) {
    type.Field("tx", &CaseGiftDialog::tx)
        .Field("title", &CaseGiftDialog::title)
        .Field("count", &CaseGiftDialog::count)
        .Field("item", &CaseGiftDialog::item)
        .Field("ItemsTextureWidth", &CaseGiftDialog::ItemsTextureWidth)
        .Field("CoinsTextureWidth", &CaseGiftDialog::CoinsTextureWidth)
        .Message("onOk", &CaseGiftDialog::onOk);
}

void CaseGiftDialog::Open(bool isReplacementPack) {
    // A skin tied to one weapon carries the weapon above its number: the skin is the low part.
    FastInventar shown = fi;
    if (shown.type == InventarType::WeaponSkin) shown.num &= data::kGiftNumberMask;
    std::shared_ptr<engine::Texture> texture;
    std::string key;
    int width = 0;
    switch (shown.type) {
        case InventarType::Weapons:
            texture = Velk::RM.inventarWeaponsTex[shown.num];
            key = "ui_giveweapon";
            break;
        case InventarType::WeaponSkin:
            texture = Velk::RM.inventarWeaponsSkinTex[shown.num];
            key = "ui_giveskin";
            break;
        case InventarType::Skin:
            texture = Velk::RM.inventarSkinsTex[shown.num];
            key = "ui_giveclothes";
            break;
        case InventarType::Dress:
            texture = Velk::RM.inventarDressTex[shown.num];
            key = "ui_giveclothes";
            break;
        case InventarType::Money:
            texture = Velk::RM.getTextureByFI(shown, -1);
            width = CoinsTextureWidth;
            key = "ui_givemoney";
            break;
        case InventarType::Coin:
            texture = Velk::RM.getTextureByFI(shown, 0);
            width = CoinsTextureWidth;
            key = "ui_givegold";
            break;
        default:
            texture = shown.num >= 0 ? Velk::RM.gameItemsTex[shown.num] : nullptr;
            width = ItemsTextureWidth;
            key = isReplacementPack ? "ui_haveitem" : "ui_havecase";
            break;
    }
    engine::Ref<ItemDescIcon> named = item ? item : object()->Get<ItemDescIcon>();
    if (named) named->SetFi(shown);  // the name and the colour of its rarity
    if (tx) {
        tx->texture = texture;
        if (width > 0) tx->size.x = tx->size.y = static_cast<float>(width);
    }
    if (title) title->SetText(Localize::T(key));
    if (count) count->SetText(giveCnt > 0 ? std::to_string(giveCnt) : std::string());
    giveCnt = 0;
    object()->SetActive(true);
    Velk::SendMonoMessage("ItemsCubesUpdate");
}

}  // namespace velk
