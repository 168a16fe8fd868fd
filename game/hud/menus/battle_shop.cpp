/*
 * Implements the in-battle shop's common behaviour and its variants per game type. Initialize
 * takes the screen's widgets, FillProducts makes a tile for each offered entry, CheckProductsTypes
 * locks slots, and a click writes the product into the working set at the selected loadout slot.
 * Close then decides what becomes of that set: handed to the pawn at once, handed over after a
 * respawn, saved to the profile, or just left. All of them share the state kept in the
 * BattleShopMenu: the working sets, the selected set, slot and page, and the tiles by page.
 */
#include "game/hud/menus/battle_shop.h"

#include <algorithm>
#include <numeric>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/battle/tutorial/tutorial_controller.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/economy/case_data.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/ui_hud.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

// The pawn's quick slot that GiveItems overwrites with a weapon of the Special group.
constexpr int kKillstreakEntry = 5;
constexpr float kExpiredNoticeSeconds = 4;

// Null stands for an unloaded table, an id out of range and an empty row alike, so callers need a
// single test.
const WeaponParamsObj* WeaponRow(int id) {
    if (!Velk::IS || id < 0 || id >= std::ssize(Velk::IS->weaponParams)) return nullptr;
    return Velk::IS->weaponParams[id].get();
}

bool IsCase(const ItemDescObj& item) { return item.cachedCaseType() != 0; }

/// Experience cards are spent on weapons in the menus, never carried into a battle.
bool IsExperienceCard(const ItemDescObj& item) { return dynamic_cast<const ExpCardObj*>(&item) != nullptr; }

/// Calls the deferred give once, and the pawn's list drops it again by its number.
struct RespawnHook {
    // Held weakly: a pending hook does not keep a replaced shop alive, and does nothing once that
    // shop is gone.
    std::weak_ptr<IBattleShop> shop;
    // Tells this hook from others in the pawn's list; GiveItemsAfterRespawn erases by it, because
    // std::function objects cannot be compared with each other.
    int subscription = 0;
    void operator()() const {
        if (std::shared_ptr<IBattleShop> live = shop.lock()) {
            if (auto* base = dynamic_cast<BattleShopBase*>(live.get())) base->GiveItemsAfterRespawn(subscription);
        }
    }
};

}  // namespace

BattleShopBase::BattleShopBase(BattleShopMenu& menu) : _shopMenu(&menu) {}

BattleShopMenu* BattleShopBase::screen() const { return _shopMenu.get(); }

// at() throws for an index out of range, -1 included, which is why RedrawItems and GiveItems test
// CurrentSetIndex before they get here.
std::vector<FastInventar>& BattleShopBase::_currentSetInventory() const {
    return _shopMenu->TemporaryABCInventory.at(_shopMenu->CurrentSetIndex);
}

PlayerScript* BattleShopBase::LocalPawn() const { return Velk::BCS ? Velk::BCS->ps.get() : nullptr; }

ProductPage BattleShopBase::GetPage(WeaponGroup group) {
    switch (group) {
        case WeaponGroup::Melee: return ProductPage::melee;
        case WeaponGroup::Pistol: return ProductPage::secondary;
        case WeaponGroup::Shotgun:
        case WeaponGroup::Assault:
        case WeaponGroup::Machinegun:
        case WeaponGroup::Tactical: return ProductPage::main;
        case WeaponGroup::Special: return ProductPage::killstreak;
    }
    return ProductPage::none;
}

// Rows without an order keep their index as key, and a positive order is lifted above all indexes
// by adding the row count. With four rows of orders 0, 2, 0, 1 the keys are 0, 6, 2, 5 and the
// result is 0, 2, 3, 1. Velk::IS must be loaded; FillWeapons checks it first.
void BattleShopBase::SortWeaponsByOrder(std::vector<int>& indexes) const {
    const auto& rows = Velk::IS->weaponParams;
    int n = static_cast<int>(rows.size());
    std::vector<int> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = rows[i] && rows[i]->order != 0 ? n + rows[i]->order : i;
    indexes.resize(n);
    std::iota(indexes.begin(), indexes.end(), 0);
    // Equal keys keep table order.
    std::ranges::sort(indexes, [&](int a, int b) { return std::pair(keys[a], a) < std::pair(keys[b], b); });
}

