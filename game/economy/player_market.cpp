/*
 * Runs the player market: lists of owned skins, skins on offer and past orders, the filters, the
 * offers of one skin, the sale dialog and the popup of actions on a tile. The market, offer and
 * history views send a request through Velk::SS and build their tiles from the JSON answer, while
 * buying, selling and withdrawing go through Velk::GPS. Skins are named by code in the answers and
 * by registry id in the tiles, so a record is interned before it gets a tile. The filter menu and
 * the market page find each other through two file-wide references that are set when they wake.
 * The offer view and the sale dialog need a skin id after they are opened.
 */
#include "game/economy/player_market.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "engine/assets/content.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/widget.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/craft_menu.h"
#include "game/inventory_ui/view_weapon_menu.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr int kMarketList = 1800;
constexpr int kMarketItemList = 1803;
constexpr int kMarketHistory = 1804;

data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

// Null when there is no registry, the id is unknown or its entry is empty, so callers must test
// the result. The registry keeps ownership.
const WSkinDescObj* SkinOf(int skinId) {
    data::WeaponSkins* skins = Registry();
    return skins && skins->Contains(skinId) ? skins->all()[skinId].get() : nullptr;
}

void Reposition(const engine::Ref<engine::Object>& grid) {
    if (!grid) return;
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) layout->Reposition();
}

void ClearChildren(const engine::Ref<engine::Object>& parent) {
    if (!parent) return;
    for (const engine::Ref<engine::Object>& child : parent->children()) {
        // Hidden as well as destroyed, so the old tiles are out of view whenever the destruction
        // itself takes effect.
        child->SetActive(false);
        engine::Destroy(child);
    }
}

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (component) component->object()->SetActive(shown);
}

/// A new tile from the template under the grid.
engine::Ref<MarketItem> NewTile(const engine::Ref<engine::Object>& prefab, const engine::Ref<engine::Object>& grid) {
    // The result is empty when the template, the grid or the template's MarketItem is missing;
    // callers must test it before use.
    if (!prefab || !grid) return {};
    engine::Ref<engine::Object> made = engine::Instantiate(prefab, grid);
    made->SetActive(true);
    return made->Get<MarketItem>();
}

// The answers may carry a number as text or as a number; text that cannot be read gives 0.
float Number(const engine::Value& value) {
    return value.isText() ? data::TryConvert::ToFloat(value.AsText(), 0) : value.AsFloat();
}
std::int64_t Int64(const engine::Value& value) {
    if (value.isText()) return engine::ParseInt64(engine::Trim(value.AsText())).value_or(0);
    return value.isInteger() ? value.AsInt64() : 0;
}

/// The registry id of a skin code that an answer names; none for one that cannot be interned.
std::optional<int> Intern(const engine::Value& code) {
    data::WeaponSkins* skins = Registry();
    return skins ? skins->Intern(code.ToString()) : std::nullopt;
}

std::string PriceText(float price) { return data::TryConvert::ToStringMarketPrice(price); }

std::string Element(std::string_view list, int index) {
    // An index outside the list gives an empty text, so a weapon or rarity without a name leaves
    // its label blank.
    const std::vector<std::string>& texts = Localize::TT(list);
    return index >= 0 && index < std::ssize(texts) ? texts[index] : std::string();
}

// The one filter menu and the one market page in use. FilterItem has no link of its own to either
// and reaches both through these.
engine::Ref<FiltersMarketMenu> theFilters;
engine::Ref<MarketPage> theMarketPage;

// Counted from the last collection, with the values taken to run from 0 without gaps. A collection
// added after SpeedCollection gets no filter until this line names it.
constexpr int kCollections = static_cast<int>(MarketCaseType::SpeedCollection) + 1;
// The rarities offered as filters, in the order of their entries. A new rarity has to be added
// here to be filtered by.
constexpr std::array kRarities{RareType::Standart,  RareType::Uncommon, RareType::Rare,  RareType::Epic,
                               RareType::Legendary, RareType::Mythic,   RareType::Secret};

}  // namespace

// The menu.

void MarketplaceMenu::Describe(engine::Type<MarketplaceMenu>& type) {
    type.Field("toggle", &MarketplaceMenu::toggle)
        .Field("tab", &MarketplaceMenu::tab)
        .Field("loadingGO", &MarketplaceMenu::loadingGO)
        .Field("current", &MarketplaceMenu::current)
        .Message("onToggle", &MarketplaceMenu::onToggle);
}

void MarketplaceMenu::Enable() {
    // The home tab's button opens the market on the player's own skins.
    if (!current) ToggleTab(Tabs::inventory);
}

void MarketplaceMenu::onToggle() {
    engine::Ref<engine::Toggle> changed = engine::Toggle::current();
    // A toggle that has just gone off is ignored; the one switched on picks the page.
    if (!changed || !changed->value()) return;
    for (std::size_t i = 0; i < toggle.size(); ++i) {
        if (toggle[i] != changed) continue;
        SetShown(current, false);
        // Toggles and pages are paired by index. A toggle without a page leaves `current` empty,
        // and no page is shown.
        current = i < tab.size() ? tab[i] : engine::Ref<engine::Object>();
        SetShown(current, true);
    }
}

void MarketplaceMenu::ToggleTab(Tabs which) {
    auto index = static_cast<std::size_t>(which);
    SetShown(current, false);
    current = index < tab.size() ? tab[index] : engine::Ref<engine::Object>();
    SetShown(current, true);
    // The toggle is set last, to match the page already shown. If that raises onToggle, it finds
    // the same index and ends on the same page.
    if (index < toggle.size() && toggle[index]) toggle[index]->SetValue(true);
}

void MarketplaceMenu::ShowLoading(bool shown) { SetShown(loadingGO, shown); }

void MarketplaceMenu::Open() {
    if (engine::Ref<MarketplaceMenu> menu = Lox2Menu::OpenTab<MarketplaceMenu>("MARKET_QD", true)) {
        // Enable picks the inventory only when no page is current, so it is asked for here as
        // well, for a menu that was left on another tab.
        menu->ToggleTab(Tabs::inventory);
    }
}

// The inventory page.

void InventoryPage::Describe(engine::Type<InventoryPage>& type) {
    type.Field("grid", &InventoryPage::grid)
        .Field("inventoryItemPrefab", &InventoryPage::inventoryItemPrefab)
        .Field("emptyInventoryLabel", &InventoryPage::emptyInventoryLabel)
        .Message("WeaponsUpdate", &InventoryPage::WeaponsUpdate)
        .Message("Present", &InventoryPage::Present);
}

