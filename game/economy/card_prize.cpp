/*
 * Fills a card with one prize and turns it from back to front. SetFi decodes the prize into name,
 * second line, rarity colour and picture and remembers its type, which SetCnt needs to word the
 * count, so SetFi comes first. SetState shows a face at once and cancels a running turn, while
 * RotateFace starts the animated turn as a routine. Both scale the object relative to the size
 * recorded in Wake. Clicks go to the page given to Bind.
 */
#include "game/economy/card_prize.h"

#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/case_answer.h"
#include "game/hud/end/end_battle_cards.h"

namespace velk {
namespace {

// The low 12 bits of a prize's number index the name lists and catalogue tables; a weapon tied to
// a skin sits higher up and is cut off here.
constexpr int kItemIdBits = 0xFFF;
constexpr int kWeaponTiedSkin = 65536;  // a skin number at least this names its weapon above bit 16

// A number outside the list gives an empty name, which SetFi uses for weapon skins as the cue to
// choose a general one.
std::string Element(std::string_view list, int number) {
    const std::vector<std::string>& names = Localize::TT(list);
    return number >= 0 && number < std::ssize(names) ? names[number] : std::string();
}

// Numbers out of range and empty table entries count as Standart, so callers need no checks of
// their own.
template <class Table>
RareType RarityIn(const Table& table, int number) {
    if (number < 0 || number >= std::ssize(table) || !table[number]) return RareType::Standart;
    return table[number]->rareType;
}

std::string UpgradeFor(std::string_view name) { return Localize::Format("ui_upgradefor", std::string(name)); }

}  // namespace

void CardPrize::Describe(engine::Type<CardPrize>& type) {
    type.Field("lockSprite", &CardPrize::lockSprite)
        .Field("_activeSprite", &CardPrize::_activeSprite)
        .Field("_iconPrize", &CardPrize::_iconPrize)
        .Field("_ramkaSprite", &CardPrize::_ramkaSprite)
        .Field("_namePrize", &CardPrize::_namePrize)
        .Field("_infoPrize", &CardPrize::_infoPrize)
        .Field("_countPrize", &CardPrize::_countPrize)
        .Field("_countDetailSprite", &CardPrize::_countDetailSprite)
        .Field("_back", &CardPrize::_back)
        .Field("_forward", &CardPrize::_forward)
        .Field("clickArea", &CardPrize::clickArea)
        .Field("SelectedSprite", &CardPrize::SelectedSprite)
        .Field("colorize", &CardPrize::colorize)
        .Field("turnTime", &CardPrize::turnTime)
        .Message("OnClick", &CardPrize::OnClick);
}

// SetState and Turn go back to this scale, so a card laid out at a size other than 1 keeps it.
void CardPrize::Wake() { _initialScale = object()->localScale(); }

void CardPrize::SetFi(FastInventar value) {
    _itemId = value.num & kItemIdBits;
    _itemType = value.type;
    const InventoryScript* catalogue = Velk::IS.get();
    // Starts empty and is written to the label in any case, so a reused card does not keep the
    // last prize's second line. The rarity likewise falls back to Standart, also when the
    // catalogue is missing.
    std::string info;
    RareType rarity = RareType::Standart;
    switch (value.type) {
        case InventarType::Items: _itemname = Element("gameItemsNames", _itemId); break;
        case InventarType::Weapons:
            _itemname = Element("weaponNames", _itemId);
            if (catalogue) rarity = RarityIn(catalogue->weaponParams, _itemId);
            break;
        case InventarType::WeaponSkin: {
            const data::WeaponSkins* skins = catalogue ? catalogue->allWeaponSkins() : nullptr;
            _itemname = Element("weaponSkinNames", _itemId);
            std::shared_ptr<WSkinDescObj> skin =
                skins && skins->Contains(_itemId) ? skins->all()[_itemId] : std::shared_ptr<WSkinDescObj>();
            if (skin) rarity = skin->rareType;
            // A skin without a name of its own is named by its kind. Only one of the Skin group
            // also gets its weapon on the second line, since the general name alone would not tell
            // which weapon it fits.
            if (_itemname.empty() && skin) {
                if (skin->group == WeaponUpgradeGroup::Dec) {
                    _itemname = Localize::T("weaponUpgradeBreloque");
                } else if (skin->group != WeaponUpgradeGroup::Skin) {
                    _itemname = Localize::T("weaponUpgradeTTX");
                } else {
                    _itemname = Localize::T("weaponUpgradeSkin");
                    info = UpgradeFor(Element("weaponNames", skins->weaponId(_itemId)));
                }
            }
            // The upper bits hold the weapon's number plus 1, so that 0 can mean no weapon. For
            // 196633 = 3 * 65536 + 25, the skin is 25, tied is 3 and the weapon is number 2. This
            // weapon replaces the one written to info above.
            int tied = value.num >> 16;
            if (value.num >= kWeaponTiedSkin && std::ssize(Localize::TT("weaponNames")) >= tied)
                info = UpgradeFor(Element("weaponNames", tied - 1));
            break;
        }
        case InventarType::Skin:
            _itemname = Element("skinName", _itemId);
            if (Velk::GPS) {
                // A negative result means no character for this skin, and the second line stays
                // empty.
                int character = Velk::GPS->GetCharWithSkin(_itemId);
                if (character >= 0) info = UpgradeFor(Element("charName", character));
            }
            if (catalogue) rarity = RarityIn(catalogue->skins, _itemId);
            break;
        case InventarType::Dress:
            _itemname = Element("clothesName", _itemId);
            if (catalogue) rarity = RarityIn(catalogue->dressItems, _itemId);
            break;
        case InventarType::Money: _itemname = Localize::T("ui_shoptitlebucks"); break;
        // Named as the balances name it, in the same form as silver's.
        case InventarType::Coin: _itemname = Localize::T("ui_shoptitlecoins"); break;
        default: break;  // the previous name stays
    }
    if (_namePrize) _namePrize->SetText(_itemname);
    if (_infoPrize) _infoPrize->SetText(info);
    if (colorize && Velk::IS) {
        engine::Color color = Velk::IS->getRareColor(static_cast<int>(rarity));
        for (const engine::Ref<engine::Sprite>& sprite : {lockSprite, _activeSprite, _ramkaSprite}) {
            if (sprite) sprite->color = color;
        }
    }
    // A skin tied to one weapon carries that weapon above its number, which no icon list is indexed by.
    FastInventar pictured = value;
    if (value.type == InventarType::WeaponSkin) pictured.num &= data::kGiftNumberMask;
    if (_iconPrize) _iconPrize->texture = Velk::RM.getTextureByFI(pictured, -1);
}

// Reads the type stored by SetFi. Items, skins, silver and gold show the number; a weapon shows
// the rental text unless its count is 1; other types show nothing.
void CardPrize::SetCnt(int count) {
    std::string text;
    switch (_itemType) {
        case InventarType::Items:
        case InventarType::Skin:
        case InventarType::Money:
        case InventarType::Coin: text = std::to_string(count); break;
        case InventarType::Weapons: text = count == 1 ? std::string() : Localize::T("ui_rent24hours"); break;
        default: break;
    }
    if (_countPrize) _countPrize->SetText(text);
    // Only character skins are counted in parts, so the detail mark is lit for them alone.
    if (_countDetailSprite) _countDetailSprite->object()->SetActive(count > 0 && _itemType == InventarType::Skin);
}

// Selection changes the sprite's alpha and leaves its object's active state alone.
void CardPrize::SetSelected(bool value) {
    _selected = value;
    if (SelectedSprite) SelectedSprite->alpha = value ? 1.f : 0.f;
}

void CardPrize::SetState(bool isOpen) {
    // Stopped before the scale is restored, because a turn cut off halfway leaves the card
    // narrowed and would go on narrowing it.
    _turning.Stop();
    object()->SetLocalScale(_initialScale);
    if (_back) {
        _back->SetLocalScale({1, 1, 1});
        _back->SetActive(!isOpen);
    }
    if (_forward) {
        _forward->SetLocalScale({1, 1, 1});
        _forward->SetActive(isOpen);
    }
}

void CardPrize::RotateFace() {
    if (lockSprite && lockSprite->object()->active()) return;
    if (_forward && _forward->active()) return;
    // In the first half of a turn the front is still hidden, so the test above does not catch a
    // second call; this one does.
    if (turning()) return;
    _turning = StartRoutine(Turn());
}

engine::Routine CardPrize::Turn() {
    // Narrows to an edge, changes face and widens again, on the frame clock.
    float half = turnTime / 2;
    for (int side = 0; side < 2; ++side) {
        float start = engine::Time::now();
        for (float t = 0; t < 1;) {
            // With the default turnTime of 0.3, each half takes 0.15 seconds. A turnTime of 0
            // gives t = 1 at once, which avoids the division and ends the turn without waiting for
            // a frame.
            t = half > 0 ? std::min((engine::Time::now() - start) / half, 1.f) : 1.f;
            float width = side == 0 ? 1 - t : t;
            // The width never goes below a hundredth, so the scale does not reach 0. The last pass
            // of the second half has width 1 and so restores the initial scale exactly.
            object()->SetLocalScale({_initialScale.x * std::max(width, 0.01f), _initialScale.y, _initialScale.z});
            if (t < 1) co_await engine::NextFrame();
        }
        // The faces change at the end of the first half, when the card is at its narrowest and the
        // swap does not show.
        if (side == 0) {
            if (_back) _back->SetActive(false);
            if (_forward) _forward->SetActive(true);
        }
    }
}

void CardPrize::Bind(EndBattlePageCards* page) { _parentMenu = page; }

void CardPrize::OnClick() {
    // A card that was never bound ignores clicks.
    if (_parentMenu) _parentMenu->OnSelectCard(*this);
}

}  // namespace velk