// Unlike the weapons, items sort by the plain order, so those with 0 come before positive ones,
// and equal orders keep table order: orders 3, 0, 1 give 1, 2, 0. Empty entries count as 0 and are
// skipped later by the fill loops.
void BattleShopBase::SortItemsByOrder(std::vector<int>& indexes) const {
    const auto& items = Velk::IS->itemDesc;
    indexes.resize(items.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    auto order = [&](int i) { return items[i] ? items[i]->order : 0; };
    std::ranges::sort(indexes, [&](int a, int b) { return std::pair(order(a), a) < std::pair(order(b), b); });
}

// Copies the screen's widget references. Until this has run, RedrawItems and Close return at once
// because of _initialized.
void BattleShopBase::Initialize() {
    BattleShopMenu& menu = *_shopMenu;
    _moneyLabel = menu.MoneyLabel;
    _productsGrid = menu.ProductsGrid;
    _shopItemTemplate = menu.ShopItemTemplate;
    _setsItemsLockSprites = menu.LoadoutLockSprites;
    _loadoutItems = menu.LoadoutItems;
    _setsToggles = menu.SetsToggles;
    _initialized = true;
}

// The new tile is bound to its value and filed under its page, which is where RedrawItems looks
// for it. Returns null when the grid, the template or the template's ShopItem is missing.
ShopItem* BattleShopBase::AddProduct(FastInventar value, ProductPage page) {
    if (!_productsGrid || !_shopItemTemplate) return nullptr;
    engine::Ref<engine::Object> made = engine::Instantiate(_shopItemTemplate, _productsGrid->object());
    made->SetName(value.ToString());
    made->SetActive(true);
    engine::Ref<ShopItem> tile = made->Get<ShopItem>();
    if (!tile) return nullptr;
    tile->Bind(value);
    _shopMenu->Products[page].push_back(tile);
    return tile.get();
}

void BattleShopBase::FillWeapons(const std::function<bool(const WeaponParamsObj&)>& offered) {
    if (!Velk::IS) return;
    std::vector<int> order;
    // A virtual call, so a shop that overrides the sorting also changes the order in which the
    // tiles are made here.
    SortWeaponsByOrder(order);
    for (int index : order) {
        const WeaponParamsObj* row = WeaponRow(index);
        if (!row || row->hidden || !offered(*row)) continue;
        AddProduct({InventarType::Weapons, index}, GetPage(row->weaponGroup));
    }
}

// Item catalogue entries other than grenades have no page of their own: they join the tactical items.
void BattleShopBase::FillItems() {
    if (!Velk::IS) return;
    constexpr int kCasesPage = 5;
    std::vector<int> order;
    SortItemsByOrder(order);
    for (int index : order) {
        const ItemDescObj* item = Velk::IS->itemDesc[index].get();
        if (!item || IsCase(*item) || IsExperienceCard(*item) || item->page == kCasesPage || item->hidden) continue;
        auto* grenade = dynamic_cast<const GrenadeItemDesc*>(item);
        // A grenade that does no damage counts as tactical, together with everything that is not a
        // grenade.
        ProductPage page = grenade && grenade->damage > 0 ? ProductPage::assaultItem : ProductPage::tacticalItem;
        AddProduct({InventarType::Items, index}, page);
    }
}

// `open` holds positions in the lock sprite list: {0, 2} hides locks 0 and 2 and shows the others.
void BattleShopBase::OpenOnlySlots(std::span<const int> open) {
    for (int i = 0; i < std::ssize(_setsItemsLockSprites); ++i) {
        bool shown = std::ranges::find(open, i) == open.end();
        if (_setsItemsLockSprites[i]) _setsItemsLockSprites[i]->object()->SetActive(shown);
    }
    for (const engine::Ref<engine::Toggle>& toggle : _setsToggles) {
        // This also affects closing: BattleShopBase::Close saves the sets only while the first
        // toggle's object is active, so a shop limited to certain slots does not overwrite the
        // profile's sets that way.
        if (toggle) toggle->object()->SetActive(false);
    }
    if (_shopMenu->SetsOverrideLabel) _shopMenu->SetsOverrideLabel->SetActive(true);
}

// Only the working set changes here; the pawn gets nothing until GiveItems runs. The product goes
// to the selected slot whatever its page, and a click with no valid slot selected is ignored.
void BattleShopBase::OnProductClick(ShopItem& item) {
    BattleShopMenu& menu = *_shopMenu;
    std::vector<FastInventar>& set = _currentSetInventory();
    if (menu.LoadoutItemIndex < 0 || menu.LoadoutItemIndex >= std::ssize(set)) return;
    InventarType kind = item.GetInventarType() == InventarType::Weapons ? InventarType::Weapons : InventarType::Items;
    set[menu.LoadoutItemIndex] = FastInventar(kind, item.itemId);
    RedrawItems();
}

bool BattleShopBase::HasToBeGiven(FastInventar value) const {
    return std::ranges::find(_currentSetInventory(), value) != _currentSetInventory().end();
}

// Refreshes the tiles of the current page only, marking those whose value is in the set being
// edited. It does nothing while the screen is hidden or no set is selected.
void BattleShopBase::RedrawItems() {
    if (!_initialized || !_shopMenu || !_shopMenu->object()->active()) return;
    BattleShopMenu& menu = *_shopMenu;
    if (menu.CurrentSetIndex < 0) return;
    for (const engine::Ref<ShopItem>& tile : menu.Products[menu.CurrentProductPage]) {
        if (!tile) continue;
        tile->object()->SetActive(true);
        if (IShopProduct* product = tile->Product()) product->Show(HasToBeGiven(tile->value()));
    }
}

// A pawn that may still use the shop gets the set at once; otherwise the giving is put off to its
// next respawn and the player is told so. The activity test at the top makes a second call on a
// closed screen harmless, so no second hook is queued.
void BattleShopBase::Close() {
    if (!_initialized || !_shopMenu || !_shopMenu->object()->active()) return;
    BattleShopMenu& menu = *_shopMenu;
    if (PlayerScript* pawn = LocalPawn()) {
        if (pawn->CanOpenShop()) {
            GiveItems(false);
        } else {
            // The hook stores no copy of the set: what the pawn receives is the set selected at
            // the time of the respawn, including changes made after this close.
            pawn->OnRespawnEvent.push_back(RespawnHook{BattleShopMenu::Instance(), ++_nextSubscription});
            if (Velk::BCS && Velk::BCS->hud) Velk::BCS->hud->ShowShopTimeExpiredNotification(kExpiredNoticeSeconds);
        }
    }
    // Opened without a pawn (before the first spawn, or while watching) the choice waits in the sets.
    if (!_setsToggles.empty() && _setsToggles[0] && _setsToggles[0]->object()->activeSelf()) SaveSets();
    menu.object()->SetActive(false);
}

// Removes its own entry first, so one late close leads to one giving and not to one at each
// following respawn. target() yields null for actions of other types, which therefore stay in the
// list.
void BattleShopBase::GiveItemsAfterRespawn(int subscription) {
    if (PlayerScript* pawn = LocalPawn()) {
        std::erase_if(pawn->OnRespawnEvent, [&](const std::function<void()>& action) {
            const auto* hook = action.target<RespawnHook>();
            return hook && hook->subscription == subscription;
        });
    }
    GiveItems(false);
}

// Goes through the selected set and gives what the pawn does not hold yet. Special weapons are
// written straight into the quick slots, other weapons go through GetNewWeapon, and items are
// given one at a time for their own slot. Without a pawn or a selected set only the kill-streak
// display is refreshed.
void BattleShopBase::GiveItems(bool dropWeapons) {
    PlayerScript* pawn = LocalPawn();
    if (pawn && _shopMenu && _shopMenu->CurrentSetIndex >= 0) {
        const std::vector<FastInventar> set = _currentSetInventory();
        for (int i = static_cast<int>(set.size()) - 1; i >= 0; --i) {
            FastInventar entry = set[i];
            // Types below 1 are empty entries. Skipping what is already held keeps an unchanged
            // loadout from being handed out again on each close.
            if (static_cast<int>(entry.type) < 1 || pawn->IsInInventory(entry)) continue;
            if (entry.type == InventarType::Weapons) {
                const WeaponParamsObj* row = WeaponRow(entry.num);
                if (!row) continue;
                if (row->weaponGroup == WeaponGroup::Special) {
                    std::vector<FastInventar> slots(pawn->fastInventar().begin(), pawn->fastInventar().end());
                    // Read before the slots are replaced and chosen again afterwards, so that
                    // receiving a special weapon leaves the selected slot as it was; a negative
                    // value means there is nothing to restore.
                    int chosen = pawn->ChosenFastInventar();
                    slots[kKillstreakEntry] = entry;
                    pawn->SetFastInventar(slots);
                    if (chosen >= 0) pawn->ChoseFastInventar(chosen);
                    continue;
                }
                int target = PlayerScript::invSlotOfWeapon(entry.num);
                // Switches for slot 0, or when the new weapon lands in the slot already chosen. A
                // new pistol thus stays put away while the player holds the melee weapon.
                bool switchTo = target == 0 || target == pawn->ChosenFastInventar();
                pawn->GetNewWeapon(entry.num, row->maxAmount, -1, std::nullopt, dropWeapons, true, switchTo, false);
            } else if (entry.type == InventarType::Items) {
                pawn->GiveItem(entry, 1, i);
            }
        }
    }
    if (Velk::BCS && Velk::BCS->hud) Velk::BCS->hud->ShowKillStreak();
}

// Copies the working sets into the profile and selects the edited one there. NonBattleShop::Close
// calls SaveFastInventory after it, so this step alone is only the copy.
void BattleShopBase::SaveSets() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !_shopMenu) return;
    BattleShopMenu& menu = *_shopMenu;
    for (int s = 0; s < BattleShopMenu::kSets; ++s) {
        QuickSlotSets::Set& target = profile->quickSlots.set(s);
        const std::vector<FastInventar>& source = menu.TemporaryABCInventory[s];
        // Stops at the shorter of the two, so entries of a longer profile set keep their values.
        for (int i = 0; i < std::ssize(target) && i < std::ssize(source); ++i) target[i] = source[i];
    }
    if (menu.CurrentSetIndex >= 0) profile->quickSlots.Select(menu.CurrentSetIndex);
}