void InventoryPage::Wake() {
    if (!grid) return;
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) {
        layout->sorting = engine::ChildSorting::Custom;
        // Rarest first; a stable sort keeps the registry's order within a rarity.
        layout->customSort = [](engine::Object& x, engine::Object& y) {
            engine::Ref<MarketItem> a = x.Get<MarketItem>(), b = y.Get<MarketItem>();
            // Children without a tile come before the tiles and count as equal among themselves,
            // which keeps this a strict order, as a sort requires.
            if (!a || !b) return !a && b;
            return a->rareType > b->rareType;
        };
    }
}

void InventoryPage::Enable() { Present(); }

// Rebuilds the whole list from the registry at each call, so it also serves as the answer to
// WeaponsUpdate. No tile outlives a call.
void InventoryPage::Present() {
    ClearChildren(grid);
    data::WeaponSkins* skins = Registry();
    bool any = false;
    for (int id = 0; skins && id < skins->Count(); ++id) {
        const WSkinDescObj* skin = skins->all()[id].get();
        if (!skin || skin->broken) continue;
        // Skins and charms can be traded here; other upgrade groups in the registry get no tile.
        if (skin->group != WeaponUpgradeGroup::Skin && skin->group != WeaponUpgradeGroup::Dec) continue;
        // A skin tied to a weapon is counted as owned for that weapon; one with a negative weapon
        // is counted by its id alone.
        int owned = skin->weapon >= 0 ? skins->OwnedFor(id, skin->weapon) : skins->Owned(id);
        if (owned <= 0) continue;
        engine::Ref<MarketItem> tile = NewTile(inventoryItemPrefab, grid);
        // A tile that cannot be made points to a missing template or grid, which would fail for
        // the remaining skins too.
        if (!tile) break;
        tile->object()->SetName(fmt::format("s{}", id));
        tile->cnt = owned;
        tile->Bind(id);
        tile->Show();
        any = true;
    }
    SetShown(emptyInventoryLabel, !any);
    Reposition(grid);
}

void InventoryPage::onItemClick(MarketItem& item) { UIPopupInventory::Show(item, UIPopupInventory::INVENTORY); }

// The market page.

void MarketPage::Describe(engine::Type<MarketPage>& type) {
    type.Field("grid", &MarketPage::grid)
        .Field("sortButton", &MarketPage::sortButton)
        .Field("sortArrow", &MarketPage::sortArrow)
        .Field("inventoryItemPrefab", &MarketPage::inventoryItemPrefab)
        .Field("emptyLabel", &MarketPage::emptyLabel)
        .Field("filterGrid", &MarketPage::filterGrid)
        .Field("filterMiniPrefab", &MarketPage::filterMiniPrefab)
        .Field("filtersMarketMenu", &MarketPage::filtersMarketMenu)
        .Message("onButtonClick", &MarketPage::onButtonClick)
        .Message("onFilterClick", &MarketPage::onFilterClick);
}

engine::Ref<MarketPage> MarketPage::Instance() { return theMarketPage; }

void MarketPage::Wake() {
    theMarketPage = this;
    // Registers the menu on its behalf, so that Instance finds it even if it has not woken yet.
    if (filtersMarketMenu) FiltersMarketMenu::SetInstance(filtersMarketMenu);
    // One direction for each sort button: 0 is the usual order of that key, 1 the reverse.
    _sortMode.assign(sortButton.size(), 0);
    if (!grid) return;
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) {
        layout->sorting = engine::ChildSorting::Custom;
        // The comparison reads the sort key and direction when it runs, so a change of either
        // needs no more than a Reposition of the grid.
        layout->customSort = [this](engine::Object& x, engine::Object& y) { return CustomSort(x, y); };
    }
}

bool MarketPage::CustomSort(engine::Object& x, engine::Object& y) const {
    engine::Ref<MarketItem> a = x.Get<MarketItem>(), b = y.Get<MarketItem>();
    if (!a || !b) return !a && b;
    // With key 1 and prices 3 and 5, mode 0 puts 3 first and mode 1 puts 5 first. Both directions
    // compare strictly, so equal tiles stay equal; swapping in <= or >= would break the sort.
    bool reversed = _sort < std::ssize(_sortMode) && _sortMode[_sort] == 1;
    switch (_sort) {
        case 0: return reversed ? a->time < b->time : a->time > b->time;                  // newest first
        case 1: return reversed ? a->price > b->price : a->price < b->price;              // cheapest first
        case 2: return reversed ? a->rareType > b->rareType : a->rareType < b->rareType;  // lowest rarity first
        default: return false;
    }
}

engine::Ref<MarketItem> MarketPage::AddTile(int skinId) {
    engine::Ref<MarketItem> tile = NewTile(inventoryItemPrefab, grid);
    if (!tile) return {};
    tile->object()->SetName(fmt::format("s{}", skinId));
    tile->Bind(skinId);
    // The rarity is copied to the tile because CustomSort compares tiles without looking at the
    // registry.
    if (const WSkinDescObj* skin = SkinOf(skinId)) tile->rareType = static_cast<int>(skin->rareType);
    // Tiles are kept by skin id between answers. Later lists update the same tile, and Present
    // hides it when its count falls to 0.
    _xref[skinId] = tile;
    return tile;
}

void MarketPage::Enable() {
    if (!marketplace) marketplace = engine::FindAbove<MarketplaceMenu>(object());
    if (marketplace) marketplace->ShowLoading(true);
    ShowFilterChips();
    // The list as it stands follows the filters at once; the answer brings its new counts.
    if (_filtrsMenu) Present();
    if (!Velk::SS) return;
    Velk::SS->Request(kMarketList, {},
                      JSONServerCallback(this, [this](const engine::Value& json) { onMarketList(json); }));
}

void MarketPage::onMarketList(const engine::Value& json) {
    // An answer names only the skins on offer. Counts are cleared first, so a skin missing from it
    // ends with 0 and is hidden by Present, while its tile stays for a later answer.
    for (auto& [id, tile] : _xref) {
        if (tile) tile->cnt = 0;
    }
    for (const engine::Value& record : json.AsArray()) {
        std::optional<int> skin = Intern(record["item"]);
        // A record whose code cannot be interned, or whose skin has no description, is passed
        // over, as no tile could be drawn for it.
        if (!skin || !SkinOf(*skin)) continue;
        // A tile is made anew when the skin has none yet or when the reference kept for it has
        // gone empty.
        engine::Ref<MarketItem> tile = _xref.contains(*skin) && _xref[*skin] ? _xref[*skin] : AddTile(*skin);
        if (!tile) continue;
        tile->price = Number(record["mp"]);
        tile->cnt = static_cast<int>(Int64(record["cnt"]));
        // A date that cannot be read becomes 0, which puts the skin last under "newest first".
        tile->time = data::DataUtils::ParseDateTime(record["mxt"].ToString()).value_or(0);
    }
    Present();
    if (marketplace) marketplace->ShowLoading(false);
}

