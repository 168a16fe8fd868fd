/*
 * Shows one store page at a time and lights the badges that point to a gold or silver video that
 * is due again. Toggles and shortcuts both end in ShowPage, which uses the page's number as the
 * index into the toggles and page objects. Update looks at the badges, and _adsMarkersChecked,
 * cleared at each opening, ends that work for a page already dealt with. Scroll resets wait for
 * the end of the frame and act on the page that is current by then.
 */
#include "game/economy/epic_shop_menu.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/spring.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/core/velk_task.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr std::string_view kWeaponExpTab = "WEAPONEXP_SHOP_QD";
constexpr double kDay = 86400;  // seconds

// Ties a currency page to its two badges and to the preference that says when its first video card
// was last taken.
struct CurrencyBadge {
    EpicShopMenu::Page page;
    const char* cardBadge;  // lit by the cards themselves
    const char* dayKey;     // after the player's id: the first card's last take
    const char* pageBadge;
};

constexpr std::array<CurrencyBadge, 2> kCurrencyBadges{{
    {EpicShopMenu::Page::Gold, "goldAd", "_daykey_goldAd_0", "epicshop/goldAd"},
    {EpicShopMenu::Page::Silver, "silverAd", "_daykey_silverAd_0", "epicshop/silverAd"},
}};

}  // namespace

void EpicShopMenu::Describe(engine::Type<EpicShopMenu>& type) {
    type.Field("_toggles", &EpicShopMenu::_toggles)
        .Field("_pagesObjects", &EpicShopMenu::_pagesObjects)
        .Field("_tablesByPages", &EpicShopMenu::_tablesByPages)
        .Message("OnToggle", &EpicShopMenu::OnToggle)
        .Message("ShowGold", &EpicShopMenu::ShowGold)
        .Message("ShowSilver", &EpicShopMenu::ShowSilver)
        .Message("ShowCases", &EpicShopMenu::ShowCases)
        .Message("ShowBlackMarket", &EpicShopMenu::ShowBlackMarket)
        .Message("ShowWeaponPack", &EpicShopMenu::ShowWeaponPack)
        .Message("ShowBundles", &EpicShopMenu::ShowBundles)
        .Message("ShowBoostX2", &EpicShopMenu::ShowBoostX2)
        .Property("adCounter", [](const EpicShopMenu& menu) { return menu.adCounter(); });
}

void EpicShopMenu::Wake() {
    instance = this;
    // _currentPage starts as None, so the first ShowPage has no page to hide; they must all be
    // hidden here.
    for (const engine::Ref<engine::Object>& page : _pagesObjects) {
        if (page) page->SetActive(false);
    }
}

void EpicShopMenu::Enable() {
    // The current page is kept between openings; only its scroll position and the badge checks
    // start afresh.
    ResetScrollPage();
    _adsMarkersChecked.fill(false);
}

void EpicShopMenu::Update() { CheckCurrencyAdsMarkers(); }

void EpicShopMenu::IncreaseAdCounter() {
    if (instance) ++instance->_adCounter;
}

bool EpicShopMenu::IsNeedToggleCurrencyMarker(const std::string& timeKey) {
    if (!engine::Preferences::Has(timeKey)) return true;
    double taken = data::TryConvert::ToDouble(engine::Preferences::GetText(timeKey));
    // A take at 1000000 is due again only once the clock has passed 1086400; at exactly that
    // second it is not yet due.
    return taken + kDay < engine::Clock::Unix();
}

void EpicShopMenu::CheckCurrencyAdsMarkers() {
    // The id leads the key, so players who share a device have separate day counts.
    std::string uid = Velk::SN ? Velk::SN->playerUID() : std::string();
    for (const CurrencyBadge& badge : kCurrencyBadges) {
        auto page = static_cast<std::size_t>(badge.page);
        if (HotMarker::IsMarked(badge.cardBadge) || _adsMarkersChecked[page]) continue;
        if (!IsNeedToggleCurrencyMarker(uid + badge.dayKey)) continue;
        // A player already on the page needs no badge to find it, so the page just counts as dealt
        // with. Otherwise the badge is lit, and the IsMarked test keeps later frames from lighting
        // it again.
        if (_currentPage == badge.page) {
            _adsMarkersChecked[page] = true;
        } else if (!HotMarker::IsMarked(badge.pageBadge)) {
            HotMarker::ToggleMark(badge.pageBadge, true);
        }
    }
}

