#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

class ExperienceCardsTest : public BackendTest {
protected:
    ExperienceCardsTest() {
        PriceList prices = *GamePrices();
        prices.experienceCards[3] = 250;  // the start holds four of item 3
        options.prices = std::make_shared<const PriceList>(std::move(prices));
        Restart();
        player = SignIn("mob@cards", "secret");
    }

    Login player;
};

TEST_F(ExperienceCardsTest, HeldCardsAddTheirExperienceToOneWeapon) {
    EXPECT_EQ(SendAs(player, 911, {{"fi", "i3;3"}, {"wnum", "5"}}).body, "750");
    const struct {
        std::string_view what;
        std::string_view cards;
        std::string_view weapon;
    } refused[] = {
        {"more than held", "i3;2", "5"},   {"the same card twice, more than held", "i3;1;i3;1", "5"},
        {"no card", "i0;1", "5"},          {"a negative count", "i3;-1", "5"},
        {"a hidden weapon", "i3;1", "30"},
    };
    for (const auto& [what, cards, weapon] : refused) {
        EXPECT_EQ(SendAs(player, 911, {{"fi", std::string(cards)}, {"wnum", std::string(weapon)}}).body, "0") << what;
    }
    EXPECT_EQ(SendAs(player, 911, {{"fi", "i3"}, {"wnum", "5"}}).body, "error");
    EXPECT_EQ(SendAs(player, 911, {{"fi", "i3;1"}, {"wnum", "5"}}).body, "1000");

    Login again = SignIn("mob@cards", "secret");
    EXPECT_EQ(again.reply["r"][4].AsText(), "0;0;0;0");
    EXPECT_EQ(again.reply["unlock"]["Lw5"].AsInt(), 1000);
}

}  // namespace
}  // namespace services
