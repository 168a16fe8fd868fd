/*
 * Tests the cards that turn into weapon experience: using them, buying them, and the refusals that
 * must change nothing. Three fixtures prepare the holdings, two by replacing a card's worth in a
 * copy of the price list and one by starting players with set silver and gold. Request 911 uses
 * cards, given as "i<item>;<count>" pairs, on a weapon and answers with its new experience. The
 * tests read the stored state through a new login, before and after the refused requests, so that
 * a partial write would show. Such a reading is followed by a sign-in before the player sends
 * again.
 */
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/wire/weapon_levels.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

class ExperienceCardsTest : public BackendTest {
protected:
    ExperienceCardsTest() {
        // The shared price list is read-only, so it is copied, changed and put back as a new one.
        // Restart then runs the backend with it.
        PriceList prices = *GamePrices();
        prices.experienceCards[3] = 250;  // the start holds four of item 3
        options.prices = std::make_shared<const PriceList>(std::move(prices));
        Restart();
        player = SignIn("mob@cards", "secret");
    }

    Login player;
};

TEST_F(ExperienceCardsTest, HeldCardsAddTheirExperienceToOneWeapon) {
    // 3 x 250 = 750. One of the four cards is left, and the refusals below count on that.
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
    // "i3;1;i3;1" asks for two in separate pairs while one is held, so the counts have to be added
    // up per item before they are compared.
    for (const auto& [what, cards, weapon] : refused) {
        EXPECT_EQ(SendAs(player, 911, {{"fi", std::string(cards)}, {"wnum", std::string(weapon)}}).body, "0") << what;
    }
    // A pair without its count can't be read as a list of cards and answers "error", unlike a
    // readable request that is refused with "0".
    EXPECT_EQ(SendAs(player, 911, {{"fi", "i3"}, {"wnum", "5"}}).body, "error");
    // The last card still works, 750 + 250 = 1000, so none of the refusals used it up.
    EXPECT_EQ(SendAs(player, 911, {{"fi", "i3;1"}, {"wnum", "5"}}).body, "1000");

    Login again = SignIn("mob@cards", "secret");
    EXPECT_EQ(again.reply["r"][4].AsText(), "0;0;0;0");
    EXPECT_EQ(again.reply["unlock"]["Lw5"].AsInt(), 1000);
}

// Each refusal comes before the first write: the cards, a card that adds nothing among them, stay held and no weapon's
// experience moves.
class CardRefusalsTest : public BackendTest {
protected:
    CardRefusalsTest() {
        PriceList prices = *GamePrices();
        prices.experienceCards[3] = 250;  // the start holds four of item 3
        prices.experienceCards[4] = 0;    // a card that adds nothing
        options.prices = std::make_shared<const PriceList>(std::move(prices));
        Restart();
        player = SignIn("mob@cards", "secret");
        other = SignIn("mob@owner", "secret");
        // The backend is gone before its file is opened here, and the connection is dropped again
        // before Restart.
        backend.reset();
        std::unique_ptr<Database> database = Database::Open(options.dataFolder / "backend.sqlite");
        SetHolding(*database, player.id, "item", 4, 2);
        SetHolding(*database, other.id, "weapon", 12, 1);  // the other's gun of level 4, above the player's
        // Weapon 0 starts at the experience where the top level begins, so there is nothing left
        // for a card to raise.
        SetHolding(*database, player.id, "wexp", 0,
                   services::wire::WeaponLevelStart(services::wire::kWeaponLevelCount));
        SetHolding(*database, player.id, "wexp", 5, 100);
        database.reset();
        Restart();
        // Only the player signs in afresh; the test goes on using the other's login from before
        // the restart.
        player = SignIn("mob@cards", "secret");
    }

    /// The player's item counts and weapon experience, as his login reads them.
    std::string State() {
        // This login takes the place of the one in the player field, so a test signs in again
        // before its next request.
        Login again = SignIn("mob@cards", "secret");
        return again.reply["r"][4].AsText() + " " + engine::WriteJson(again.reply["unlock"]);
    }

    Login player, other;
};

TEST_F(CardRefusalsTest, ARefusedUseKeepsTheCardsAndTheExperience) {
    const std::string before = State();
    // Fixes the starting point: four of item 3 and two of item 4, and experience on weapons 0 and
    // 5. Without it, comparing two wrong states later would pass.
    ASSERT_EQ(before, R"(0;0;0;4;2 {"Lw0":558750,"Lw5":100})");
    player = SignIn("mob@cards", "secret");
    const struct {
        std::string_view what;
        std::string_view cards;
        std::string_view weapon;
    } refused[] = {
        {"cards that add nothing", "i4;2", "5"},
        {"good cards beside more than held", "i3;1;i4;3", "5"},
        {"a weapon at its top level", "i3;1", "0"},
        {"another player's gun above his level", "i3;1", "12"},
        {"a negative weapon", "i3;1", "-1"},
        {"a huge count", "i3;2147483647", "5"},
        {"a count past the integers", "i3;99999999999", "5"},
        {"a negative count beside a good one", "i3;2;i3;-1", "5"},
        {"no count", "i3;0", "5"},
    };
    for (const auto& [what, cards, weapon] : refused) {
        std::string answer = SendAs(player, 911, {{"fi", std::string(cards)}, {"wnum", std::string(weapon)}}).body;
        // Either form of refusal will do here; what matters is that the state afterwards is the
        // same.
        EXPECT_TRUE(answer == "0" || answer == "error") << what << ": " << answer;
    }
    EXPECT_EQ(State(), before);

    // The same cards on his own weapon below the top are taken, and the other's gun is his to grow.
    player = SignIn("mob@cards", "secret");
    // 100 + 2 x 250 = 600.
    EXPECT_EQ(SendAs(player, 911, {{"fi", "i3;2"}, {"wnum", "5"}}).body, "600");
    EXPECT_EQ(SendAs(other, 911, {{"fi", "i3;1"}, {"wnum", "12"}}).body, "250");
    // Two of item 3 are left, and the other player's use of his own cards changed nothing here.
    EXPECT_EQ(State(), R"(0;0;0;2;2 {"Lw0":558750,"Lw5":600})");
}