// The kinds.

void ClassicBattleShop::FillProducts() {
    FillWeapons([](const WeaponParamsObj&) { return true; });
    FillItems();
}

// Skips the CanOpenShop test and SaveSets of the base: the pawn gets the set immediately and the
// profile stays untouched.
void ShootingRangeBattleShop::Close() {
    if (!_initialized || !_shopMenu || !_shopMenu->object()->active()) return;
    GiveItems(false);
    _shopMenu->object()->SetActive(false);
}

void KnifesBattleShop::FillProducts() {
    FillWeapons([](const WeaponParamsObj& row) { return row.weaponGroup == WeaponGroup::Melee; });
}

void KnifesBattleShop::CheckProductsTypes() {
    // Slot 2 is the melee weapon's, matching the only group that FillProducts offers.
    constexpr int kOpen[] = {2};
    OpenOnlySlots(kOpen);
}

void SniperBattleShop::FillProducts() {
    FillWeapons([](const WeaponParamsObj& row) {
        return row.weaponGroup == WeaponGroup::Tactical || row.weaponGroup == WeaponGroup::Melee;
    });
}

void SniperBattleShop::CheckProductsTypes() {
    // Tactical weapons are filed under the main page and so belong to slot 0; melee weapons belong
    // to slot 2.
    constexpr int kOpen[] = {0, 2};
    OpenOnlySlots(kOpen);
}

