#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/toggle.h"

/// The store's root, the tab "Shop_menu_QD2": one page per kind of goods, each with its toggle. The main menu's
/// shortcuts open the tab and then the page of the same name. It also counts the rewarded videos watched anywhere for
/// the gold page's counting card, and lights the gold and silver pages' badges once their first video card has
/// rested a day.
namespace velk {

class EpicShopMenu : public engine::Component {
public:
    static void Describe(engine::Type<EpicShopMenu>& type);

    enum class Page { None = -1, Stocks, Bundles, Cases, BlackMarket, WeaponExp, Gold, Silver, WeaponPack };
    static constexpr int kPages = 8;

    static engine::Ref<EpicShopMenu> Instance() { return instance; }

    std::vector<engine::Ref<engine::Toggle>> _toggles;       // by page; none for a page without one
    std::vector<engine::Ref<engine::Object>> _pagesObjects;  // by page; none for a page that lives elsewhere
    std::vector<engine::Ref<engine::Grid>> _tablesByPages;   // by page: the table that holds its content, or none

    Page currentPage() const { return _currentPage; }
    void ShowPage(Page page);
    void ShowSilver() { ShowPage(Page::Silver); }
    void ShowGold() { ShowPage(Page::Gold); }
    void ShowCases() { ShowPage(Page::Cases); }
    void ShowBlackMarket() { ShowPage(Page::BlackMarket); }
    void ShowWeaponPack() { ShowPage(Page::WeaponPack); }
    void ShowBundles() { ShowPage(Page::Bundles); }
    void ShowBoostX2() { ShowPage(Page::WeaponExp); }
    /// The page of the toggle that was switched on.
    void OnToggle();
    engine::Ref<engine::Object> GetTabByPage(Page page) const;
    /// The page's table lays its content out again; nothing for a page without one.
    void RepositionTable(Page page);
    /// The first number of a store price text, with "," or "." before its decimals, times the multiplier; two
    /// decimals when the product has a fraction, and "," before them in the text given back.
    static std::string GetMultipliedPriceValue(std::string_view priceStr, float multiplier);

    /// Rewarded videos watched to the end since the gold page's counting card last took them.
    int adCounter() const { return _adCounter; }
    void SetAdCounter(int count) { _adCounter = count; }
    /// One more video watched to the end, on the live store when there is one.
    static void IncreaseAdCounter();

    /// Whether a card's last take, stored as Unix seconds under that preference, lies more than a day back; true when
    /// it was never taken.
    static bool IsNeedToggleCurrencyMarker(const std::string& timeKey);
    void CheckCurrencyAdsMarkers();
    /// The shown page's list back to its start, once this frame has laid it out.
    void ResetScrollPage();
    void ResetScroll();

    void Wake() override;
    void Enable() override;
    void Update() override;

private:
    static inline engine::Ref<EpicShopMenu> instance;
    Page _currentPage = Page::None;
    std::array<bool, kPages + 1> _adsMarkersChecked{};  // by page: its video badge was dealt with in this opening
    int _adCounter = 0;
};

}  // namespace velk
