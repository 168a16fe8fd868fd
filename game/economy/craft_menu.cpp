/*
 * Lists the owned skins that can be crafted together with a chosen one and trades kCraftCount
 * picked copies for the skin the backend answers with. Show builds a tile for each copy; a press
 * on a tile climbs to CraftMenu::onCraftItem, which keeps the picks in _items and enables the
 * button once they are complete. onCraftButton sends the picks, with _waiting holding off a second
 * request until the answer. The local holdings change only after an accepted answer: first the
 * spent copies are taken off, then onCrafted adds the new one.
 */
#include "game/economy/craft_menu.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/inventory_ui/view_weapon_menu.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/price_widgets.h"

namespace velk {
namespace {

data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

/// The skins that craft together: plain skins of one rarity, of one collection (and, where both name one, one
/// battle-pass set), or of one battle-pass set when they have no collection.
bool CraftsWith(const WSkinDescObj& s, const WSkinDescObj& t) {
    // Here s is the candidate and t the chosen skin, and the candidate's own set decides: with a
    // collection but no set it joins any target of that collection, while one that names a set
    // needs the target to name the same.
    if (s.group != WeaponUpgradeGroup::Skin || s.hidden || s.rareType != t.rareType) return false;
    if (s.marketCaseType != MarketCaseType::None) {
        return s.marketCaseType == t.marketCaseType &&
               (s.bpCaseType == BpCaseType::None || s.bpCaseType == t.bpCaseType);
    }
    return s.bpCaseType != BpCaseType::None && s.bpCaseType == t.bpCaseType;
}

int CraftPrice(RareType rare) {
    if (!Velk::IS) return 0;
    const std::vector<int>& prices = Velk::IS->craftPrice;
    auto index = static_cast<std::size_t>(rare);
    // A rarity beyond the price table costs 0 here. A negative value would turn into a huge index
    // and end the same way.
    return index < prices.size() ? prices[index] : 0;
}

}  // namespace

void CraftItem::Describe(engine::Type<CraftItem>& type) {
    type.Base<MarketItem>()
        .Field("checkmark", &CraftItem::checkmark)
        .Message("onToggleClick", &CraftItem::onToggleClick);
}

bool CraftItem::picked() const {
    engine::Ref<engine::Toggle> toggle = object()->Get<engine::Toggle>();
    return toggle && toggle->value();
}

void CraftItem::onToggleClick() {
    // Climbs from the tile to the nearest ancestor that carries the menu, so tiles need no link to
    // it when they are made. Outside a menu the press does nothing.
    for (engine::Object* at = object(); at; at = at->parent().get()) {
        if (engine::Ref<CraftMenu> menu = at->Get<CraftMenu>()) return menu->onCraftItem(*this);
    }
}

void CraftMenu::Describe(engine::Type<CraftMenu>& type) {
    type.Field("grid", &CraftMenu::grid)
        .Field("craftCountLabel", &CraftMenu::craftCountLabel)
        .Field("priceBtn", &CraftMenu::priceBtn)
        .Field("inventoryItemPrefab", &CraftMenu::inventoryItemPrefab)
        .Message("onCraftButton", &CraftMenu::onCraftButton);
}

void CraftMenu::ShowFor(int skinId) {
    if (engine::Ref<CraftMenu> menu = Lox2Menu::OpenTab<CraftMenu>("Craft_menuQD", true)) menu->Show(skinId);
}

void CraftMenu::Enable() {
    // Rebuilds the tiles for the last chosen skin, as the holdings may have changed while the menu
    // was closed. A negative id means that none has been chosen.
    if (_skinId >= 0) Show(_skinId);
}

void CraftMenu::SetCraftEnabled(bool enabled) {
    if (!priceBtn) return;
    if (engine::Ref<engine::Button> button = priceBtn->Get<engine::Button>()) button->SetIsEnabled(enabled);
}

void CraftMenu::Clear() {
    // The picks refer to tiles that are destroyed below, so they are dropped along with them, and
    // the button goes off because nothing is picked.
    _items.clear();
    SetCraftEnabled(false);
    if (engine::Ref<PriceButton> price =
            priceBtn ? priceBtn->GetInChildren<PriceButton>(engine::Search::All) : nullptr) {
        price->SetNonRealValue({CraftPrice(RareType::Standart), false});
    }
    if (craftCountLabel) craftCountLabel->SetText(fmt::format("0/{}", kCraftCount));
    if (!grid) return;
    std::vector<engine::Object*> old(grid->object()->childList().begin(), grid->object()->childList().end());
    // Each tile is hidden as well as destroyed, so it is out of sight even if the destruction is
    // carried out later.
    for (engine::Object* child : old) {
        child->SetActive(false);
        engine::Destroy(engine::Ref<engine::Object>(child));
    }
}

void CraftMenu::Show(int skinId) {
    // Clearing comes before the checks, so an unknown skin leaves an empty menu with a disabled
    // button and not the tiles of the skin before it.
    Clear();
    _skinId = skinId;
    data::WeaponSkins* registry = Registry();
    if (!registry || !registry->Contains(skinId) || !grid || !inventoryItemPrefab) return;
    const WSkinDescObj& target = *registry->all()[static_cast<std::size_t>(skinId)];
    for (int id = 0; id < registry->catalogueCount(); ++id) {
        const WSkinDescObj& skin = *registry->all()[static_cast<std::size_t>(id)];
        if (!CraftsWith(skin, target)) continue;
        // More than kCraftCount copies of one skin could not be picked anyway, so further tiles
        // would be of no use. A skin that is not owned gives 0 and gets no tile.
        int copies = std::min(kCraftCount, registry->Owned(id));
        for (int copy = 0; copy < copies; ++copy) {
            engine::Ref<engine::Object> tile = engine::Instantiate(inventoryItemPrefab, grid->object());
            // The copy number keeps the names apart: two copies of skin 12 become "s12_0" and
            // "s12_1".
            tile->SetName(fmt::format("s{}_{}", id, copy));
            if (engine::Ref<CraftItem> item = tile->Get<CraftItem>()) {
                item->Bind(id);
                item->Show();
            }
        }
    }
    if (engine::Ref<PriceButton> price =
            priceBtn ? priceBtn->GetInChildren<PriceButton>(engine::Search::All) : nullptr) {
        price->SetNonRealValue({CraftPrice(target.rareType), false});
    }
    grid->Reposition();
}

void CraftMenu::onCraftItem(CraftItem& item) {
    engine::Ref<CraftItem> ref(&item);
    // Taken out first and put back if picked, so a tile is in the list at most once however often
    // its toggle reports.
    std::erase(_items, ref);
    if (item.picked()) _items.push_back(ref);
    bool full = std::ssize(_items) >= kCraftCount;
    if (grid) {
        for (engine::Object* child : grid->object()->childList()) {
            engine::Ref<engine::Toggle> toggle = child->Get<engine::Toggle>();
            // With the picks complete, the unpicked tiles lock, which keeps the count from passing
            // kCraftCount; the picked ones stay usable so that a choice can be undone, and that
            // unlocks the rest.
            if (toggle) toggle->isEnabled = !full || toggle->value();
        }
    }
    if (craftCountLabel) craftCountLabel->SetText(fmt::format("{}/{}", _items.size(), kCraftCount));
    SetCraftEnabled(full);
}

void CraftMenu::onCraftButton() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!Velk::SS || !profile || _waiting || std::ssize(_items) < kCraftCount) return;
    std::vector<std::string> ids;
    for (const engine::Ref<CraftItem>& item : _items) {
        if (item) ids.push_back(std::to_string(item->skinId()));
    }
    // Empty references were skipped above, so a tile that has gone makes the count fall short and
    // stops the request. Past this line each entry of _items can be followed without a test.
    if (std::ssize(ids) != kCraftCount) return;
    _waiting = true;
    SetCraftEnabled(false);
    // The ids are kept apart from the tiles because Enable may rebuild the menu, and with it
    // _items, before the answer arrives.
    std::vector<int> spent;
    for (const engine::Ref<CraftItem>& item : _items) spent.push_back(item->skinId());
    engine::Ref<CraftMenu> self(this);
    Velk::SS->Request(static_cast<int>(ServerRequestCode::MarketCraft), {{"sids", engine::Join(ids, ";")}},
                      JSONServerCallback(this, [self, spent](const engine::Value& answer) {
                          if (!self) return;
                          self->_waiting = false;
                          // An answer without "sid" counts as a refusal: nothing has been taken
                          // off yet, so redrawing the tiles is enough to start over.
                          if (!answer.Has("sid")) {
                              engine::LogWarning("craft: the backend refused the skins");
                              self->Show(self->_skinId);
                              return;
                          }
                          // The copies given up leave the holdings as the backend took them, and with the last
                          // copy of one the weapon that wears it lets go, as after a sale.
                          if (data::WeaponSkins* registry = Registry()) {
                              // The list has one entry for each copy, and the count is read afresh
                              // each time: a skin owned three times and spent twice goes 3, 2, 1.
                              // The count kept for its weapon is set to the same number.
                              for (int id : spent) {
                                  int left = registry->Owned(id) - 1;
                                  registry->SetOwned(id, left);
                                  if (int weapon = registry->weaponId(id); weapon >= 0) {
                                      registry->SetOwnedFor(id, weapon, left);
                                  }
                                  if (Velk::GPS) Velk::GPS->CheckWeaponItemSetupValidity(id);
                              }
                          }
                          // Must follow the deduction, since onCrafted adds to the count it finds.
                          // If both of two copies are spent and the same skin comes back, the
                          // count goes from 2 to 0 and then to 1.
                          self->onCrafted(answer);
                      }));
}

void CraftMenu::onCrafted(const engine::Value& json) {
    data::WeaponSkins* registry = Registry();
    GameParamsScript* profile = Velk::GPS.get();
    if (!registry || !profile) return;
    std::optional<int> id = registry->Intern(json["sid"].ToString());
    // The balance is taken over before the skin is checked, so it is right even when the answer
    // names a skin the registry does not hold.
    if (json.Has("m1")) profile->playerMoney = data::TryConvert::ToInt32(json["m1"]);
    if (!id || !registry->Contains(*id)) return;
    int owned = registry->Owned(*id) + 1;
    registry->SetOwned(*id, owned);
    if (int weapon = registry->weaponId(*id); weapon >= 0) registry->SetOwnedFor(*id, weapon, owned);
    // Sent after the counts are written, because listeners read the holdings when the message
    // reaches them.
    Velk::SendMonoMessage("ItemsCubesUpdate");
    Velk::SendMonoMessage("WeaponsUpdate");
    if (engine::Ref<ViewWeaponMenu> view = Lox2Menu::OpenTab<ViewWeaponMenu>("ViewWeaponMenu", false)) {
        view->ShowSkin(*id, true);
    }
}

}  // namespace velk
