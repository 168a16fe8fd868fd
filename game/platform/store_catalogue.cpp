#include "game/platform/store_catalogue.h"

#include <charconv>

#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/economy/offer_box.h"
#include "game/economy/pack_box.h"

namespace velk {
namespace {

constexpr int kGoldColumn = 1;
constexpr int kPriceColumn = 0;
constexpr int kAmountColumn = 3;
constexpr std::string_view kCurrency = "CNY";

std::string YuanText(double price) { return fmt::format("{:.2f} 元", price); }

bool IsOfferRow(int row) { return data::OfferBox::InBank(row); }

}  // namespace

std::string ShortestDecimal(float value) {
    char text[32];
    auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string BankProductId(const GameParamsScript& profile, int row, bool offer) {
    return ShortestDecimal(profile.exchangeSpec[row][kGoldColumn]) + (offer ? ".gold.offer" : ".gold.coins");
}

std::vector<std::string> CatalogueProductIds(const GameParamsScript& profile) {
    std::vector<std::string> ids;
    for (int row = 0; row < static_cast<int>(profile.exchangeSpec.size()); ++row) {
        ids.push_back(BankProductId(profile, row, IsOfferRow(row)));
    }
    for (const data::PackInfo& pack : data::PackBox::packs()) ids.push_back(fmt::format("{}.pack", pack.id));
    for (std::size_t i = 0; i < profile.vipPrice.size(); ++i) ids.push_back(fmt::format("{}.vip", i));
    return ids;
}

std::vector<StoreProduct> BuildPrices(const GameParamsScript& profile) {
    std::vector<StoreProduct> products;
    for (int row = 0; row < static_cast<int>(profile.exchangeSpec.size()); ++row) {
        const std::array<float, 4>& spec = profile.exchangeSpec[row];
        products.push_back({
            .id = BankProductId(profile, row, IsOfferRow(row)),
            .priceText = YuanText(spec[kPriceColumn]),
            .title = ShortestDecimal(spec[kAmountColumn]) + " " + Localize::T("qd_silver"),
            .description = Localize::T("s_goldDesc"),
            .currency = std::string(kCurrency),
            .price = spec[kPriceColumn],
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
    if (error != std::errc() || end != first.data() + first.size()) number = 0;
    return std::to_string((static_cast<unsigned>(number) << 8) | static_cast<unsigned>(kind));
}

}  // namespace velk
