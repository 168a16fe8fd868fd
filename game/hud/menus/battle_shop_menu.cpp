/*
 * Runs the shop screen: it keeps the working loadout sets, shows the product tiles for the
 * selected slot and leaves what depends on the game type to one shared shop object. Initialize
 * fills the sets first, has the shop build its products, hooks the clicks and ends in ChangeSet,
 * which selects a slot and redraws. Selecting a slot leads through SelectLoadoutItem to
 * ShowPageProducts, where the slot index doubles as the page number. Closing the screen leaves the
 * sets as they are; Destroy has the profile save and then drops the shared shop.
 */
#include "game/hud/menus/battle_shop_menu.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/ui_hud.h"
#include "game/player/player_script.h"

namespace velk {
namespace {

// Instance fills this and Destroy empties it. Callers get their own shared pointers, so a shop in
// use stays alive even when this is reset.
std::shared_ptr<IBattleShop> shopInstance;
int openScreens = 0;  // enabled shop screens, which the pawn asks about every frame

// Initialize walks this list twice: first to give each page an empty entry in Products, later to
// hook the tiles the shop has put there.
constexpr ProductPage kPages[] = {ProductPage::none,      ProductPage::main,        ProductPage::secondary,
                                  ProductPage::melee,     ProductPage::assaultItem, ProductPage::tacticalItem,
                                  ProductPage::killstreak};

// Loops over a copy, because an action may add or remove handlers in the very list being run. An
// action added during the run is first called the next time.
void RunAll(const std::vector<std::function<void()>>& actions) {
    for (const std::function<void()>& action : std::vector(actions)) action();
}

// Takes the length from the profile's configuration, then from the pawn's, and last from a default
// PlayerConfig, so Update has a length even before either is there.
float ShoppingWindow() {
    if (Velk::GPS && Velk::GPS->playerConfig) return Velk::GPS->playerConfig->shoppingTime;
    if (Velk::BCS && Velk::BCS->ps && Velk::BCS->ps->playerConfig) return Velk::BCS->ps->playerConfig->shoppingTime;
    return PlayerConfig{}.shoppingTime;
}

}  // namespace

void BattleShopMenu::Describe(engine::Type<BattleShopMenu>& type) {
    type.Field("TimeToShopping", &BattleShopMenu::TimeToShopping)
        .Field("ProductsGrid", &BattleShopMenu::ProductsGrid)
        .Field("ShopItemTemplate", &BattleShopMenu::ShopItemTemplate)
        .Field("LoadoutItems", &BattleShopMenu::LoadoutItems)
        .Field("LoadoutLockSprites", &BattleShopMenu::LoadoutLockSprites)
        .Field("SetsToggles", &BattleShopMenu::SetsToggles)
        .Field("SetsOverrideLabel", &BattleShopMenu::SetsOverrideLabel)
        .Field("MoneyLabel", &BattleShopMenu::MoneyLabel)
        .Field("_closeButton", &BattleShopMenu::_closeButton)
        .Field("_timerFillSprite", &BattleShopMenu::_timerFillSprite)
        .Field("emptyPage", &BattleShopMenu::emptyPage)
        .Property("CurrentSetIndex", [](const BattleShopMenu& menu) { return menu.CurrentSetIndex; })
        .Property("LoadoutItemIndex", [](const BattleShopMenu& menu) { return menu.LoadoutItemIndex; })
        .Property("CurrentProductPage",
                  [](const BattleShopMenu& menu) { return static_cast<int>(menu.CurrentProductPage); })
        .Message("OnChangeSet", &BattleShopMenu::OnChangeSet)
        .Message("OnCloseClick", &BattleShopMenu::OnCloseClick);
}

std::shared_ptr<IBattleShop> BattleShopMenu::current() { return shopInstance; }

std::shared_ptr<IBattleShop> BattleShopMenu::Instance() {
    // A shop whose screen is gone counts as none. Calling this can therefore make a new shop,
    // which is why redraws that must not do so read shopInstance directly.
    if (shopInstance && shopInstance->screen()) return shopInstance;
    engine::Ref<BattleShopMenu> menu;
    if (Velk::BCS && Velk::BCS->hud) menu = engine::Ref<BattleShopMenu>(Velk::BCS->hud->shopScreen());
    if (!menu) menu = engine::FindFirst<BattleShopMenu>(engine::Search::All);
    if (!menu) return shopInstance = nullptr;
    // Without a battle controller there is no game type to ask for. In a battle, the tutorial
    // object takes precedence over the game type.
    if (!Velk::BCS) {
        shopInstance = std::make_shared<NonBattleShop>(*menu);
    } else {
        shopInstance = Velk::BCS->tutorialGO ? std::make_shared<TutorialBattleShop>(*menu)
                                             : CreateShop(*menu, Velk::BCS->gameType);
    }
    return shopInstance;
}

std::shared_ptr<IBattleShop> BattleShopMenu::CreateShop(BattleShopMenu& menu, GameType type) {
    switch (type) {
        case GameType::bomb: return std::make_shared<BombBattleShop>(menu);
        case GameType::gungame:
        case GameType::knives:
        case GameType::random: return std::make_shared<KnifesBattleShop>(menu);
        case GameType::snipers: return std::make_shared<SniperBattleShop>(menu);
        case GameType::shootingRange: return std::make_shared<ShootingRangeBattleShop>(menu);
        default: return std::make_shared<ClassicBattleShop>(menu);
    }
}

bool BattleShopMenu::IsOpen() { return openScreens > 0; }

engine::Ref<engine::ScrollView> BattleShopMenu::ProductsScrollView() {
    // The scroll view is looked up on first use and kept. A failed lookup is not remembered, so
    // the next call tries again.
    if (!_productsScrollView && ProductsGrid)
        _productsScrollView = ProductsGrid->object()->GetInParents<engine::ScrollView>();
    return _productsScrollView;
}

void BattleShopMenu::Wake() { Initialize(); }

void BattleShopMenu::Initialize() {
    if (_initialized) return;
    // Set before the work, so that a call coming back here during the steps below returns at once
    // instead of clearing Products again.
    _initialized = true;
    for (ProductPage page : kPages) Products[page].clear();
    if (ProductsGrid) {
        for (const engine::Ref<engine::Object>& child : ProductsGrid->object()->children()) engine::Destroy(child);
    }
    // Comes before the shop's steps, so that CurrentSetIndex and the working sets are already
    // filled when the shop runs.
    FillSetsToggles();
    std::shared_ptr<IBattleShop> shop = Instance();
    if (shop) {
        shop->Initialize();
        shop->FillProducts();
        shop->CheckProductsTypes();
        shop->RedrawItems();
    }
    for (ProductPage page : kPages) {
        if (page == ProductPage::none) continue;
        for (const engine::Ref<ShopItem>& tile : Products[page]) {
            if (!tile) continue;
            if (tile->_clickButton) tile->_clickButton->click.Add(this, [this] { OnProductClick(); });
            // ShowPageProducts hides just the page shown before it, and at this point that is
            // none, so the tiles of the other pages have to start hidden.
            if (page != ProductPage::main) tile->object()->SetActive(false);
        }
    }
    ChangeSet(CurrentSetIndex);
    if (_closeButton) _closeButton->click.Add(this, [this] { OnCloseClick(); });
}

void BattleShopMenu::OnCloseClick() {
    if (std::shared_ptr<IBattleShop> shop = Instance()) shop->Close();
}

void BattleShopMenu::FillSetsToggles() {
    // An empty first set means that nothing has been loaded yet. If it is already filled, the
    // working copies are kept and the selection goes back to set 0.
    if (TemporaryABCInventory[0].empty()) {
        GameParamsScript* profile = Velk::GPS.get();
        for (int s = 0; s < kSets; ++s) {
            std::vector<FastInventar>& set = TemporaryABCInventory[s];
            // Each set gets its full number of slots, NONE where nothing is known. The copy below
            // writes into these places, so a profile set must not be longer than kSlots.
            set.assign(QuickSlotSets::kSlots, FastInventar::NONE);
            if (profile) std::ranges::copy(profile->quickSlots.set(s), set.begin());
        }
        CurrentSetIndex = profile ? profile->quickSlots.selected() : 0;
    } else {
        CurrentSetIndex = 0;
    }
    // Sized like LoadoutItems, with an empty reference for an absent slot or button, so that one
    // index fits both lists.
    LoadoutButtons.assign(LoadoutItems.size(), {});
    for (int i = 0; i < std::ssize(LoadoutItems); ++i) {
        if (!LoadoutItems[i]) continue;
        // at() throws if the screen has more slots than the set has entries, while
        // RedrawLoadoutItem passes over such a slot.
        LoadoutItems[i]->Bind(TemporaryABCInventory[CurrentSetIndex].at(i));
        SetLoadoutClick(i);
        LoadoutButtons[i] = LoadoutItems[i]->_clickButton;
    }
    // CurrentSetIndex is already set here, so if this reaches OnChangeSet for the same toggle, the
    // equal index ends it there.
    if (CurrentSetIndex < std::ssize(SetsToggles) && SetsToggles[CurrentSetIndex]) {
        SetsToggles[CurrentSetIndex]->SetValue(true);
    }
}

void BattleShopMenu::SetLoadoutClick(int index) {
    engine::Ref<engine::Button> button = LoadoutItems[index]->_clickButton;
    if (!button) return;
    // This runs again at each redraw of the slot. Without clearing, handlers would pile up and one
    // click would call OnProductTypeChanged several times.
    button->click.Clear();
    button->click.Add(this, [this, index] { OnProductTypeChanged(index); });
}

void BattleShopMenu::OnProductTypeChanged(int index) {
    // A click on the slot already selected does nothing. SelectLoadoutItem has no such check, so
    // ChangeSet can use it to show the same slot afresh.
    if (index >= 0 && index < std::ssize(LoadoutButtons) && index != LoadoutItemIndex) SelectLoadoutItem(index);
}

void BattleShopMenu::SelectLoadoutItem(int index) {
    LoadoutItemIndex = index;
    // The old mark goes off before the new one comes on, so selecting the same slot twice still
    // ends with it shown. An index out of range leaves no slot selected.
    if (_selectedLoadoutItem && _selectedLoadoutItem->Product()) _selectedLoadoutItem->Product()->Show(false);
    _selectedLoadoutItem = index >= 0 && index < std::ssize(LoadoutItems) ? LoadoutItems[index] : nullptr;
    if (_selectedLoadoutItem && _selectedLoadoutItem->Product()) _selectedLoadoutItem->Product()->Show(true);
    ShowPageProducts(index);
}

void BattleShopMenu::ShowPageProducts(int page) {
    if (CurrentProductPage != ProductPage::none) {
        for (const engine::Ref<ShopItem>& tile : Products[CurrentProductPage]) {
            if (tile) tile->object()->SetActive(false);
        }
    }
    CurrentProductPage = static_cast<ProductPage>(page);
    // CurrentProductPage is switched before this redraw. The empty check has to follow it, because
    // it looks at which tiles are active afterwards.
    if (std::shared_ptr<IBattleShop> shop = Instance()) shop->RedrawItems();
    if (emptyPage) {
        const std::vector<engine::Ref<ShopItem>>& tiles = Products[CurrentProductPage];
        // Looks at each tile's own flag, so a hidden screen above the tiles does not make the page
        // look empty. The page none never counts as empty.
        bool empty = CurrentProductPage != ProductPage::none &&
                     std::ranges::none_of(tiles, [](const auto& tile) { return tile && tile->object()->activeSelf(); });
        if (emptyPage->activeSelf() != empty) emptyPage->SetActive(empty);
    }
    if (engine::Ref<engine::ScrollView> scroll = ProductsScrollView()) scroll->ResetPosition();
    if (ProductsGrid) ProductsGrid->RequestReposition();
}

void BattleShopMenu::OnChangeSet() {
    engine::Ref<engine::Toggle> changed = engine::Toggle::current();
    // The toggle that goes off is ignored, so moving from one set to another runs ChangeSet for
    // the new one alone.
    if (!changed || !changed->value()) return;
    auto found = std::ranges::find_if(SetsToggles, [&](const auto& toggle) { return toggle.get() == changed; });
    if (found == SetsToggles.end()) return;
    int index = static_cast<int>(found - SetsToggles.begin());
    if (index != CurrentSetIndex) ChangeSet(index);
}

// Selects the first slot without an active lock sprite: with slots 0 and 1 locked, slot 2 is
// taken. A slot beyond the end of the lock list counts as open, and if all are locked the
// selection stays as it was.
void BattleShopMenu::ChangeSet(int index) {
    CurrentSetIndex = index;
    for (int i = 0; i < std::ssize(LoadoutItems); ++i) {
        bool closed =
            i < std::ssize(LoadoutLockSprites) && LoadoutLockSprites[i] && LoadoutLockSprites[i]->object()->active();
        if (!closed) {
            SelectLoadoutItem(i);
            break;
        }
    }
    // Has to follow the selection, since each slot is marked by comparing its index with
    // LoadoutItemIndex.
    RedrawLoadout();
}

void BattleShopMenu::RedrawLoadout() {
    auto* shop = dynamic_cast<BattleShopBase*>(shopInstance.get());
    if (!shop || !shop->Initialized()) return;
    for (int i = 0; i < std::ssize(LoadoutItems); ++i) RedrawLoadoutItem(i);
}

void BattleShopMenu::RedrawLoadoutItem(int index) {
    // CurrentSetIndex is -1 until FillSetsToggles has run, and must not index the sets before
    // then.
    if (index < 0 || index >= std::ssize(LoadoutItems) || !LoadoutItems[index] || CurrentSetIndex < 0) return;
    const std::vector<FastInventar>& set = TemporaryABCInventory[CurrentSetIndex];
    if (index >= std::ssize(set)) return;
    LoadoutItems[index]->Bind(set[index]);
    SetLoadoutClick(index);
    LoadoutItems[index]->SetSetted(index == LoadoutItemIndex);
}

// Redraws the selected slot alone from the working set, so whatever the click changed must already
// be in TemporaryABCInventory.
void BattleShopMenu::OnProductClick() { RedrawLoadoutItem(LoadoutItemIndex); }

void BattleShopMenu::Enable() {
    ++openScreens;
    // The end counts from the spawn, not from the opening: a spawn at 100 with a window of 20
    // gives 120, however late the screen opens. Outside a battle the old value stays.
    if (Velk::BCS && Velk::BCS->ps && Velk::BCS->controller()) {
        // The pawn opens its shopping window at each respawn.
        TimeToShopping = Velk::BCS->ps->spawnTime + Velk::BCS->controller()->ShoppingTime();
    }
    // The handlers run before the redraws, so that what they change is drawn at once.
    RunAll(OnEnableEvent);
    if (std::shared_ptr<IBattleShop> shop = Instance()) shop->RedrawItems();
    RedrawLoadout();
}

void BattleShopMenu::Disable() {
    --openScreens;
    RunAll(OnCloseEvent);
}

void BattleShopMenu::Update() {
    if (!Velk::BCS || !_timerFillSprite) return;
    bool range = dynamic_cast<ShootingRangeBattleShop*>(shopInstance.get()) != nullptr;
    float length = ShoppingWindow();
    // With an end at 120, the time at 105 and a length of 20, 15 are left and the bar is filled to
    // 0.75. The clamp keeps the fill within 0 and 1 when the end lies further off than one length.
    float left = std::clamp(TimeToShopping - engine::Time::now(), 0.f, length);
    _timerFillSprite->fillAmount = range || length <= 0 ? 1.f : left / length;
    // The bar shows only while the shopping window runs out: empty or always full, it would tell nothing.
    if (engine::Ref<engine::Object> bar = _timerFillSprite->object()->parent())
        bar->SetActive(!range && length > 0 && left > 0);
}

void BattleShopMenu::Destroy() {
    auto* shop = dynamic_cast<BattleShopBase*>(shopInstance.get());
    // A screen that goes after the shop was made anew for another one must neither save nor drop
    // that shop.
    if (!shop || shop->screen() != this) return;
    bool setsInUse = !SetsToggles.empty() && SetsToggles[0] && SetsToggles[0]->object()->activeSelf();
    bool range = dynamic_cast<ShootingRangeBattleShop*>(shop) != nullptr;
    // After a logout the session that the sets belong to is gone, and a request in its name is refused.
    if (shop->Initialized() && setsInUse && Velk::GPS && Velk::GPS->isInitialized() && !range) {
        // A set index still at -1 is sent as 0. The set is chosen before the save is asked for.
        Velk::GPS->ChangeSet(std::max(0, CurrentSetIndex));
        Velk::GPS->SaveFastInventory();
    }
    // May delete the shop, so the raw pointer above must not be used from here on.
    shopInstance = nullptr;
}

}  // namespace velk
