#include "game/economy/epic_shop_menu.h"

#include "engine/scene/object.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr std::string_view kWeaponExpTab = "WEAPONEXP_SHOP_QD";

}  // namespace

void EpicShopMenu::Describe(engine::Type<EpicShopMenu>& type) {
    type.Field("_toggles", &EpicShopMenu::_toggles)
        .Field("_pagesObjects", &EpicShopMenu::_pagesObjects)
        .Message("OnToggle", &EpicShopMenu::OnToggle)
        .Message("ShowGold", &EpicShopMenu::ShowGold)
        .Message("ShowSilver", &EpicShopMenu::ShowSilver)
        .Message("ShowCases", &EpicShopMenu::ShowCases)
        .Message("ShowBlackMarket", &EpicShopMenu::ShowBlackMarket)
        .Message("ShowBoostX2", &EpicShopMenu::ShowBoostX2);
}

void EpicShopMenu::Wake() {
    instance = this;
    for (const engine::Ref<engine::Object>& page : _pagesObjects) {
        if (page) page->SetActive(false);
    }
}

engine::Ref<engine::Object> EpicShopMenu::GetTabByPage(Page page) const {
    int index = static_cast<int>(page);
    return index >= 0 && index < std::ssize(_pagesObjects) ? _pagesObjects[index] : engine::Ref<engine::Object>();
}

void EpicShopMenu::ShowPage(Page page) {
    int index = static_cast<int>(page);
    if (index < 0 || index >= kPages) return;
    // The weapon-experience shop is a tab of its own, which the page's button opens.
    if (page == Page::WeaponExp) {
        Lox2Menu::OpenTab(kWeaponExpTab, true);
        return;
    }
    if (page == _currentPage) return;
    if (engine::Ref<engine::Object> shown = GetTabByPage(_currentPage)) shown->SetActive(false);
    _currentPage = page;
    if (index < std::ssize(_toggles) && _toggles[index] && !_toggles[index]->value()) _toggles[index]->SetValue(true);
    if (engine::Ref<engine::Object> next = GetTabByPage(page)) next->SetActive(true);
    if (page == Page::Gold) HotMarker::ToggleMark("epicshop/goldAd", false);
    if (page == Page::Silver) HotMarker::ToggleMark("epicshop/silverAd", false);
}

void EpicShopMenu::OnToggle() {
    engine::Ref<engine::Toggle> toggle = engine::Toggle::current();
    if (!toggle || !toggle->value()) return;
    for (int i = 0; i < std::ssize(_toggles); ++i) {
        if (_toggles[i] == toggle) {
            ShowPage(static_cast<Page>(i));
            return;
        }
    }
}

}  // namespace velk