// Sets the visibility of the tiles from their counts and the applied filters. It asks the backend
// nothing, so it can be called whenever either changes.
void MarketPage::Present() {
    bool any = false, offered = false;
    for (auto& [id, tile] : _xref) {
        if (!tile) continue;
        tile->Show();
        const WSkinDescObj* skin = SkinOf(id);
        bool shown = tile->cnt > 0 && (!_filtrsMenu || (skin && _filtrsMenu->Passes(*skin)));
        tile->object()->SetActive(shown);
        any = any || shown;
        offered = offered || tile->cnt > 0;
    }
    SetShown(emptyLabel, !any);
    // Skins on offer that the filters hide are not "nothing on offer".
    if (engine::Ref<engine::Label> empty = emptyLabel ? emptyLabel->Get<engine::Label>() : nullptr) {
        empty->SetText(Localize::T(offered ? "ui_market_no_match" : "ui_market_nothing"));
    }
    Reposition(grid);
}

void MarketPage::onButtonClick() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    for (int k = 0; k < std::ssize(sortButton); ++k) {
        if (sortButton[k] != pressed) continue;
        // Pressing the key already in use turns its direction; pressing another key selects it in
        // the direction it last had. From key 0, a first press on button 1 gives key 1 with mode
        // 0, and a second press gives mode 1 with the arrow at 180 degrees.
        if (k == _sort && k < std::ssize(_sortMode)) _sortMode[k] ^= 1;
        _sort = k;
        if (k < std::ssize(sortArrow) && sortArrow[k]) {
            float angle = k < std::ssize(_sortMode) && _sortMode[k] == 1 ? 180.0f : 0.0f;
            sortArrow[k]->SetLocalRotation(engine::Euler(0, 0, angle));
        }
    }
    Reposition(grid);
}

void MarketPage::onItemClick(MarketItem& item) {
    if (engine::Ref<ViewItemMarketplaceMenu> view =
            Lox2Menu::OpenTab<ViewItemMarketplaceMenu>("MARKET_VIEV_QD", true)) {
        view->Show(item.skinId());
    }
}

void MarketPage::onFilterClick() {
    if (engine::Ref<FiltersMarketMenu> menu = Lox2Menu::OpenTab<FiltersMarketMenu>("FILTER_QD", true)) {
        // The menu is kept from here on: the chips and Present read its applied filters.
        _filtrsMenu = menu;
    }
}

engine::Ref<FilterItem> MarketPage::AddChip(FilterItem::FilterType type) {
    if (!filterMiniPrefab || !filterGrid) return {};
    engine::Ref<engine::Object> made = engine::Instantiate(filterMiniPrefab, filterGrid);
    made->SetActive(true);
    // The new chip is already counted, hence the minus one: the first chip is "chip0".
    made->SetName(fmt::format("chip{}", filterGrid->childCount() - 1));
    engine::Ref<FilterItem> chip = made->Get<FilterItem>();
    // The delete button is what marks a chip. It must be shown before the value is set, because
    // SetColection looks at it to decide whether to draw an icon.
    if (chip) chip->Bind(type, true);
    return chip;
}

void MarketPage::AddFilterColection(MarketCaseType type) {
    if (engine::Ref<FilterItem> chip = AddChip(FilterItem::FilterType::colection)) chip->SetColection(type);
}

void MarketPage::AddFiltersWeapon(int weaponId) {
    if (engine::Ref<FilterItem> chip = AddChip(FilterItem::FilterType::weapon)) chip->SetWeapon(weaponId);
}

void MarketPage::AddFiltersRare(RareType rarity) {
    if (engine::Ref<FilterItem> chip = AddChip(FilterItem::FilterType::rare)) chip->SetRarer(rarity);
}

// Draws a chip for each applied filter. A chip is a separate object that copies the filter's
// value, not the menu's entry itself.
void MarketPage::ShowFilterChips() {
    // The old chips leave the grid at once, so that the new ones are laid out alone.
    if (filterGrid) {
        for (const engine::Ref<engine::Object>& child : filterGrid->children()) {
            child->SetActive(false);
            child->SetParent({}, false);
            engine::Destroy(child);
        }
    }
    if (!_filtrsMenu) return;
    for (const engine::Ref<FilterItem>& filter : _filtrsMenu->filters) {
        if (!filter) continue;
        switch (filter->filterType) {
            case FilterItem::FilterType::weapon: AddFiltersWeapon(filter->id); break;
            case FilterItem::FilterType::rare: AddFiltersRare(filter->rare); break;
            case FilterItem::FilterType::colection: AddFilterColection(filter->colectionType); break;
        }
    }
    Reposition(filterGrid);
    if (filterGrid) {
        if (engine::Ref<engine::ScrollView> scroll = engine::FindAbove<engine::ScrollView>(filterGrid.get())) {
            // The number of chips may have shrunk, so the old scroll position might lie past the
            // new row.
            scroll->ResetPosition();
        }
    }
}

void MarketPage::DeleteFilter(FilterItem& chip) {
    if (_filtrsMenu) {
        // The chip and the menu's entry are different objects, so they are matched by kind and
        // value and not by identity.
        auto found = std::ranges::find_if(_filtrsMenu->filters, [&chip](const engine::Ref<FilterItem>& filter) {
            return filter && filter->SameAs(chip);
        });
        // The entry is unmarked as well as removed. If it stayed selected, the next onApplyClick
        // could bring the filter back.
        if (found != _filtrsMenu->filters.end()) {
            (*found)->selected = false;
            (*found)->SetCheckmark(false);
            _filtrsMenu->filters.erase(found);
        }
    }
    engine::Ref<engine::Object> gone(chip.object());
    gone->SetActive(false);
    // Detached before the Reposition below, so that the remaining chips close the gap. The chip
    // must not be used after this.
    gone->SetParent({}, false);
    engine::Destroy(gone);
    Reposition(filterGrid);
    Present();
}

// The filters.

void FilterItem::Describe(engine::Type<FilterItem>& type) {
    type.Field("icoCollection", &FilterItem::icoCollection)
        .Field("nameLabel", &FilterItem::nameLabel)
        .Field("deleteBtn", &FilterItem::deleteBtn)
        .Field("rareSprite", &FilterItem::rareSprite)
        .Field("filterType", &FilterItem::filterType)
        .Field("id", &FilterItem::id)
        .Field("rare", &FilterItem::rare)
        .Field("colectionType", &FilterItem::colectionType)
        .Field("selected", &FilterItem::selected)
        .Message("OnClick", &FilterItem::OnClick)
        .Message("onDeleteClick", &FilterItem::onDeleteClick);
}