// The cards of the game's catalogue: item 106 adds 100 for 300 silver, 108 adds 2000 for 20 gold.
class CatalogueCardsTest : public BackendTest {
protected:
    CatalogueCardsTest() {
        options.settings.newPlayer.silver = 1000;
        options.settings.newPlayer.gold = 30;
        Restart();
        player = SignIn("mob@spender", "secret");
        other = SignIn("mob@onlooker", "secret");
    }

    /// Silver, gold and the counts of items 106 and 108, as the stored row holds them.
    std::string Holdings(std::string_view uid) {
        engine::Value row = RowOf(uid, "secret");
        std::vector<std::string> items = engine::Split(row[4].AsText(), ';');
        // The stored list may end before these items when none is held, so a missing entry reads
        // as "0" and the index stays in range.
        return fmt::format("{} {} {} {}", row[5].AsInt(), row[39].AsInt(), items.size() > 106 ? items[106] : "0",
                           items.size() > 108 ? items[108] : "0");
    }

    Login player, other;
};

TEST_F(CatalogueCardsTest, CardsAreBoughtAtTheirPriceAndSpentOnlyByTheirHolder) {
    std::vector<std::string> bought =
        engine::Split(SendAs(player, 6, {{"itemnum", "106"}, {"itemscount", "2"}}).body, '^');
    ASSERT_GE(bought.size(), 5u);
    EXPECT_EQ(bought[0], "0");
    // Fields 2 and 3 of the answer are the silver and gold left: 1000 - 2 x 300 = 400 here, and 30
    // - 20 = 10 after the second purchase.
    EXPECT_EQ(bought[2], "400");
    EXPECT_EQ(engine::Split(SendAs(player, 6, {{"itemnum", "108"}, {"itemscount", "1"}}).body, '^')[3], "10");
    const std::string held = Holdings("mob@spender");
    EXPECT_EQ(held, "400 10 2 1");
    player = SignIn("mob@spender", "secret");

    // The 400 silver would pay for one card at 300 but not for two, and 10 gold is short of 20.
    // The uses that follow name a held card, so it is the count or the weapon that must be
    // refused.
    const struct {
        std::string_view what;
        int code;
        wire::RequestFields fields;
    } refused[] = {
        {"a card beyond the silver", 6, {{"itemnum", "106"}, {"itemscount", "2"}}},
        {"a card beyond the gold", 6, {{"itemnum", "108"}, {"itemscount", "1"}}},
        {"a negative count", 6, {{"itemnum", "106"}, {"itemscount", "-3"}}},
        {"a huge count", 6, {{"itemnum", "106"}, {"itemscount", "2147483647"}}},
        {"a huge use", 911, {{"fi", "i106;2147483647"}, {"wnum", "5"}}},
        {"a negative use", 911, {{"fi", "i106;-2"}, {"wnum", "5"}}},
        {"a weapon past the table", 911, {{"fi", "i106;1"}, {"wnum", "2147483647"}}},
    };
    for (const auto& [what, code, fields] : refused) {
        std::string answer = SendAs(player, code, fields).body;
        // The two requests refuse differently: a use answers "0", a purchase an answer that starts
        // with "1^".
        EXPECT_TRUE(answer == "0" || answer.starts_with("1^")) << what << ": " << answer;
    }
    // Another player's cards are not his to spend.
    EXPECT_EQ(SendAs(other, 911, {{"fi", "i108;1"}, {"wnum", "5"}}).body, "0");
    EXPECT_EQ(Holdings("mob@spender"), held);
    EXPECT_EQ(Holdings("mob@onlooker"), "1000 30 0 0");

    player = SignIn("mob@spender", "secret");
    // Two kinds of card in one request: 2 x 100 + 2000 = 2200, which also shows that weapon 5 had
    // gained nothing from the refusals.
    EXPECT_EQ(SendAs(player, 911, {{"fi", "i106;2;i108;1"}, {"wnum", "5"}}).body, "2200");
    EXPECT_EQ(Holdings("mob@spender"), "400 10 0 0");
    EXPECT_EQ(SignIn("mob@spender", "secret").reply["unlock"]["Lw5"].AsInt(), 2200);
}

}  // namespace
}  // namespace services
