/*
 * Builds the store's two lists, one of ids and one of priced products, from the profile's exchange
 * table and the pack box. Both take the bank rows first and the packs second and make their ids
 * with the same functions, so a priced product matches its entry in the id list. Titles come from
 * localized lists, with a fallback where a name is missing. Nothing is kept between calls, so the
 * tables must be filled before either list is built.
 */
#include "game/platform/store_catalogue.h"

#include <charconv>
#include <optional>

#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/offer_box.h"
#include "game/economy/pack_box.h"

namespace velk {
namespace {

// Columns of an exchange row. The id takes its number from column 1 and the title its amount from
// column 3, so the two can differ for one row.
constexpr int kGoldColumn = 1;
constexpr int kPriceColumn = 0;
constexpr int kAmountColumn = 3;
constexpr std::string_view kCurrency = "CNY";

/// The store's price in the interface's own words: the amount with the currency's code, not a sign of its script.
std::string PriceText(double price) { return Localize::Format("ui_store_price", fmt::format("{:.2f}", price)); }

bool IsOfferRow(int row) { return data::OfferBox::InBank(row); }

/// The name at that place of a localized list; none past its end or where it is blank.
std::optional<std::string> NameIn(std::string_view list, int index) {
    const std::vector<std::string>& names = Localize::TT(list);
    if (index < 0 || index >= std::ssize(names) || names[index].empty()) return std::nullopt;
    return names[index];
}

// The skin's name is looked up by its base skin, the weapon by the skin's own id. Without the skin
// table the id itself is the index and the weapon is left out; without a skin name there is no
// title at all.
std::optional<std::string> WeaponSkinTitle(int skinId) {
    const data::WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    int base = skins && skins->Contains(skinId) ? skins->GetBaseSkinid(skinId) : skinId;
    std::optional<std::string> skinName = NameIn("weaponSkinNames", base);
    if (!skinName) return std::nullopt;
    int weapon = skins ? skins->weaponId(skinId) : -1;
    std::optional<std::string> weaponName = weapon >= 0 ? NameIn("weaponNames", weapon) : std::nullopt;
    return weaponName ? fmt::format("{}: {}", *weaponName, *skinName) : *skinName;
}

/// The title of a pack of one thing, from that thing; none where the thing has no name.
std::optional<std::string> SingleItemTitle(const data::PackInfo& pack) {
    // Needs a pack with at least one thing; PackTitle checks that before the call.
    const FastInventar& item = pack.items.front();
    int count = pack.cnt.empty() ? 0 : pack.cnt.front();
    switch (item.type) {
        case InventarType::Items: return NameIn("gameItemsNames", item.num);
        case InventarType::Weapons: return NameIn("weaponNames", item.num);
        case InventarType::WeaponSkin: return WeaponSkinTitle(item.num);
        case InventarType::Skin: return NameIn("skinName", item.num);
        case InventarType::Money: return fmt::format("{} {}", count, Localize::T("qd_silver"));
        case InventarType::Coin: return fmt::format("{} {}", count, Localize::T("qd_gold"));
        default: return std::nullopt;
    }
}

/// The pack's own text when the locale has one ("7_pack"), else that of its only thing, else the word for a pack.
std::string PackTitle(const data::PackInfo& pack) {
    std::string key = fmt::format("{}_pack", pack.id);
    std::string own = Localize::T(key);
    // A text the locale lacks is expected back as its own key, so for pack 7 the answer "7_pack"
    // means that the pack has no title of its own.
    if (own != key) return own;
    std::optional<std::string> single = pack.items.size() == 1 ? SingleItemTitle(pack) : std::nullopt;
    return single.value_or(Localize::T("st_pack"));
}

}  // namespace

std::string ShortestDecimal(float value) {
    char text[32];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // float, with a point whatever the locale, so ids do not vary with the language. It writes no
    // terminating zero, hence the end pointer.
    auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string PackProductId(int packId) { return fmt::format("{}.pack", packId); }

// The row is not checked and must lie within the exchange table. A gold column of 60 gives
// "60.gold.offer" or "60.gold.coins".
std::string BankProductId(const GameParamsScript& profile, int row, bool offer) {
    return ShortestDecimal(profile.exchangeSpec[row][kGoldColumn]) + (offer ? ".gold.offer" : ".gold.coins");
}

std::vector<std::string> CatalogueProductIds(const GameParamsScript& profile) {
    std::vector<std::string> ids;
    for (int row = 0; row < static_cast<int>(profile.exchangeSpec.size()); ++row) {
        ids.push_back(BankProductId(profile, row, IsOfferRow(row)));
    }
    for (const data::PackInfo& pack : data::PackBox::packs()) ids.push_back(PackProductId(pack.id));
    // A VIP offer's id is its place in the price table: three prices give "0.vip", "1.vip" and
    // "2.vip".
    for (std::size_t i = 0; i < profile.vipPrice.size(); ++i) ids.push_back(fmt::format("{}.vip", i));
    return ids;
}

std::vector<StoreProduct> BuildPrices(const GameParamsScript& profile) {
    std::vector<StoreProduct> products;
    for (int row = 0; row < static_cast<int>(profile.exchangeSpec.size()); ++row) {
        const std::array<float, 4>& spec = profile.exchangeSpec[row];
        // The text is rounded to two decimals for display, 6 becoming "6.00", while the price
        // field keeps the table's value.
        products.push_back({
            .id = BankProductId(profile, row, IsOfferRow(row)),
            .priceText = PriceText(spec[kPriceColumn]),
            // The row sells gold, and its title names it so.
            .title = ShortestDecimal(spec[kAmountColumn]) + " " + Localize::T("qd_gold"),
            .description = Localize::T("s_goldDesc"),
            .currency = std::string(kCurrency),
            .price = spec[kPriceColumn],
        });
    }
    for (const data::PackInfo& pack : data::PackBox::packs()) {
        products.push_back({
            .id = PackProductId(pack.id),
            .priceText = PriceText(pack.price),
            .title = PackTitle(pack),
            .description = Localize::T("st_packDesc"),
            .currency = std::string(kCurrency),
            .price = static_cast<double>(pack.price),
        });
    }
    return products;
}

std::string EncodeCn1Id(std::string_view productId) {
    std::vector<std::string> parts = engine::Split(productId, '.');
    int kind = 1;
    if (parts.size() > 1 && parts[1] == "gold") kind = 2;
    if (parts.size() > 1 && parts[1] == "vip") kind = 3;
    std::string_view first = parts.empty() ? std::string_view() : std::string_view(parts[0]);
    int number = 0;
    auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), number);
    // The whole first part must be a number: "60x" stops before its end and counts as 0, as does
    // an empty or overflowing part.
    if (error != std::errc() || end != first.data() + first.size()) number = 0;
    // The kind fills the low 8 bits: "60.gold.coins" gives 60 * 256 + 2 = 15362, "7.pack" 1793 and
    // "2.vip" 515. The number is made unsigned first, so that the shift of a large one is well
    // defined.
    return std::to_string((static_cast<unsigned>(number) << 8) | static_cast<unsigned>(kind));
}

}  // namespace velk