engine::Ref<FiltersMarketMenu> FilterItem::filtersMarketMenu() { return FiltersMarketMenu::Instance(); }
engine::Ref<MarketPage> FilterItem::marketPage() { return MarketPage::Instance(); }

void FilterItem::SetCheckmark(bool on) {
    if (!nameLabel) return;
    // The colour of the name serves as the check mark, with plain green if the palette has no
    // "success".
    nameLabel->color = on ? engine::FindNamedColor("success").value_or(engine::Color{0, 1, 0, 1}) : engine::kWhite;
}

void FilterItem::Bind(FilterType type, bool showDel) {
    filterType = type;
    SetShown(deleteBtn, showDel);
}

void FilterItem::SetColection(MarketCaseType type) {
    colectionType = type;
    filterType = FilterType::colection;
    if (nameLabel) nameLabel->SetText(Element("ui_filterColection", static_cast<int>(type)));
    if (icoCollection) {
        // An entry of the menu has its delete button hidden or absent and shows the collection's
        // icon; a chip does not. This relies on Bind having run before.
        bool entry = !deleteBtn || !deleteBtn->object()->activeSelf();
        const auto& icons = Velk::ASS2 ? Velk::ASS2->collectionIcon : std::vector<std::shared_ptr<engine::Texture>>{};
        int at = static_cast<int>(type);
        icoCollection->SetEnabled(entry);
        // A collection without an icon in the list clears the texture, so no earlier picture
        // remains.
        if (entry) icoCollection->texture = at < std::ssize(icons) ? icons[at] : nullptr;
    }
}

void FilterItem::SetRarer(RareType rarity) {
    rare = rarity;
    filterType = FilterType::rare;
    if (nameLabel) nameLabel->SetText(Element("ui_rarelabel", static_cast<int>(rarity)));
    if (rareSprite && Velk::IS) {
        rareSprite->color = Velk::IS->getRareColor(static_cast<int>(rarity));
        // The alpha of the table's colour is overridden, so the mark is drawn opaque.
        rareSprite->color.a = 1;
    }
}

void FilterItem::SetWeapon(int weaponId) {
    id = weaponId;
    filterType = FilterType::weapon;
    if (nameLabel) nameLabel->SetText(Element("weaponNames", weaponId));
}

// Compares only the field that belongs to the kind, since the other two may hold leftovers. Two
// weapon filters with id 7 are the same whatever their `rare` says.
bool FilterItem::SameAs(const FilterItem& other) const {
    if (filterType != other.filterType) return false;
    switch (filterType) {
        case FilterType::weapon: return id == other.id;
        case FilterType::rare: return rare == other.rare;
        case FilterType::colection: return colectionType == other.colectionType;
    }
    return false;
}

bool FilterItem::Matches(const WSkinDescObj& skin) const {
    switch (filterType) {
        case FilterType::weapon: {
            // The weapon number counts only if it points to an existing row of the weapon table;
            // otherwise the skin's own id is compared.
            bool row = Velk::IS && skin.weapon >= 0 && skin.weapon < std::ssize(Velk::IS->weaponParams) &&
                       Velk::IS->weaponParams[skin.weapon];
            return id == (row ? skin.weapon : skin.id);
        }
        case FilterType::rare: return rare == skin.rareType;
        case FilterType::colection: return colectionType == skin.marketCaseType;
    }
    return false;
}

void FilterItem::OnClick() {
    // A chip is pressed only to be deleted.
    if (deleteBtn && deleteBtn->object()->activeSelf()) return;
    if (engine::Ref<FiltersMarketMenu> menu = filtersMarketMenu()) menu->OnSelect(*this);
}

void FilterItem::onDeleteClick() {
    if (engine::Ref<MarketPage> page = marketPage()) page->DeleteFilter(*this);
}

void FilterItem::OnReset() {
    // Goes through the menu because resetting also has to take the entry out of the applied
    // filters, which the menu holds.
    if (engine::Ref<FiltersMarketMenu> menu = filtersMarketMenu()) menu->OnReset(*this);
}

void FiltersMarketMenu::Describe(engine::Type<FiltersMarketMenu>& type) {
    type.Field("collectionGrid", &FiltersMarketMenu::collectionGrid)
        .Field("weaponGrid", &FiltersMarketMenu::weaponGrid)
        .Field("rareGrid", &FiltersMarketMenu::rareGrid)
        .Field("applyBtn", &FiltersMarketMenu::applyBtn)
        .Field("resetBtn", &FiltersMarketMenu::resetBtn)
        .Field("filterMiniPrefab", &FiltersMarketMenu::filterMiniPrefab)
        .Message("onApplyClick", &FiltersMarketMenu::onApplyClick)
        .Message("onResetClick", &FiltersMarketMenu::onResetClick);
}

engine::Ref<FiltersMarketMenu> FiltersMarketMenu::Instance() { return theFilters; }
void FiltersMarketMenu::SetInstance(engine::Ref<FiltersMarketMenu> menu) { theFilters = std::move(menu); }

void FiltersMarketMenu::Wake() { theFilters = this; }

engine::Ref<FilterItem> FiltersMarketMenu::AddEntry(const engine::Ref<engine::Object>& grid) {
    if (!filterMiniPrefab || !grid) return {};
    engine::Ref<engine::Object> made = engine::Instantiate(filterMiniPrefab, grid);
    made->SetActive(true);
    engine::Ref<FilterItem> entry = made->Get<FilterItem>();
    if (!entry) return {};
    made->SetName(fmt::format("f{}", _filterItemsList.size()));
    // Bound without a delete button before any value is set, so that SetColection treats it as an
    // entry. The kind given here is provisional; the caller's setter puts in the real one.
    entry->Bind(FilterItem::FilterType::colection, false);
    // This list spans the three grids; marking, applying and resetting all walk it.
    _filterItemsList.push_back(entry);
    return entry;
}

void FiltersMarketMenu::AddFilterColection(MarketCaseType type) {
    if (engine::Ref<FilterItem> entry = AddEntry(collectionGrid)) {
        entry->object()->SetName(fmt::format("c{}", static_cast<int>(type)));
        entry->SetColection(type);
    }
}

void FiltersMarketMenu::AddFiltersWeapon(int weaponId) {
    if (engine::Ref<FilterItem> entry = AddEntry(weaponGrid)) {
        entry->object()->SetName(fmt::format("w{}", weaponId));
        entry->SetWeapon(weaponId);
    }
}

void FiltersMarketMenu::AddFiltersRare(RareType rarity) {
    if (engine::Ref<FilterItem> entry = AddEntry(rareGrid)) {
        entry->object()->SetName(fmt::format("r{}", static_cast<int>(rarity)));
        entry->SetRarer(rarity);
    }
}

