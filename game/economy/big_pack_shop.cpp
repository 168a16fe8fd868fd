/*
 * Draws the store's large pack tiles and the page that lays them out. BigSpecialEventShop holds
 * the shared drawing steps, which a subclass calls from PackInit when the tile starts.
 * BundlesPage::Start gives each tile its pack before activating it, and BundlesPage::NotifyUpdate
 * later hides tiles whose pack fails StillOffered. A pack tile applies the same test to its own
 * buy button, and a click hands the pack to the platform.
 */
#include "game/economy/big_pack_shop.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/base/clock.h"
#include "engine/base/date.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/pack_dialog.h"
#include "game/economy/vip_dialog.h"
#include "game/inventory_ui/weapon_info.h"
#include "game/platform/i_platform.h"
#include "game/progression/weapon_upgrade.h"
#include "game/ui/widgets/item_desc_icon.h"

namespace velk {
namespace {

constexpr int kDaySeconds = 86400;
// StillOffered tests one-time packs in one way and all others in another, so a type added here
// takes the ValidateAll path unless it gets its own.
constexpr std::array kPageTypes{data::PackBox::kOneTime, data::PackBox::kWeapons};

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

/// Seconds from now to the device's next local midnight.
int SecondsToLocalMidnight() {
    engine::Date local = engine::Date::Local(engine::Clock::Unix());
    // The result runs from 86400 at midnight down to 1: at 22:30:15 local time 81015 seconds have
    // passed and 5385 remain.
    return kDaySeconds - (local.hour * 3600 + local.minute * 60 + local.second);
}

bool StillOffered(const data::PackInfo& pack) {
    // A one-time pack must both be unsold and pass its own check; the sold record is not consulted
    // for the other types.
    return pack.type == data::PackBox::kOneTime
               ? !data::PackBox::IsSold(pack) && data::PackBox::ValidateType0(pack.items)
               : data::PackBox::ValidateAll(pack.items, false);
}

}  // namespace

// The common tile.

void BigSpecialEventShop::Describe(engine::Type<BigSpecialEventShop>& type) {
    type.Field("items", &BigSpecialEventShop::items)
        .Field("buyButton", &BigSpecialEventShop::buyButton)
        .Field("ttx", &BigSpecialEventShop::ttx)
        .Field("timer", &BigSpecialEventShop::timer)
        .Field("titleLabel", &BigSpecialEventShop::titleLabel)
        .Field("nameLabel", &BigSpecialEventShop::nameLabel)
        .Field("isWeapon", &BigSpecialEventShop::isWeapon);
}

void BigSpecialEventShop::EnableTimer() {
    if (engine::Ref<engine::Object> panel = timer ? timer->object()->parent() : nullptr) panel->SetActive(true);
}

bool BigSpecialEventShop::timing() const { return timer && timer->object()->active(); }

void BigSpecialEventShop::ShowTitle() {
    // The title depends on timing() at this moment, so EnableTimer has to come before PackInit.
    if (titleLabel) titleLabel->SetText(Localize::T(timing() ? "ui_packshopitemtitleday" : "ui_packshopitemtitle"));
}

void BigSpecialEventShop::ShowThings(const std::vector<FastInventar>& things, const std::vector<int>& counts) {
    // Cleared on each call, since only a weapon in a filled slot sets it again; otherwise a
    // refilled tile would keep the value of its former things.
    isWeapon = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        bool filled = i < things.size();
        Show(items[i]->object(), filled);
        if (!filled) continue;
        const FastInventar& thing = things[i];
        items[i]->SetFi(thing);
        switch (thing.type) {
            // A dress shows its name in place of a count; itemname is read only after SetFi has
            // been given the new thing.
            case InventarType::Dress: items[i]->SetCountText(items[i]->itemname); break;
            case InventarType::Weapons:
                isWeapon = true;
                items[i]->SetCountText(Localize::T("is_unlimit"));
                break;
            case InventarType::WeaponSkin: items[i]->SetCountText(Localize::T("is_unlimit")); break;
            // A discount's things carry no counts.
            default: items[i]->SetCountText(i < counts.size() ? std::to_string(counts[i]) : std::string()); break;
        }
    }
    // The slots are taken to share the first slot's parent, whose grid is laid out again now that
    // some may have hidden.
    if (engine::Ref<engine::Object> parent =
            !items.empty() && items.front() ? items.front()->object()->parent() : nullptr) {
        if (engine::Ref<engine::Grid> grid = parent->Get<engine::Grid>()) grid->Reposition();
    }
}