void EpicShopMenu::ResetScrollPage() {
    if (_currentPage == Page::None) return;
    data::VelkTask::ExecuteEndOfFrame(engine::Action(this, [this] { ResetScroll(); }));
}

void EpicShopMenu::ResetScroll() {
    engine::Ref<engine::Object> page = GetTabByPage(_currentPage);
    engine::Ref<engine::ScrollView> view = page ? page->GetInChildren<engine::ScrollView>() : nullptr;
    if (!view) return;
    engine::Ref<engine::SpringPanel> spring = view->object()->Get<engine::SpringPanel>();
    // While the spring is enabled it is still moving the panel, so the position is left to it.
    if (!spring || !spring->enabled()) view->ResetPosition();
}

engine::Ref<engine::Object> EpicShopMenu::GetTabByPage(Page page) const {
    // Page::None is -1 and so falls outside the range, which gives an empty reference rather than
    // a bad index.
    int index = static_cast<int>(page);
    return index >= 0 && index < std::ssize(_pagesObjects) ? _pagesObjects[index] : engine::Ref<engine::Object>();
}

void EpicShopMenu::RepositionTable(Page page) {
    int index = static_cast<int>(page);
    if (index >= 0 && index < std::ssize(_tablesByPages) && _tablesByPages[index]) _tablesByPages[index]->Reposition();
}

std::string EpicShopMenu::GetMultipliedPriceValue(std::string_view priceStr, float multiplier) {
    // A decimal comma becomes a point for parsing and turns back at the end. "$4,99" times 2 goes
    // through "4.99" and "9.98" and comes back as "$9,98". A text without digits or points skips
    // the multiplication.
    std::string text = engine::Replace(priceStr, ",", ".");
    auto isNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    auto first = std::find_if(text.begin(), text.end(), isNumber);
    auto last = std::find_if_not(first, text.end(), isNumber);
    std::string run(first, last);
    if (!run.empty()) {
        double value = engine::ParseDouble(run).value_or(0) * multiplier;
        // The product of a float: a hundredth of a cent off is no fraction.
        double rounded = std::round(value * 100) / 100;
        // A whole product drops its decimals: "2,50" times 2 is written as "5", while 9.98 keeps
        // both digits.
        std::string number = rounded == std::floor(rounded) ? fmt::format("{}", static_cast<std::int64_t>(rounded))
                                                            : fmt::format("{:.2f}", rounded);
        text = engine::Replace(text, run, number);
    }
    return engine::Replace(text, ".", ",");
}

void EpicShopMenu::ShowPage(Page page) {
    int index = static_cast<int>(page);
    if (index < 0 || index >= kPages) return;
    // The weapon-experience shop is a tab of its own, which the page's button opens.
    if (page == Page::WeaponExp) {
        Lox2Menu::OpenTab(kWeaponExpTab, true);
        return;
    }
    // Besides saving work, this ends the circle when setting the toggle below leads back here
    // through OnToggle: _currentPage already holds the new page by then.
    if (page == _currentPage) return;
    // The old page is found through _currentPage, so it has to be hidden before that changes.
    if (engine::Ref<engine::Object> shown = GetTabByPage(_currentPage)) shown->SetActive(false);
    _currentPage = page;
    if (index < std::ssize(_toggles) && _toggles[index] && !_toggles[index]->value()) _toggles[index]->SetValue(true);
    if (engine::Ref<engine::Object> next = GetTabByPage(page)) next->SetActive(true);
    ResetScrollPage();
    for (const CurrencyBadge& badge : kCurrencyBadges) {
        if (badge.page == page) HotMarker::ToggleMark(badge.pageBadge, false);
    }
    // Keeps CheckCurrencyAdsMarkers from lighting the badge of a visited page again during this
    // opening.
    _adsMarkersChecked[static_cast<std::size_t>(index)] = true;
}

void EpicShopMenu::OnToggle() {
    engine::Ref<engine::Toggle> toggle = engine::Toggle::current();
    // A toggle that was switched off is ignored; the one switched on decides the page, by its
    // place in _toggles.
    if (!toggle || !toggle->value()) return;
    for (int i = 0; i < std::ssize(_toggles); ++i) {
        if (_toggles[i] == toggle) {
            ShowPage(static_cast<Page>(i));
            return;
        }
    }
}

}  // namespace velk