void FiltersMarketMenu::Start() {
    // The entries are made once and kept; a second call would double them.
    if (_built) return;
    _built = true;
    for (int type = 0; type < kCollections; ++type) AddFilterColection(static_cast<MarketCaseType>(type));
    if (Velk::IS) {
        for (int w = 0; w < std::ssize(Velk::IS->weaponParams); ++w) {
            const std::shared_ptr<WeaponParamsObj>& row = Velk::IS->weaponParams[w];
            // Empty rows and hidden weapons get no filter. The loop index is the weapon id that
            // Matches compares, so skipped rows still use up a number.
            if (row && !row->hidden) AddFiltersWeapon(w);
        }
    }
    for (RareType rarity : kRarities) AddFiltersRare(rarity);
    Reposition(collectionGrid);
    Reposition(weaponGrid);
    Reposition(rareGrid);
    // The menu may have been enabled before the entries existed, so the marks are set again now.
    Enable();
}

// Puts the marks back to the applied filters, dropping ticks that were never applied. With one
// rarity applied, a second ticked and the menu left without applying, the next opening shows the
// first alone. The applied ones must be marked last, since they are entries of the same list that
// the first loop clears.
void FiltersMarketMenu::Enable() {
    for (const engine::Ref<FilterItem>& entry : _filterItemsList) {
        if (!entry) continue;
        entry->selected = false;
        entry->SetCheckmark(false);
    }
    for (const engine::Ref<FilterItem>& filter : filters) {
        if (!filter) continue;
        filter->selected = true;
        filter->SetCheckmark(true);
    }
}

// Changes the entry alone; `filters` keeps the applied set until onApplyClick.
void FiltersMarketMenu::OnSelect(FilterItem& item) {
    item.selected = !item.selected;
    item.SetCheckmark(item.selected);
}

void FiltersMarketMenu::OnReset(FilterItem& item) {
    // Matched by identity, as the item here is the menu's own entry. The filter stops applying at
    // once, without a press on apply.
    std::erase_if(filters, [&item](const engine::Ref<FilterItem>& filter) { return filter.get() == &item; });
    item.selected = false;
    item.SetCheckmark(false);
}

void FiltersMarketMenu::onApplyClick() {
    filters.clear();
    // Collected in the order the entries were made: collections, weapons, then rarities. The chips
    // follow the same order.
    for (const engine::Ref<FilterItem>& entry : _filterItemsList) {
        if (entry && entry->selected) filters.push_back(entry);
    }
    // Closing comes last, so that whatever page is shown next finds the new filters in place.
    Lox2Menu::CloseAndPopTab();
}

void FiltersMarketMenu::onResetClick() {
    for (const engine::Ref<FilterItem>& entry : _filterItemsList) {
        if (entry) entry->OnReset();
    }
}

// Filters of one kind are alternatives, while the kinds must all agree; a kind without filters
// lets the skin through. With weapons 7 and 9 and the rarity Epic chosen, an epic skin for weapon
// 9 passes and a rare one for weapon 9 does not. No filters at all pass every skin.
bool FiltersMarketMenu::Passes(const WSkinDescObj& skin) const {
    for (FilterItem::FilterType kind :
         {FilterItem::FilterType::colection, FilterItem::FilterType::weapon, FilterItem::FilterType::rare}) {
        bool any = false, matched = false;
        for (const engine::Ref<FilterItem>& filter : filters) {
            if (!filter || filter->filterType != kind) continue;
            any = true;
            matched = matched || filter->Matches(skin);
        }
        if (any && !matched) return false;
    }
    return true;
}

// One offer.

void MarketplaceSellItem::Describe(engine::Type<MarketplaceSellItem>& type) {
    type.Field("nameLabel", &MarketplaceSellItem::nameLabel)
        .Field("priceLabel", &MarketplaceSellItem::priceLabel)
        .Field("buyButton", &MarketplaceSellItem::buyButton)
        .Field("price", &MarketplaceSellItem::price)
        .Field("id", &MarketplaceSellItem::id)
        .Message("onBuyClick", &MarketplaceSellItem::onBuyClick);
}

void MarketplaceSellItem::Show() {
    if (priceLabel) priceLabel->SetText(PriceText(price));
}

void MarketplaceSellItem::onBuyClick() {
    // A second press waits for the answer to the first.
    if (buyButton && !buyButton->isEnabled()) return;
    if (engine::Ref<ViewItemMarketplaceMenu> menu = engine::FindAbove<ViewItemMarketplaceMenu>(object())) {
        menu->onItemClick(*this);
    }
}

// The row itself stays in the list; just its button is disabled or hidden. Hiding does not depend
// on the enabled state.
void MarketplaceSellItem::FinalizeBuy(bool shouldHide, bool shouldEnable) {
    if (!buyButton) return;
    buyButton->SetIsEnabled(shouldEnable);
    if (shouldHide) buyButton->object()->SetActive(false);
}

// The offers of one skin.

void ViewItemMarketplaceMenu::Describe(engine::Type<ViewItemMarketplaceMenu>& type) {
    type.Field("grid", &ViewItemMarketplaceMenu::grid)
        .Field("viewButton", &ViewItemMarketplaceMenu::viewButton)
        .Field("sellButton", &ViewItemMarketplaceMenu::sellButton)
        .Field("titleLabel", &ViewItemMarketplaceMenu::titleLabel)
        .Field("minPriceLabel", &ViewItemMarketplaceMenu::minPriceLabel)
        .Field("middlePriceLabel", &ViewItemMarketplaceMenu::middlePriceLabel)
        .Field("noSalesLabel", &ViewItemMarketplaceMenu::noSalesLabel)
        .Field("loadingGO", &ViewItemMarketplaceMenu::loadingGO)
        .Field("tile", &ViewItemMarketplaceMenu::tile)
        .Field("marketplaceSellItemPrefab", &ViewItemMarketplaceMenu::marketplaceSellItemPrefab)
        .Message("onViewClick", &ViewItemMarketplaceMenu::onViewClick)
        .Message("onSellClick", &ViewItemMarketplaceMenu::onSellClick)
        .Message("ItemsCubesUpdate", &ViewItemMarketplaceMenu::ItemsCubesUpdate);
}