// The bomb mode's shop.

namespace {

/// Indexes 0 .. count - 1 with those of the price table ascending by price (equal prices in table order) and the rest
/// after them in table order.
void SortByPrices(const std::vector<int>& prices, int count, std::vector<int>& indexes) {
    indexes.resize(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(indexes.begin(), indexes.end(), 0);
    // Only indexes that have a price entry are sorted; the tail stays as iota left it, which also
    // keeps key() inside the table. Prices 300, 0, 200 with five rows give 1, 2, 0, 3, 4.
    int priced = std::min(count, static_cast<int>(prices.size()));
    auto key = [&](int i) { return std::pair(prices[static_cast<std::size_t>(i)], i); };
    std::sort(indexes.begin(), indexes.begin() + priced, [&](int a, int b) { return key(a) < key(b); });
}

// An id beyond the table costs 0, which the bomb shop's FillProducts reads as not for sale.
int PriceOf(const std::vector<int>& prices, int id) {
    return id >= 0 && id < std::ssize(prices) ? prices[static_cast<std::size_t>(id)] : 0;
}

}  // namespace

// Works on set 0 alone and clears it except for two entries: entry 1 becomes weapon 0, and entry 2
// keeps its number as a weapon. Once a pawn exists, the enable hook replaces this with what the
// pawn holds.
void BombBattleShop::Initialize() {
    BattleShopBase::Initialize();
    BattleShopMenu& menu = *_shopMenu;
    menu.CurrentSetIndex = 0;
    std::vector<FastInventar>& set = menu.TemporaryABCInventory[0];
    for (int i = 0; i < std::ssize(set); ++i) {
        if (i == 1) {
            set[i] = FastInventar(InventarType::Weapons, 0);
        } else if (i == 2) {
            set[i] = FastInventar(InventarType::Weapons, set[i].num);
        } else {
            set[i] = FastInventar::NONE;
        }
    }
    engine::Ref<BattleShopMenu> screen = _shopMenu;
    menu.OnEnableEvent.push_back([screen] {
        if (!screen) return;
        // The shop is looked up when the event fires instead of being captured, so the hook does
        // nothing if another kind of shop is current by then.
        if (auto* shop = dynamic_cast<BombBattleShop*>(BattleShopMenu::current().get()))
            shop->FillTemporaryInventoryByPlayerInventory();
    });
}

void BombBattleShop::FillTemporaryInventoryByPlayerInventory() {
    PlayerScript* pawn = LocalPawn();
    if (!pawn || !_shopMenu || _shopMenu->CurrentSetIndex < 0) return;
    std::vector<FastInventar>& set = _currentSetInventory();
    const auto& held = pawn->fastInventar();
    // Grows the set if needed but does not shrink it: entries beyond the pawn's slots keep their
    // earlier value.
    if (set.size() < held.size()) set.resize(held.size(), FastInventar::NONE);
    for (std::size_t i = 0; i < held.size(); ++i) set[i] = held[i];
}

void BombBattleShop::SortWeaponsByOrder(std::vector<int>& indexes) const {
    static const std::vector<int> none;
    const std::vector<int>& prices = BombController::config ? BombController::config->weaponsPrices : none;
    SortByPrices(prices, Velk::IS ? static_cast<int>(Velk::IS->weaponParams.size()) : 0, indexes);
}

void BombBattleShop::SortItemsByOrder(std::vector<int>& indexes) const {
    static const std::vector<int> none;
    const std::vector<int>& prices = BombController::config ? BombController::config->itemsPrices : none;
    SortByPrices(prices, Velk::IS ? static_cast<int>(Velk::IS->itemDesc.size()) : 0, indexes);
}

// Melee weapons are offered even at price 0, while other weapons and all items need a price above
// 0. Without a config the shop is therefore left with the melee weapons.
void BombBattleShop::FillProducts() {
    const std::vector<int> weapons =
        BombController::config ? BombController::config->weaponsPrices : std::vector<int>{};
    FillWeapons([&](const WeaponParamsObj& row) {
        return row.weaponGroup == WeaponGroup::Melee || PriceOf(weapons, row.id) > 0;
    });
    const std::vector<int> items = BombController::config ? BombController::config->itemsPrices : std::vector<int>{};
    if (!Velk::IS) return;
    std::vector<int> order;
    SortItemsByOrder(order);
    for (int index : order) {
        const ItemDescObj* item = Velk::IS->itemDesc[static_cast<std::size_t>(index)].get();
        if (!item || IsCase(*item) || item->page == 5 || item->hidden || PriceOf(items, index) <= 0) continue;
        auto* grenade = dynamic_cast<const GrenadeItemDesc*>(item);
        AddProduct({InventarType::Items, index},
                   grenade && grenade->damage > 0 ? ProductPage::assaultItem : ProductPage::tacticalItem);
    }
}

void BombBattleShop::CheckProductsTypes() {
    constexpr int kOpen[] = {0, 1, 2, 3, 4};
    OpenOnlySlots(kOpen);
    if (_moneyLabel) _moneyLabel->object()->SetActive(true);
}

// The price is taken from the round money at the click, while the weapon or item reaches the pawn
// only at Close. A tile whose product is neither of the two bomb kinds changes nothing.
void BombBattleShop::OnProductClick(ShopItem& item) {
    PlayerScript* pawn = LocalPawn();
    BattleShopMenu& menu = *_shopMenu;
    std::vector<FastInventar>& set = _currentSetInventory();
    if (!pawn || !Velk::BCS || menu.LoadoutItemIndex < 0 || menu.LoadoutItemIndex >= std::ssize(set)) return;
    IShopProduct* product = item.Product();
    if (auto* weapon = dynamic_cast<BombWeaponShopProduct*>(product)) {
        set[static_cast<std::size_t>(menu.LoadoutItemIndex)] = FastInventar(InventarType::Weapons, item.itemId);
        Velk::BCS->SetShopMoney(Velk::BCS->ShopMoney() - weapon->Price());
    } else if (auto* bought = dynamic_cast<BombItemShopProduct*>(product)) {
        set[static_cast<std::size_t>(menu.LoadoutItemIndex)] = FastInventar(InventarType::Items, item.itemId);
        Velk::BCS->SetShopMoney(Velk::BCS->ShopMoney() - bought->Price());
        GameTypeControllerBase* mode = Velk::BCS->controller();
        // Outside the warm-up, buying an item locks all item tiles of the current page, so the
        // other item page can still be bought from. The locks last until ResetBuyingLock.
        if (!mode || !mode->isWarmup()) {
            for (const engine::Ref<ShopItem>& tile : menu.Products[menu.CurrentProductPage]) {
                if (auto* same = tile ? dynamic_cast<BombItemShopProduct*>(tile->Product()) : nullptr)
                    same->LockBuy = true;
            }
        }
    } else {
        return;
    }
    RedrawItems();
    if (engine::IsIndexOf(_loadoutItems, menu.LoadoutItemIndex) && _loadoutItems[menu.LoadoutItemIndex] &&
        _loadoutItems[menu.LoadoutItemIndex]->_countLabel)
        _loadoutItems[menu.LoadoutItemIndex]->_countLabel->object()->SetActive(false);
}

// The money label is written even when the base returns early because the screen is hidden.
void BombBattleShop::RedrawItems() {
    BattleShopBase::RedrawItems();
    if (_moneyLabel && Velk::BCS) _moneyLabel->SetText(fmt::format("{0}$", Velk::BCS->ShopMoney()));
}

// Visits only the two item pages, since OnProductClick sets LockBuy on item products alone. The
// flags are cleared without a redraw.
void BombBattleShop::ResetBuyingLock() {
    if (!_initialized || !_shopMenu) return;
    for (ProductPage page : {ProductPage::assaultItem, ProductPage::tacticalItem}) {
        for (const engine::Ref<ShopItem>& tile : _shopMenu->Products[page]) {
            if (auto* item = tile ? dynamic_cast<BombItemShopProduct*>(tile->Product()) : nullptr)
                item->LockBuy = false;
        }
    }
}

// Gives at once without asking CanOpenShop, because the money is already spent. dropWeapons is
// passed as true, and the sets are not saved, so round purchases stay out of the profile.
void BombBattleShop::Close() {
    if (!_initialized || !_shopMenu || !_shopMenu->object()->active()) return;
    GiveItems(true);
    _shopMenu->object()->SetActive(false);
}

void NonBattleShop::Initialize() {
    ClassicBattleShop::Initialize();
    BattleShopMenu& menu = *_shopMenu;
    engine::Ref<BattleShopMenu> screen = _shopMenu;
    menu.OnCloseEvent.push_back([this] {
        // The event belongs to the screen, which may have moved on to another shop, so Close runs
        // only while this shop is the current one.
        if (BattleShopMenu::current().get() == this) Close();
    });
    menu.OnEnableEvent.push_back([screen] {
        if (!screen || !Velk::IS) return;
        for (std::vector<FastInventar>& set : screen->TemporaryABCInventory) Velk::IS->ScanClearFI(set, false);
    });
}

// The order matters: SaveSets copies the working sets into the profile before SaveFastInventory is
// called on it. With no set selected, -1 becomes 0 for ChangeSet, and SaveSets leaves the
// selection alone. The screen is not hidden here, as this runs from its close event.
void NonBattleShop::Close() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !_shopMenu) return;
    profile->ChangeSet(std::max(0, _shopMenu->CurrentSetIndex));
    SaveSets();
    profile->SaveFastInventory();
}

