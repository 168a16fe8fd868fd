#pragma once

#include <array>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/toggle.h"

/// The store's root, the tab "Shop_menu_QD2": one page per kind of goods, each with its toggle. The main menu's
/// shortcuts open the tab and then the page of the same name.
namespace velk {

class EpicShopMenu : public engine::Component {
public:
    static void Describe(engine::Type<EpicShopMenu>& type);

    enum class Page { None = -1, Stocks, Bundles, Cases, BlackMarket, WeaponExp, Gold, Silver, WeaponPack };
    static constexpr int kPages = 8;

    static engine::Ref<EpicShopMenu> Instance() { return instance; }

    std::vector<engine::Ref<engine::Toggle>> _toggles;       // by page; none for a page without one
    std::vector<engine::Ref<engine::Object>> _pagesObjects;  // by page; none for a page that lives elsewhere

    Page currentPage() const { return _currentPage; }
    void ShowPage(Page page);
    void ShowSilver() { ShowPage(Page::Silver); }
    void ShowGold() { ShowPage(Page::Gold); }
    void ShowCases() { ShowPage(Page::Cases); }
    void ShowBlackMarket() { ShowPage(Page::BlackMarket); }
    void ShowBoostX2() { ShowPage(Page::WeaponExp); }
    /// The page of the toggle that was switched on.
    void OnToggle();
    engine::Ref<engine::Object> GetTabByPage(Page page) const;

    void Wake() override;

private:
    static inline engine::Ref<EpicShopMenu> instance;
    Page _currentPage = Page::None;
};

}  // namespace velk
