#include "game/inventory_ui/character/char_menus.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// A gold price is held against the gold balance, which may hold a fraction, and a silver price against silver.
TEST(CustomCharMenuTest, APriceIsShortOnlyOfItsOwnCurrency) {
    const struct {
        int price;
        bool gold;
        int silver;
        double gold_balance;
        bool short_;
        double missing;
    } cases[] = {
        {150, true, 5000, 149.5, true, 0.5}, {150, true, 0, 150, false, 0}, {800, false, 799, 9000, true, 1},
        {800, false, 800, 0, false, 0},      {0, true, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        std::optional<CustomCharMenu::Shortfall> shortfall =
            CustomCharMenu::ShortOf(c.price, c.gold, c.silver, c.gold_balance);
        ASSERT_EQ(shortfall.has_value(), c.short_) << c.price << (c.gold ? " gold" : " silver");
        if (!shortfall) continue;
        EXPECT_EQ(shortfall->gold, c.gold);
        EXPECT_DOUBLE_EQ(shortfall->amount, c.missing);
    }
}

// The armour shown for a place is what the damage rules take off a hit of 100 there: the character's own share first,
// then the garment's share of what is left.
TEST(ArmourShownTest, TheTotalIsWhatAHitOfAHundredLoses) {
    const struct {
        float own, piece, taken;
    } cases[] = {{0, 0, 0}, {0, 10, 10}, {10, 0, 10}, {10, 20, 28}, {50, 50, 75}, {100, 30, 100}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ArmourShown::Total(c.own, c.piece), c.taken) << c.own << " " << c.piece;
}

}  // namespace
}  // namespace velk
