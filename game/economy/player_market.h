#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/core/items/item_descriptors.h"
#include "game/hud/menus/item_tiles.h"
#include "game/ui/widgets/popup_menu.h"

/// The player market, the tab "MARKET_QD": players sell their weapon skins and charms to each other for gold. Its
/// pages are the player's inventory, the cases (the store's cases page), the skins on offer and the history of the
/// player's orders; one skin's offers are
/// the tab "MARKET_VIEV_QD", where they are bought, and a sale is priced in "dialog_sell_item". The backend keeps the
/// order book; the client keeps nothing between openings.
namespace velk {

class MarketplaceMenu : public engine::Component {
public:
    static void Describe(engine::Type<MarketplaceMenu>& type);

    enum class Tabs { inventory = 0, cases = 1, market = 2, history = 3 };

    std::vector<engine::Ref<engine::Toggle>> toggle;  // one per tab, in the order of Tabs
    std::vector<engine::Ref<engine::Object>> tab;     // the page of each tab
    engine::Ref<engine::Object> loadingGO;
    engine::Ref<engine::Object> current;

    void ToggleTab(Tabs which);
    void ShowLoading(bool shown);
    void onToggle();

    /// Opens the tab on the inventory page, as the home tab's market button does.
    static void Open();

    void Enable() override;
};

/// The inventory page: every weapon skin and charm that the player owns, rarest first, with its count.
class InventoryPage : public engine::Component, public IMarketItemList {
public:
    static void Describe(engine::Type<InventoryPage>& type);

    engine::Ref<engine::Object> grid;
    engine::Ref<engine::Object> inventoryItemPrefab;
    engine::Ref<engine::Object> emptyInventoryLabel;

    void Present();
    void onItemClick(MarketItem& item) override;
    void WeaponsUpdate() { Present(); }

    void Wake() override;
    void Enable() override;
};

class FiltersMarketMenu;
class MarketPage;

/// One choice of the market's filter screen, or one chip of an applied filter above the market's list: a collection,
/// a weapon or a rarity. A chip has a delete button; a choice is picked by a press and then reads green.
class FilterItem : public engine::Component {
public:
    static void Describe(engine::Type<FilterItem>& type);

    enum class FilterType { colection = 0, weapon = 1, rare = 2 };

    engine::Ref<engine::UiTexture> icoCollection;
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Button> deleteBtn;
    engine::Ref<engine::Sprite> rareSprite;
    FilterType filterType = FilterType::colection;
    int id = -1;
    RareType rare = RareType::Standart;
    MarketCaseType colectionType = MarketCaseType::None;
    bool selected = false;

    static engine::Ref<FiltersMarketMenu> filtersMarketMenu();
    static engine::Ref<MarketPage> marketPage();
    void SetCheckmark(bool on);

    void Bind(FilterType type, bool showDel);
    void SetColection(MarketCaseType type);
    void SetRarer(RareType rarity);
    void SetWeapon(int weaponId);
    /// True when this filter picks the same thing as `other`.
    bool SameAs(const FilterItem& other) const;
    /// True when a registry entry passes this one filter.
    bool Matches(const WSkinDescObj& skin) const;
    void OnClick();
    void onDeleteClick();
    void OnReset();
};

/// The market's filter screen, the tab "FILTER_QD": every collection, every weapon offered and every rarity; the
/// picked ones, applied, narrow the market page's list. What is applied lasts between openings of both screens.
class FiltersMarketMenu : public engine::Component {
public:
    static void Describe(engine::Type<FiltersMarketMenu>& type);
    static engine::Ref<FiltersMarketMenu> Instance();
    static void SetInstance(engine::Ref<FiltersMarketMenu> menu);

    engine::Ref<engine::Object> collectionGrid, weaponGrid, rareGrid;
    engine::Ref<engine::Button> applyBtn, resetBtn;
    engine::Ref<engine::Object> filterMiniPrefab;
    std::vector<engine::Ref<FilterItem>> filters;  // the applied ones, in the screen's order
    std::vector<engine::Ref<FilterItem>> _filterItemsList;

    void OnSelect(FilterItem& item);
    void OnReset(FilterItem& item);
    void AddFilterColection(MarketCaseType type);
    void AddFiltersWeapon(int weaponId);
    void AddFiltersRare(RareType rarity);
    void onApplyClick();
    void onResetClick();
    /// True when a registry entry passes the applied filters: of each kind with any applied, one matches.
    bool Passes(const WSkinDescObj& skin) const;

    void Wake() override;
    void Start() override;
    void Enable() override;

private:
    engine::Ref<FilterItem> AddEntry(const engine::Ref<engine::Object>& grid);
    bool _built = false;
};

/// The market page: each skin on offer with its cheapest price and its number of offers, sorted by time, price or
/// rarity and narrowed by the filter screen's choices, shown as chips above the list. A press opens the skin's offers.
class MarketPage : public engine::Component, public IMarketItemList {
public:
    static void Describe(engine::Type<MarketPage>& type);

    engine::Ref<engine::Object> grid;
    std::vector<engine::Ref<engine::Button>> sortButton;  // 0 time, 1 price, 2 rarity
    std::vector<engine::Ref<engine::Object>> sortArrow;   // the arrow of each sort button
    engine::Ref<engine::Object> inventoryItemPrefab;
    engine::Ref<engine::Object> emptyLabel;
    engine::Ref<engine::Object> filterGrid;  // the chips of the applied filters
    engine::Ref<engine::Object> filterMiniPrefab;
    engine::Ref<FiltersMarketMenu> filtersMarketMenu;
    int _sort = 0;
    std::vector<int> _sortMode;  // per sort key: 0 or 1, the direction