// Set 0 starts with the tutorial's starting weapon in slot 0 and nothing else; without a tutorial
// it is empty.
void TutorialBattleShop::Initialize() {
    BattleShopBase::Initialize();
    BattleShopMenu& menu = *_shopMenu;
    TutorialController* tutorial = TutorialController::instance.get();
    menu.CurrentSetIndex = 0;
    std::vector<FastInventar>& set = menu.TemporaryABCInventory[0];
    for (int i = 0; i < std::ssize(set); ++i) {
        set[i] =
            i == 0 && tutorial ? FastInventar(InventarType::Weapons, tutorial->weaponNumStart) : FastInventar::NONE;
    }
    if (!_loadoutItems.empty() && _loadoutItems[0] && _loadoutItems[0]->_clickButton) {
        // Drops the handlers of the first loadout tile's button, so clicking that slot no longer
        // does anything through them.
        _loadoutItems[0]->_clickButton->click.Clear();
    }
}

void TutorialBattleShop::FillProducts() {
    if (Velk::BCS) Velk::BCS->TutorialShowAll(1);
    TutorialController* tutorial = TutorialController::instance.get();
    if (!tutorial) return;
    ShopItem* tile = AddProduct({InventarType::Weapons, tutorial->weaponNumShop}, ProductPage::main);
    if (tile) tutorial->SetFinger(engine::Ref<engine::Object>(tile->object()), true, false);
}

void TutorialBattleShop::CheckProductsTypes() {
    constexpr int kOpen[] = {0};
    OpenOnlySlots(kOpen);
}

// Points the finger from the product to the close button, the next thing to press, and then stores
// the choice as the base does.
void TutorialBattleShop::OnProductClick(ShopItem& item) {
    if (TutorialController* tutorial = TutorialController::instance.get(); tutorial && _shopMenu->_closeButton) {
        tutorial->SetFinger(engine::Ref<engine::Object>(_shopMenu->_closeButton->object()), true, false);
    }
    BattleShopBase::OnProductClick(item);
}

void TutorialBattleShop::Close() {
    if (!_initialized || !_shopMenu) return;
    // Read before hiding, so that the tutorial is told of the closing only when the screen was
    // really open, and a repeated call does not report it twice. GiveItems is not called on this
    // path.
    bool shown = _shopMenu->object()->active();
    _shopMenu->object()->SetActive(false);
    if (shown && TutorialController::instance) TutorialController::instance->WeaponShopClosed();
}

}  // namespace velk