void ViewItemMarketplaceMenu::Show(int id) {
    SetShown(loadingGO, true);
    // Kept because buying, selling, viewing and the reload on ItemsCubesUpdate all work on this
    // skin.
    _skinId = id;
    SetShown(sellButton, false);
    ClearChildren(grid);
    if (tile) {
        tile->Bind(id);
        tile->Show();
        // The title is copied from the tile, so it has to follow Bind and Show.
        if (titleLabel && tile->nameLabel) titleLabel->SetText(tile->nameLabel->text());
    }
    data::WeaponSkins* skins = Registry();
    if (!Velk::SS || !skins || !skins->Contains(id)) return;
    // The backend is given the skin's code, since the id is the registry's own number for it.
    Velk::SS->Request(kMarketItemList, {{"sid", skins->GetCustomCodeById(id)}},
                      JSONServerCallback(this, [this](const engine::Value& json) { onItemsLoaded(json); }));
}

void ViewItemMarketplaceMenu::onItemsLoaded(const engine::Value& json) {
    // Show has cleared the grid already, but two calls in a row bring two answers, and without
    // this the second would add its rows below the first.
    ClearChildren(grid);
    // Starts at 2147483648, which a float holds exactly, so that any lower price replaces it.
    float lowest = static_cast<float>(1u << 31), sum = 0;
    int count = 0;
    for (const engine::Value& record : json.AsArray()) {
        if (!marketplaceSellItemPrefab || !grid) break;
        engine::Ref<engine::Object> made = engine::Instantiate(marketplaceSellItemPrefab, grid);
        made->SetActive(true);
        engine::Ref<MarketplaceSellItem> row = made->Get<MarketplaceSellItem>();
        if (!row) continue;
        row->price = Number(record["price"]);
        row->id = Int64(record["id"]);
        // Without a "p0" or a server connection the offer counts as someone else's.
        row->isMine = record.Has("p0") && Velk::SS && Int64(record["p0"]) == Velk::SS->serverId();
        made->SetName(fmt::format("offer{}", count));
        if (record.Has("seller") && row->nameLabel) row->nameLabel->SetText(record["seller"].ToString());
        row->Show();
        lowest = std::min(lowest, row->price);
        sum += row->price;
        ++count;
    }
    SetShown(noSalesLabel, count == 0);
    // Guards the division below. Prices of 10, 20 and 60 show 10 as the minimum and 30 as the
    // middle price, which is the mean and not the median.
    if (count > 0) {
        if (minPriceLabel) {
            minPriceLabel->SetText(Localize::T("ui_minimumPrice") + " " + engine::Value(lowest).ToString());
        }
        if (middlePriceLabel) {
            middlePriceLabel->SetText(Localize::T("ui_middlePrice") + " " + engine::Value(sum / count).ToString());
        }
    }
    Reposition(grid);
    SetShown(loadingGO, false);
}

void ViewItemMarketplaceMenu::onItemClick(MarketplaceSellItem& row) {
    if (!Velk::GPS) return;
    // The rows may be rebuilt before the answer comes, so the callback holds a reference that it
    // can test and not the bare row.
    engine::Ref<MarketplaceSellItem> kept(&row);
    if (row.isMine) {
        Lox2UI::MessageBox(Localize::T("ui_market_own_offer"), {});
        row.FinalizeBuy(false, true);
        return;
    }
    // An offer the player cannot pay for is turned down here without a request. The button stays
    // usable, as the balance may change.
    if (row.price > Velk::GPS->playerMoney3) {
        Lox2UI::MessageBox(Localize::T("ui_noruby"), {});
        row.FinalizeBuy(false, true);
        return;
    }
    // Disabled before the request goes out; onBuyClick ignores a disabled button, so one press
    // sends one purchase.
    if (row.buyButton) row.buyButton->SetIsEnabled(false);
    // The answer decides the button. "0" shows the refusal and leaves the button visible and
    // enabled for another try; "-1" hides and disables it; any other answer hides it but leaves it
    // enabled.
    Velk::GPS->BuyItemOnMarket(row.id, _skinId, row.price, ServerCallback(this, [kept](const std::string& answer) {
                                   if (answer == "0") Lox2UI::MessageBox(Localize::T("ui_market_buy_refused"), {});
                                   if (kept) kept->FinalizeBuy(answer != "0", answer != "-1");
                               }));
}

void ViewItemMarketplaceMenu::onViewClick() {
    if (engine::Ref<ViewWeaponMenu> view = Lox2Menu::OpenTab<ViewWeaponMenu>("ViewWeaponMenu", true)) {
        view->ShowSkin(_skinId, false);
    }
}

void ViewItemMarketplaceMenu::onSellClick() {
    if (engine::Ref<ItemSellDialog> dialog = Lox2UI::FindAndOpenDialog<ItemSellDialog>("dialog_sell_item")) {
        // The skin is set after opening, since it is the opening that clears the price of the last
        // sale.
        dialog->SetMarketItem(_skinId);
    }
}

void ViewItemMarketplaceMenu::ItemsCubesUpdate() {
    // Loads the offers again when the holdings or the balance change, but only while the view is
    // open and has been given a skin.
    if (object()->active() && _skinId >= 0) Show(_skinId);
}

// The sale.

void ItemSellDialog::Describe(engine::Type<ItemSellDialog>& type) {
    type.Field("sellButton", &ItemSellDialog::sellButton)
        .Field("inputPrice", &ItemSellDialog::inputPrice)
        .Field("finalPrice", &ItemSellDialog::finalPrice)
        .Field("marketItem", &ItemSellDialog::marketItem)
        .Field("canSell", &ItemSellDialog::canSell)
        .Field("price", &ItemSellDialog::price)
        .Field("_minPrice", &ItemSellDialog::_minPrice)
        .Message("OnSetPrice", &ItemSellDialog::OnSetPrice)
        .Message("onSellButton", &ItemSellDialog::onSellButton);
}

void ItemSellDialog::Enable() { ResetPrice(); }

// Each opening starts without a price, and the sell button stays off until OnSetPrice accepts one.
void ItemSellDialog::ResetPrice() {
    if (inputPrice) inputPrice->SetValue("");
    price = 0;
    canSell = false;
    if (finalPrice) finalPrice->SetText("0");
    if (sellButton) sellButton->SetIsEnabled(false);
}

void ItemSellDialog::SetMarketItem(int id) {
    if (!marketItem) return;
    marketItem->Bind(id);
    marketItem->Show();
}

