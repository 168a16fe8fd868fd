#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The products that the phone's store offers and their prices. The store prices them itself, in yuan: the bank's
/// rows from the gold exchange table that the login's price list brings, the packs from their own price. VIP offers
/// are listed but have no price, so the store does not sell them.
namespace velk {

class GameParamsScript;

struct StoreProduct {
    std::string id;  // "60.gold.coins", "7.pack", "2.vip"
    std::string priceText;
    std::string title;
    std::string description;
    std::string currency;
    double price = 0;
};

/// N + ".gold.offer" or N + ".gold.coins", N the row's gold amount as its shortest decimal text.
std::string BankProductId(const GameParamsScript& profile, int row, bool offer);
std::string PackProductId(int packId);
/// The bank offers by row, then the packs, then the VIP offers.
std::vector<std::string> CatalogueProductIds(const GameParamsScript& profile);
/// The priced products: the bank's rows in the order of the table, then the packs.
std::vector<StoreProduct> BuildPrices(const GameParamsScript& profile);
/// The number before the first "." shifted left by 8, and the kind: 2 gold, 3 VIP, 1 anything else.
std::string EncodeCn1Id(std::string_view productId);
/// The shortest decimal text of a float: 60 gives "60", 2.5 gives "2.5".
std::string ShortestDecimal(float value);

}  // namespace velk