void BigSpecialEventShop::ShowWeaponStats(const std::vector<FastInventar>& things) {
    std::vector<float> values;
    // isWeapon is true for a weapon in any drawn slot, but the statistics need it first: a dress
    // followed by a weapon leaves values empty and hides the rows.
    if (isWeapon && !things.empty() && things.front().type == InventarType::Weapons) {
        values = WeaponInfo::ToScreen(
            data::WeaponUpgrade::getUpgradeData(things.front().num, std::nullopt, -1, -1).upgradeValue);
    }
    for (std::size_t i = 0; i < ttx.size(); ++i) {
        if (!ttx[i]) continue;
        // The whole row is switched, not just the label in it. With four values and six labels,
        // rows 4 and 5 hide.
        engine::Ref<engine::Object> row = ttx[i]->object()->parent();
        bool shown = i < values.size();
        Show(row, shown);
        if (shown) ttx[i]->SetText(fmt::format("{}", values[i]));
    }
}

// The pack tile.

void BigPackShop::Describe(engine::Type<BigPackShop>& type) {
    type.Base<BigSpecialEventShop>()
        .Message("onBuyClick", &BigPackShop::onBuyClick)
        .Message("NotifyUpdate", &BigPackShop::NotifyUpdate)
        .Message("ItemsCubesUpdate", &BigPackShop::ItemsCubesUpdate);
}

void BigPackShop::PackInit() {
    ShowTitle();
    if (nameLabel) nameLabel->SetText(PackDialog::TitleOf(info));
    ShowThings(info.items, info.cnt);
    ShowWeaponStats(info.items);
    // With no platform or no known price the text is formatted with an empty price; whether the
    // button shows is left to NotifyUpdate.
    std::optional<std::string> price = Velk::SN ? Velk::SN->MoneyNameForPack(info) : std::nullopt;
    if (buyButton) buyButton->SetValueStr(Localize::Format("ui_buy_for", price.value_or(""), ""));
    NotifyUpdate();
}

void BigPackShop::EnableTimer() {
    BigSpecialEventShop::EnableTimer();
    _sec = -1;
}

void BigPackShop::Update() {
    if (!timing()) return;
    int left = SecondsToLocalMidnight();
    // The second of the minute is enough to tell a change: 5385 left gives 45 and draws 1:29:45,
    // and further calls return until it is 44.
    if (left % 60 == _sec) return;
    _sec = left % 60;
    timer->SetText(fmt::format("{}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60));
}

void BigPackShop::onBuyClick() {
    if (Velk::SN) Velk::SN->BuyPack(info);
}

void BigPackShop::NotifyUpdate() {
    if (buyButton) Show(buyButton->object(), !info.items.empty() && StillOffered(info));
}

// The packs page.

void BundlesPage::Describe(engine::Type<BundlesPage>& type) {
    type.Field("tileTemplate", &BundlesPage::tileTemplate)
        .Field("container", &BundlesPage::container)
        .Field("empty", &BundlesPage::empty)
        .Message("NotifyUpdate", &BundlesPage::NotifyUpdate)
        .Message("ItemsCubesUpdate", &BundlesPage::ItemsCubesUpdate);
}

void BundlesPage::Start() {
    if (!tileTemplate || !container) return;
    for (const data::PackInfo& pack : data::PackBox::list(std::span<const int>(kPageTypes), true)) {
        engine::Ref<engine::Object> made = engine::Instantiate(tileTemplate, container);
        made->SetName(fmt::format("pack{}", pack.id));
        // The tile fills itself when it starts, so it learns its pack first.
        if (engine::Ref<BigPackShop> tile = made->Get<BigPackShop>()) tile->info = pack;
        made->SetActive(true);
    }
    built = true;
    NotifyUpdate();
}

// A pack whose things are all owned leaves the page; the page's note shows once none is left.
void BundlesPage::NotifyUpdate() {
    // built is true only once Start has found a container, so the loop below can use it unchecked.
    if (!built) return;
    bool any = false;
    for (engine::Object* child : container->childList()) {
        engine::Ref<BigPackShop> tile = child->Get<BigPackShop>();
        if (!tile) continue;
        bool offered = StillOffered(tile->info);
        if (child->activeSelf() != offered) child->SetActive(offered);
        any = any || offered;
    }
    Show(empty, !any);
    // Tiles may have been hidden or shown above, so the grid is arranged after the loop.
    if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->Reposition();
}

}  // namespace velk