void ItemSellDialog::OnSetPrice() {
    // An empty field is not turned into the minimum price, so the player can clear it and type
    // again. `price` keeps its last value meanwhile, which is why onSellButton looks at the field
    // too.
    if (!inputPrice || inputPrice->value().empty()) return;
    bool whole = inputPrice->validation == engine::TextInput::Validation::Integer;
    // Text that cannot be read counts as 1, and a minus sign is dropped: "-7" becomes 7 before the
    // minimum is applied.
    float a = data::TryConvert::ToFloat(inputPrice->value(), 1);
    float b = std::max(std::fabs(a), _minPrice);
    // The backend refuses an offer above its highest price, so the field stops there.
    int highest = Velk::GPS ? Velk::GPS->marketHighestPrice : 0;
    // Applied after the minimum, so the cap wins if the two conflict. A highest price of 0 means
    // that no cap is known.
    if (highest > 0) b = std::min(b, static_cast<float>(highest));
    // The field is rewritten only when the limits changed the number, which leaves the player's
    // typing alone otherwise.
    if (a != b)
        inputPrice->SetValue(whole ? std::to_string(static_cast<int>(std::ceil(b))) : data::TryConvert::ToString(b));
    // The backend trades whole gold, so the field takes digits only and a price is rounded up.
    if (whole) b = std::ceil(b);
    price = b;
    if (sellButton) sellButton->SetIsEnabled(b > 0);
    // A fraction that is added on top of the seller's share, so the share is the price divided by
    // one plus it. At 0.25 a price of 100 leaves 80, and a price of 99 leaves 79.2, shown as 79 in
    // whole gold.
    double commission = Velk::GPS ? Velk::GPS->marketComission : 0;
    // The backend pays the seller whole gold, rounded down, so that is what the dialog promises.
    double received = price / (1 + commission);
    // The small addition keeps a quotient that falls a hair short of a whole number, such as
    // 99.9999999, from being rounded down to 99.
    if (whole) received = std::floor(received + 1e-6);
    if (finalPrice) {
        finalPrice->SetText(whole ? fmt::format("{}", static_cast<long long>(received))
                                  : data::TryConvert::ToString(received));
    }
    canSell = price > 0;
}

void ItemSellDialog::onSellButton() {
    // Tested again here because the field may have been emptied after a valid price was set. The
    // dialog then stays open under the message.
    if (!inputPrice || inputPrice->value().empty() || price <= 0) {
        canSell = false;
        return MessadgeNoSell();
    }
    // The price sent is the one OnSetPrice limited and rounded, not the text of the field. The
    // dialog closes without waiting for an answer.
    if (Velk::GPS && marketItem) Velk::GPS->SellItemOnMarket(marketItem->skinId(), price);
    object()->SetActive(false);
}

void ItemSellDialog::MessadgeNoSell() { Lox2UI::MessageBox(Localize::T("ui_noSellMarketItem"), {}); }

// The history page.

void HistoryPage::Describe(engine::Type<HistoryPage>& type) {
    type.Field("grid", &HistoryPage::grid)
        .Field("sortButton", &HistoryPage::sortButton)
        .Field("inventoryItemPrefab", &HistoryPage::inventoryItemPrefab)
        .Field("emptyLabel", &HistoryPage::emptyLabel)
        .Message("onToggleClick", &HistoryPage::onToggleClick);
}

void HistoryPage::Enable() { Reload(); }

void HistoryPage::Reload() {
    // The orders of the last opening go at once: none of them is pressed while the new answer is on its way.
    ClearChildren(grid);
    // Emptied together with the grid, because PostFilter walks this list and not the grid's
    // children.
    _items.clear();
    if (!marketplace) marketplace = engine::FindAbove<MarketplaceMenu>(object());
    if (marketplace) marketplace->ShowLoading(true);
    if (!Velk::SS) return;
    // Sends the id that the previous answer left in `_sid`, or kNoOrder when that answer had no
    // order on sale.
    Velk::SS->Request(kMarketHistory, {{"m3", "1"}, {"sid", std::to_string(_sid)}},
                      JSONServerCallback(this, [this](const engine::Value& json) { onItemsLoaded(json); }));
}

void HistoryPage::onItemsLoaded(const engine::Value& json) {
    if (json.Has("prow") && Velk::GPS) {
        // An unreadable balance leaves the one the player has.
        const engine::Value& gold = json["prow"]["money3"];
        // The balance may come as a number or as text. Anything else leaves `read` empty.
        std::optional<double> read = gold.isNumber() ? std::optional<double>(gold.AsDouble())
                                                     : engine::ParseDouble(engine::Trim(gold.ToString()));
        // Infinity and NaN are kept out of the balance. Every comparison with NaN is false, so the
        // test in onItemClick that the player can afford an offer would never turn one down.
        if (read && std::isfinite(*read)) {
            Velk::GPS->playerMoney3 = static_cast<float>(*read);
            engine::Broadcast("ItemsCubesUpdate");
        }
    }
    // Cleared once more, since a second Reload may have been answered in the meantime and its
    // tiles would otherwise be doubled.
    ClearChildren(grid);
    _items.clear();
    _sid = kNoOrder;
    int serverId = Velk::SS ? Velk::SS->serverId() : 0;
    for (const engine::Value& record : json["items"].AsArray()) {
        std::optional<int> skin = Intern(record["item"]);
        if (!skin || !SkinOf(*skin)) continue;
        engine::Ref<MarketItem> tile = NewTile(inventoryItemPrefab, grid);
        if (!tile) break;
        tile->object()->SetName(fmt::format("o{}", std::ssize(_items)));
        tile->price = Number(record["price"]);
        tile->state = static_cast<int>(Int64(record["state"]));
        tile->id = Int64(record["id"]);
        // Remembers the first order in the answer that is still on sale, for the next request.
        if (_sid == kNoOrder && tile->state == 0) _sid = tile->id;
        tile->isMine = Int64(record["p0"]) == serverId;
        tile->Bind(*skin);
        tile->Show();
        // Written after Show, so that Show cannot replace it: on another player's order the count
        // label carries the seller's name.
        if (!tile->isMine && tile->countLabel) tile->countLabel->SetText(record["seller"].ToString());
        _items.push_back(tile);
    }
    PostFilter();
    if (marketplace) marketplace->ShowLoading(false);
}

void HistoryPage::onToggleClick() {
    engine::Ref<engine::Toggle> changed = engine::Toggle::current();
    if (!changed || !changed->value()) return;
    for (int i = 0; i < std::ssize(sortButton); ++i) {
        if (sortButton[i] == changed) _subselect = i;
    }
    // The choice of list works on the tiles already loaded and sends no request.
    PostFilter();
}

void HistoryPage::PostFilter() {
    bool any = false;
    for (const engine::Ref<MarketItem>& tile : _items) {
        if (!tile) continue;
        // List 0 holds the orders with state 0, those still on sale; list 1 the player's own
        // orders in another state; list 2 such orders of other players. An order with state 1 and
        // `isMine` set is therefore shown in list 1 alone.
        bool shown = _subselect == 0   ? tile->state == 0
                     : _subselect == 1 ? tile->state != 0 && tile->isMine
                                       : tile->state != 0 && !tile->isMine;
        tile->object()->SetActive(shown);
        any = any || shown;
    }
    SetShown(emptyLabel, !any);
    Reposition(grid);
}