    static engine::Ref<MarketPage> Instance();

    void onMarketList(const engine::Value& json);
    void Present();
    void onButtonClick();
    void onItemClick(MarketItem& item) override;
    void onFilterClick();
    /// A chip's delete button: its filter is no longer applied.
    void DeleteFilter(FilterItem& chip);
    void AddFilterColection(MarketCaseType type);
    void AddFiltersWeapon(int weaponId);
    void AddFiltersRare(RareType rarity);
    /// The chips again from the filter screen's applied filters.
    void ShowFilterChips();
    const std::map<int, engine::Ref<MarketItem>>& tiles() const { return _xref; }
    /// True when x goes before y.
    bool CustomSort(engine::Object& x, engine::Object& y) const;

    void Wake() override;
    void Enable() override;

private:
    engine::Ref<MarketItem> AddTile(int skinId);
    engine::Ref<FilterItem> AddChip(FilterItem::FilterType type);
    std::map<int, engine::Ref<MarketItem>> _xref;
    engine::Ref<MarketplaceMenu> marketplace;
    engine::Ref<FiltersMarketMenu> _filtrsMenu;  // set once the player opened the filter screen from here
};

/// One offer of a skin on the tab "MARKET_VIEV_QD": the seller, the price and the buy button.
class MarketplaceSellItem : public engine::Component {
public:
    static void Describe(engine::Type<MarketplaceSellItem>& type);

    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Label> priceLabel;
    engine::Ref<engine::Button> buyButton;
    float price = 0;
    std::int64_t id = 0;
    bool isMine = false;  // the player's own offer, which is withdrawn from the history, not bought

    void Show();
    void onBuyClick();
    void FinalizeBuy(bool shouldHide, bool shouldEnable);
};

/// The offers of one skin, cheapest first, with the lowest and the average price.
class ViewItemMarketplaceMenu : public engine::Component {
public:
    static void Describe(engine::Type<ViewItemMarketplaceMenu>& type);

    engine::Ref<engine::Object> grid;
    engine::Ref<engine::Button> viewButton;
    engine::Ref<engine::Button> sellButton;
    engine::Ref<engine::Label> titleLabel;
    engine::Ref<engine::Label> minPriceLabel;
    engine::Ref<engine::Label> middlePriceLabel;
    engine::Ref<engine::Object> noSalesLabel;
    engine::Ref<engine::Object> loadingGO;
    engine::Ref<MarketItem> tile;  // the skin shown
    engine::Ref<engine::Object> marketplaceSellItemPrefab;
    int _skinId = -1;

    void Show(int id);
    void onItemsLoaded(const engine::Value& json);
    void onItemClick(MarketplaceSellItem& row);
    void onViewClick();
    void onSellClick();
    void ItemsCubesUpdate();
};

/// "dialog_sell_item": the price of one copy, and what the seller receives of it after the commission.
class ItemSellDialog : public engine::Component {
public:
    static void Describe(engine::Type<ItemSellDialog>& type);

    engine::Ref<engine::Button> sellButton;
    engine::Ref<engine::TextInput> inputPrice;
    engine::Ref<engine::Label> finalPrice;
    engine::Ref<MarketItem> marketItem;
    bool canSell = false;
    float price = 0;
    float _minPrice = 0.02f;

    void SetMarketItem(int id);
    void OnSetPrice();
    void onSellButton();
    void ResetPrice();
    void MessadgeNoSell();

    void Enable() override;
};

/// The history page: the player's orders on sale, its finished orders and the orders of others that it bought.
class HistoryPage : public engine::Component, public IMarketItemList {
public:
    static void Describe(engine::Type<HistoryPage>& type);

    static constexpr std::int64_t kNoOrder = INT64_MAX;

    engine::Ref<engine::Object> grid;
    std::vector<engine::Ref<engine::Toggle>> sortButton;  // 0 on sale, 1 finished own, 2 finished others'
    engine::Ref<engine::Object> inventoryItemPrefab;
    engine::Ref<engine::Object> emptyLabel;
    int _subselect = 0;
    std::vector<engine::Ref<MarketItem>> _items;
    std::int64_t _sid = kNoOrder;

    void onItemsLoaded(const engine::Value& json);
    void onToggleClick();
    void PostFilter();
    void onItemClick(MarketItem& item) override;
    void onItemRevert(MarketItem& item);
    /// Asks for the orders afresh.
    void Reload();

    void Enable() override;

private:
    engine::Ref<MarketplaceMenu> marketplace;
};

/// "InventoryPopup": the actions on a pressed tile of the inventory or the history, at the pointer.
class UIPopupInventory : public UIPopupMenu {
public:
    static void Describe(engine::Type<UIPopupInventory>& type);

    static constexpr int CRAFT = 2;
    static constexpr int SELL = 4;
    static constexpr int REVERT = 8;
    static constexpr int HISTORY = 8;
    static constexpr int INVENTORY = 6;

    engine::Ref<engine::Button> viewButton;
    engine::Ref<engine::Button> marketButton;
    engine::Ref<engine::Button> sellButton;
    engine::Ref<engine::Button> craftButton;
    engine::Ref<engine::Button> revertSellButton;
    engine::Ref<engine::Object> grid;
    engine::Ref<MarketItem> _marketItem;
    int _flags = 0;

    /// Opens the popup for the tile, or closes it when it is open.
    static void Show(MarketItem& item, int flags);
    void InternalShow(MarketItem& item, int flags);
    void onViewClick();
    void onMarketClick();
    void onSellClick();
    void onRevertSellClick();
    void onvCraftClick();

    void Enable() override;
};

}  // namespace velk