void HistoryPage::onItemClick(MarketItem& item) {
    // A withdrawal is offered just in the list of orders on sale; from the other lists the popup
    // comes without any of the flagged actions.
    UIPopupInventory::Show(item, _subselect == 0 ? UIPopupInventory::REVERT : 0);
}

void HistoryPage::onItemRevert(MarketItem& item) {
    // Taken off the list before it is destroyed, so that PostFilter does not touch it. The caller
    // must not use the item afterwards.
    std::erase_if(_items, [&](const engine::Ref<MarketItem>& tile) { return tile.get() == &item; });
    item.object()->SetActive(false);
    engine::Destroy(engine::Ref<engine::Object>(item.object()));
    PostFilter();
}

// The popup.

void UIPopupInventory::Describe(engine::Type<UIPopupInventory>& type) {
    type.Base<UIPopupMenu>()
        .Field("viewButton", &UIPopupInventory::viewButton)
        .Field("marketButton", &UIPopupInventory::marketButton)
        .Field("sellButton", &UIPopupInventory::sellButton)
        .Field("craftButton", &UIPopupInventory::craftButton)
        .Field("revertSellButton", &UIPopupInventory::revertSellButton)
        .Field("grid", &UIPopupInventory::grid)
        .Message("onViewClick", &UIPopupInventory::onViewClick)
        .Message("onMarketClick", &UIPopupInventory::onMarketClick)
        .Message("onSellClick", &UIPopupInventory::onSellClick)
        .Message("onRevertSellClick", &UIPopupInventory::onRevertSellClick)
        .Message("onvCraftClick", &UIPopupInventory::onvCraftClick);
}

void UIPopupInventory::Show(MarketItem& item, int flags) {
    if (const WSkinDescObj* skin = SkinOf(item.skinId())) {
        // The bit is cleared in the local copy of the flags, so the pages can pass the same flags
        // for any skin.
        if (skin->rareType > RareType::Epic || skin->group == WeaponUpgradeGroup::Dec) flags &= ~CRAFT;
    }
    engine::Ref<UIPopupInventory> popup = Lox2UI::Find<UIPopupInventory>("InventoryPopup");
    if (!popup) return;
    // A popup that was hidden in this very frame was closed by the same press, and must not open
    // again at once. A press while it is open closes it.
    if (!popup->object()->activeSelf() && popup->hideFrame != engine::Time::frame()) {
        popup->InternalShow(item, flags);
    } else {
        popup->Hide();
    }
}

void UIPopupInventory::InternalShow(MarketItem& item, int flags) {
    // Tile and flags are set before Popup, because Enable reads the flags to choose the buttons.
    // Enable is called by hand for a popup that is already active, as activation would not run it
    // again.
    _marketItem = engine::Ref<MarketItem>(&item);
    _flags = flags;
    if (object()->activeSelf()) Enable();
    Popup(engine::Ref<engine::Object>(item.object()));
}

void UIPopupInventory::Enable() {
    // The actions that the tile's page offers: a sale and the market from the inventory, the withdrawal of an order
    // on sale from the history.
    SetShown(sellButton, (_flags & SELL) != 0);
    // Shares the bit of the sale: a tile that can be sold also leads to the market's offers for
    // its skin.
    SetShown(marketButton, (_flags & SELL) != 0);
    SetShown(revertSellButton, (_flags & REVERT) != 0);
    // Crafting takes skins up to epic, and no charms; `Show` has taken the bit off for those.
    SetShown(craftButton, (_flags & CRAFT) != 0);
    Reposition(grid);
    // The frame takes the height of the buttons shown.
    if (grid) {
        engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>();
        int shown = 0;
        for (const engine::Ref<engine::Object>& child : grid->children()) shown += child->activeSelf() ? 1 : 0;
        engine::Ref<engine::Widget> frame = object()->Get<engine::Widget>();
        // Counts the active children, so the buttons must have been shown or hidden before. Three
        // buttons in cells 40 high give 3 * 40 + 5 = 125.
        if (frame && layout) frame->size.y = std::ceil(static_cast<float>(shown) * layout->cellHeight) + 5;
    }
    UIPopupMenu::Enable();
}

void UIPopupInventory::onViewClick() {
    // Read before Hide, so that the action does not depend on what hiding does to the tile; the
    // handlers below keep the same order. Without a tile the skin is -1.
    int skin = _marketItem ? _marketItem->skinId() : -1;
    Hide();
    if (engine::Ref<ViewWeaponMenu> view = Lox2Menu::OpenTab<ViewWeaponMenu>("ViewWeaponMenu", true)) {
        view->ShowSkin(skin, false);
    }
}

void UIPopupInventory::onMarketClick() {
    int skin = _marketItem ? _marketItem->skinId() : -1;
    Hide();
    if (engine::Ref<ViewItemMarketplaceMenu> view =
            Lox2Menu::OpenTab<ViewItemMarketplaceMenu>("MARKET_VIEV_QD", true)) {
        view->Show(skin);
    }
}

void UIPopupInventory::onSellClick() {
    int skin = _marketItem ? _marketItem->skinId() : -1;
    Hide();
    if (engine::Ref<ItemSellDialog> dialog = Lox2UI::FindAndOpenDialog<ItemSellDialog>("dialog_sell_item")) {
        dialog->SetMarketItem(skin);
    }
}

void UIPopupInventory::onRevertSellClick() {
    // A reference of its own keeps the tile at hand after Hide, as the order's id is still needed.
    engine::Ref<MarketItem> tile = _marketItem;
    Hide();
    if (!tile || !Velk::GPS) return;
    // Looked up while the tile is still in its page; onItemRevert below takes the tile away.
    engine::Ref<HistoryPage> history = engine::FindAbove<HistoryPage>(tile->object());
    // The order is off sale whatever the answer; one that was not withdrawn shows again as the backend has it.
    Velk::GPS->CancelItemOnMarket(tile->id, tile->skinId(),
                                  ServerCallback(history.get(), [history](const std::string& answer) {
                                      // Any answer but "1" loads the orders again, provided the
                                      // page is still open. A closed page reloads by itself when
                                      // it is next enabled.
                                      if (answer != "1" && history && history->object()->active()) history->Reload();
                                  }));
    // Comes after the request, which reads the order's id and skin from the tile that this
    // destroys.
    if (history) history->onItemRevert(*tile);
}

void UIPopupInventory::onvCraftClick() {
    int skin = _marketItem ? _marketItem->skinId() : -1;
    Hide();
    if (skin >= 0) CraftMenu::ShowFor(skin);
}

}  // namespace velk
