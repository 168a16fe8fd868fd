/*
 * Plays a buying player against the backend, sending numbered request forms and checking what
 * comes back. Most tests follow one path: the fixture sets the starting balances, restarts the
 * backend and signs a player in, a form goes out through SendAs, and the caret-separated answer is
 * split and compared with balances worked out from the catalogue. Stored rows and fresh logins
 * then show whether a purchase lasted or a refusal left things as they were. Level, holdings and
 * prices are changed only around a restart, and a login replaces the account's earlier session, so
 * the order of these steps matters.
 */
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/accounts.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/wire/server_code.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// From the game's catalogues: item 0 costs 100 silver, item 104 50 gold, weapon 12 900 silver, weapon skin 2 200
// gold, special item 4 rents for 20 gold a day; item 105 is the key.
class PurchasesTest : public BackendTest {
protected:
    // The balances must be set before Restart and SignIn: the account is made by that login and
    // starts with 1000 of each, the figure the sums in the tests count down from.
    PurchasesTest() {
        options.settings.newPlayer.silver = 1000;
        options.settings.newPlayer.gold = 1000;
        Restart();
        player = SignIn("mob@buyer", "secret");
    }

    // Place 0 is "0" for a sale and "1" for a refusal, place 2 the silver, place 3 the gold (keys
    // for a weapon) and place 4 the holdings. A bare "error" gives a single field, so check the
    // size before reading later places of an answer that may be one.
    std::vector<std::string> Fields(const HttpReply& reply) { return engine::Split(reply.body, '^'); }

    /// The player's level counted from 0, written while the backend is stopped.
    void SetLevel(int level) {
        // The running backend goes first, so that the row is not written under it. Restart then
        // brings up a new one on the same data folder, and the player's token still works
        // afterwards.
        backend.reset();
        Database::Open(options.dataFolder / "backend.sqlite")
            ->Prepare("UPDATE profiles SET level_index = ? WHERE account_id = ?")
            .Bind(1, level)
            .Bind(2, player.id)
            .Run();
        Restart();
    }

    // Tests sign in again into this field whenever another login of the same account has replaced
    // the session.
    Login player;
};

// The seq number identifies a form within its session. Each purchase that is really done takes 100
// silver, so the balance counts them: 900, 800, 700, and 600 after the new login.
TEST_F(PurchasesTest, AFormIsDoneOnceByItsNumber) {
    auto buy = [&](const Login& login, std::string_view number) {
        return SendAs(login, 6, {{"itemnum", "0"}, {"itemscount", "1"}, {"seq", std::string(number)}});
    };
    HttpReply first = buy(player, "1");
    ASSERT_EQ(Fields(first).size(), 7u) << first.body;
    EXPECT_EQ(Fields(first)[2], "900");
    // A captured form sent again, like the game's own resend after a lost answer, gets the same answer, also from a
    // backend started again, and buys nothing more.
    for (int replay = 0; replay < 4; ++replay) EXPECT_EQ(buy(player, "1").body, first.body);
    Restart();
    EXPECT_EQ(buy(player, "1").body, first.body);
    // Forms sent at once may arrive out of order: each is done once.
    EXPECT_EQ(Fields(buy(player, "3"))[2], "800");
    // Number 2 arrives after 3 and is still done, taking 800 to 700. The repeat below must show
    // 700 again, since a second purchase would show 600.
    EXPECT_EQ(Fields(buy(player, "2"))[2], "700");
    EXPECT_EQ(Fields(buy(player, "2"))[2], "700");
    // Numbers start at 1; an empty, zero, negative or unreadable one is an error and buys nothing,
    // as the 600 further down confirms.
    for (std::string_view bad : {"", "0", "-1", "x"}) EXPECT_EQ(buy(player, bad).body, "error") << bad;
    // Once the session has gone far past a number, a form with it is refused, seen or not.
    for (std::int64_t number = 4; number < 4 + kKeptFormAnswers; ++number) {
        // A form of another code moves the session on without spending. The loop ends at number 3
        // + kKeptFormAnswers, so the newest kKeptFormAnswers numbers begin at 4: number 1 has
        // dropped out and 4 is the oldest one left.
        ASSERT_NE(SendAs(player, 8, {{"seq", std::to_string(number)}}).body, "error");
    }
    EXPECT_EQ(buy(player, "1").body, "error");
    // Number 4 was used by code 8 and comes back here under code 6. The kept answer is found by
    // the number alone, so the purchase in this form is not carried out.
    EXPECT_EQ(buy(player, "4").body.substr(0, 2), "0^");  // still kept: the money answer
    // A new login's session numbers from 1 again.
    Login again = SignIn("mob@buyer", "secret");
    EXPECT_EQ(Fields(buy(again, "1"))[2], "600");
    EXPECT_EQ(buy(player, "70").body, "error");  // the old session's token
}

// The form names only an item and a count, never a price. Three of item 0 at 100 silver take 1000
// to 700 and leave the gold alone.
TEST_F(PurchasesTest, TheBackendPricesAndChargesAPurchase) {
    HttpReply reply = SendAs(player, 6, {{"itemnum", "0"}, {"itemscount", "3"}});
    // The signature is checked against the player's own id as well as the key, so an answer made
    // for another player would not pass.
    ASSERT_TRUE(wire::HasValidAnswerSignature(reply.body, player.id, kTestKey)) << reply.body;
    std::vector<std::string> fields = Fields(reply);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[1], "6");
    EXPECT_EQ(fields[2], "700");
    EXPECT_EQ(fields[3], "1000");
    EXPECT_EQ(fields[4], "3;0;0;4");  // the start's four of item 3 stay
    EXPECT_EQ(fields[6], std::to_string(static_cast<std::int64_t>(kTestStart)));

    fields = Fields(SendAs(player, 6, {{"itemnum", "104"}, {"itemscount", "1"}}));
    // Item 104 is priced in gold: silver stays at 700 while gold falls from 1000 to 950.
    EXPECT_EQ(fields[2], "700");
    EXPECT_EQ(fields[3], "950");

    engine::Value row = RowOf("mob@buyer", "secret");
    EXPECT_EQ(row[5].AsInt(), 700);
    EXPECT_EQ(row[39].AsInt(), 950);
    // The item list runs up to the highest number held. It had four places while item 3 was the
    // last one; holding item 104 stretches it to 105, numbered 0 to 104.
    EXPECT_TRUE(engine::Split(row[4].AsText(), ';').size() == 105u && row[4].AsText().starts_with("3;"));
}

TEST_F(PurchasesTest, ARefusedPurchaseAnswersInItsFormAndChangesNothing) {
    // These numbers can all be read as integers, so each case gets a signed seven-field refusal
    // carrying the untouched balances. The largest count matters because 2147483647 times 100 does
    // not fit in 32 bits, and a wrapped price could look affordable.
    const struct {
        std::string_view what;
        wire::RequestFields fields;
    } refused[] = {
        {"a negative count", {{"itemnum", "0"}, {"itemscount", "-2"}}},
        {"no count", {{"itemnum", "0"}, {"itemscount", "0"}}},
        {"more than one purchase holds", {{"itemnum", "0"}, {"itemscount", "1001"}}},
        {"a count whose price overflows", {{"itemnum", "0"}, {"itemscount", "2147483647"}}},
        {"a hidden filler", {{"itemnum", "1"}, {"itemscount", "1"}}},
        {"an item past the catalogue", {{"itemnum", "5000"}, {"itemscount", "1"}}},
        {"a short balance", {{"itemnum", "62"}, {"itemscount", "2"}}},
    };
    for (const auto& [what, fields] : refused) {
        HttpReply reply = SendAs(player, 6, fields);
        EXPECT_TRUE(wire::HasValidAnswerSignature(reply.body, player.id, kTestKey)) << what;
        std::vector<std::string> answer = Fields(reply);
        ASSERT_EQ(answer.size(), 7u) << what;
        EXPECT_EQ(answer[0], "1") << what;
        EXPECT_EQ(answer[2], "1000") << what;
        EXPECT_EQ(answer[3], "1000") << what;
    }
    // A number that cannot be read gets the bare word instead of a signed form, as do a wrong
    // token, a token used with another id, and a weapon form without its tarif.
    EXPECT_EQ(SendAs(player, 6, {{"itemnum", "x"}, {"itemscount", "1"}}).body, "error");
    Login forged = player;
    forged.token = std::string(32, 'a');
    EXPECT_EQ(SendAs(forged, 6, {{"itemnum", "0"}, {"itemscount", "1"}}).body, "error");
    forged = player;
    forged.id += 1;
    EXPECT_EQ(SendAs(forged, 6, {{"itemnum", "0"}, {"itemscount", "1"}}).body, "error");
    EXPECT_EQ(SendAs(player, 27, {{"weaponnum", "12"}}).body, "error");

    std::vector<std::string> weapon = Fields(SendAs(player, 27, {{"weaponnum", "15"}, {"tarif", "0"}}));
    EXPECT_EQ(weapon[0], "1");
    // The row must still show the start: both balances at 1000, four of item 3, and weapons 0 and
    // 5.
    engine::Value row = RowOf("mob@buyer", "secret");
    EXPECT_EQ(row[5].AsInt(), 1000);
    EXPECT_EQ(row[39].AsInt(), 1000);
    EXPECT_EQ(row[4].AsText(), "0;0;0;4");
    EXPECT_EQ(row[7].AsText(), "1;0;0;0;0;1");
}

// Skin 3 is the second character's for 150 gold, skin 4 the third's for 5000 silver, skin 5 the third's from level 5.
TEST_F(PurchasesTest, CharacterSkinsAreSoldToTheirCharacterWithinTheRules) {
    // Every answer other than the bare error has its signature checked here. An error comes back
    // as a one-element list, so callers can read place 0 either way.
    auto buy = [&](std::string_view skin, std::string_view character) {
        HttpReply reply = SendAs(player, 10, {{"skinnum", std::string(skin)}, {"c", std::string(character)}});
        EXPECT_TRUE(reply.body == "error" || wire::HasValidAnswerSignature(reply.body, player.id, kTestKey))
            << reply.body;
        return reply.body == "error" ? std::vector<std::string>{"error"} : Fields(reply);
    };
    const struct {
        std::string_view what, skin, character;
    } refused[] = {
        {"another character's skin", "3", "0"},
        {"a level too low", "5", "2"},
        {"a short balance", "4", "2"},
        {"a negative skin", "-3", "1"},
        {"a skin past the catalogue", "2147483647", "1"},
        {"a negative character", "3", "-1"},
    };
    for (const auto& [what, skin, character] : refused) {
        std::vector<std::string> answer = buy(skin, character);
        ASSERT_EQ(answer.size(), 7u) << what;
        EXPECT_EQ(answer[0], "1") << what;
        EXPECT_EQ(answer[2], "1000") << what;
        EXPECT_EQ(answer[3], "1000") << what;
    }
    // 99999999999 does not fit in an int and counts as unreadable, while 2147483647 in the table
    // above fits and is refused as a number outside the catalogue.
    for (std::string_view huge : {"99999999999", "x"}) EXPECT_EQ(buy(huge, "1")[0], "error") << huge;
    EXPECT_EQ(SendAs(player, 10, {{"skinnum", "3"}}).body, "error");  // no character
    // Worn only once owned, and only by its character.
    EXPECT_EQ(SendAs(player, 26, {{"c", "1"}, {"skinnum", "3"}}).body, "0");
    // Kept to show at the end that skin 3 was not worn from the start. The row is read by name and
    // password, so the player signs in afresh before going on with a valid token.
    engine::Value before = RowOf("mob@buyer", "secret");
    player = SignIn("mob@buyer", "secret");

    // Skin 3 costs 150 gold, so 1000 becomes 850, and place 3 of the returned skin list turns to
    // "1". Silver must still be 1000 at the next login.
    std::vector<std::string> bought = buy("3", "1");
    EXPECT_EQ(bought[0], "0");
    EXPECT_EQ(bought[3], "850");
    EXPECT_EQ(engine::Split(bought[4], ';')[3], "1");
    EXPECT_EQ(SendAs(player, 26, {{"c", "0"}, {"skinnum", "3"}}).body, "0");
    EXPECT_EQ(SendAs(player, 26, {{"c", "1"}, {"skinnum", "3"}}).body, "1");
    Login again = SignIn("mob@buyer", "secret");
    EXPECT_EQ(again.reply["r"][39].AsInt(), 850);
    EXPECT_EQ(again.reply["r"][5].AsInt(), 1000);
    EXPECT_EQ(again.reply["r"][18].AsInt(), 3);
    EXPECT_NE(before[18].AsInt(), 3);
}

// Clothes 0 is a cap for 150 silver, clothes 1 a vest from level 3.
TEST_F(PurchasesTest, ClothesAreBoughtOnceFromTheirLevel) {
    auto buy = [&](std::string_view clothes) {
        HttpReply reply = SendAs(player, 30, {{"clothesnum", std::string(clothes)}});
        return reply.body == "error" ? std::vector<std::string>{"error"} : Fields(reply);
    };
    // The vest is refused because the player is at level 1 and it is sold from level 3; the other
    // two numbers lie outside the catalogue.
    for (std::string_view refused : {"1", "-1", "2147483647"}) {
        std::vector<std::string> answer = buy(refused);
        ASSERT_EQ(answer.size(), 7u) << refused;
        EXPECT_EQ(answer[0], "1") << refused;
        EXPECT_EQ(answer[2], "1000") << refused;
    }
    EXPECT_EQ(buy("99999999999")[0], "error");
    std::vector<std::string> cap = buy("0");
    EXPECT_EQ(cap[0], "0");
    EXPECT_EQ(cap[2], "850");
    EXPECT_EQ(buy("0")[0], "1");  // owned
    // The clothes text has one entry for each place on the body, with -1 for an empty one. The cap
    // goes in the first place; the vest, tried in the second, was never bought.
    EXPECT_EQ(SendAs(player, 31, {{"c", "0"}, {"clothes", "0;-1"}}).body, "1");
    EXPECT_EQ(SendAs(player, 31, {{"c", "0"}, {"clothes", "-1;1"}}).body, "0");  // not owned
    engine::Value row = RowOf("mob@buyer", "secret");
    EXPECT_EQ(row[5].AsInt(), 850);
    EXPECT_EQ(row[24].AsText(), "0;-1");
}

// What one player owns another cannot wear, nor can anyone wear a number outside the catalogue; a refusal leaves the
// worn look and the holdings of both as they were.
TEST_F(PurchasesTest, LooksAreWornOnlyFromTheWearersOwnHoldings) {
    // Both purchases are asserted, because the refusals below prove nothing unless the first
    // player really owns the skin and the cap.
    ASSERT_EQ(Fields(SendAs(player, 10, {{"skinnum", "3"}, {"c", "1"}}))[0], "0");
    ASSERT_EQ(Fields(SendAs(player, 30, {{"clothesnum", "0"}}))[0], "0");
    // Reading the row comes before the login whose token the loop uses, so that this token is the
    // newest one for the account.
    engine::Value before = RowOf("mob@other", "secret");
    Login other = SignIn("mob@other", "secret");
    const struct {
        std::string_view what;
        int code;
        wire::RequestFields fields;
    } refused[] = {
        {"another player's skin", 26, {{"c", "1"}, {"skinnum", "3"}}},
        {"another player's cap", 31, {{"c", "0"}, {"clothes", "0;-1"}}},
        {"a negative skin", 26, {{"c", "0"}, {"skinnum", "-1"}}},
        {"a skin of a negative character", 26, {{"c", "-1"}, {"skinnum", "0"}}},
        {"a skin past the catalogue", 26, {{"c", "0"}, {"skinnum", "2147483647"}}},
        {"a negative garment", 31, {{"c", "0"}, {"clothes", "-7"}}},
        {"a garment past the catalogue", 31, {{"c", "0"}, {"clothes", "2147483647"}}},
        {"more places than a body has", 31, {{"c", "0"}, {"clothes", "-1;-1;-1;-1;-1;-1;-1;-1;-1"}}},
    };
    // A look that can be read but not worn answers "0"; the numbers in the next loop that do not
    // fit or are not numbers answer "error".
    for (const auto& [what, code, fields] : refused) EXPECT_EQ(SendAs(other, code, fields).body, "0") << what;
    for (std::string_view huge : {"99999999999", "x"}) {
        EXPECT_EQ(SendAs(other, 26, {{"c", "0"}, {"skinnum", std::string(huge)}}).body, "error") << huge;
        EXPECT_EQ(SendAs(other, 31, {{"c", "0"}, {"clothes", std::string(huge)}}).body, "error") << huge;
    }
    engine::Value after = RowOf("mob@other", "secret");
    // Columns 5 and 39 are silver and gold, 18 the worn skin and 24 the worn clothes.
    for (int column : {5, 18, 24, 39}) EXPECT_EQ(after[column].ToString(), before[column].ToString()) << column;
    EXPECT_EQ(SendAs(player, 26, {{"c", "1"}, {"skinnum", "3"}}).body, "1");
    EXPECT_EQ(SendAs(player, 31, {{"c", "0"}, {"clothes", "0;-1"}}).body, "1");
    engine::Value owner = RowOf("mob@buyer", "secret");
    // The owner paid 150 silver for the cap and 150 gold for the skin, so both balances stand at
    // 850 and the other player's attempts cost him nothing.
    EXPECT_EQ(owner[5].AsInt(), 850);
    EXPECT_EQ(owner[39].AsInt(), 850);
}

TEST_F(PurchasesTest, WeaponsAreBoughtOnceAndWithoutEnd) {
    SetLevel(3);  // weapon 12 is sold from level 4
    std::vector<std::string> fields = Fields(SendAs(player, 27, {{"weaponnum", "12"}, {"tarif", "0"}}));
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "0");
    // 900 of the 1000 silver is spent. The weapon answer puts the keys in place 3, where an item
    // answer has the gold.
    EXPECT_EQ(fields[2], "100");
    EXPECT_EQ(fields[3], "0");  // keys
    EXPECT_EQ(engine::Split(fields[4], ';')[12], "1");

    fields = Fields(SendAs(player, 27, {{"weaponnum", "12"}, {"tarif", "0"}}));
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[2], "100");
}

// A weapon whose row names a key price is charged keys, as the arsenal shows and checks it, never gold or silver.
TEST_F(PurchasesTest, AWeaponPricedInKeysIsChargedKeys) {
    // The list is copied before the change, so the prices shared through GamePrices stay as they
    // are for other tests. The backend uses the copy from its next start, which SetLevel brings
    // about.
    auto prices = std::make_shared<PriceList>(*GamePrices());
    prices->rows.at("weapon12").keys = 3;
    options.prices = prices;
    SetLevel(3);
    // Sets the exact number of keys held, with the backend stopped while the row is written, and
    // signs in again afterwards.
    auto keys = [&](std::int64_t count) {
        backend.reset();
        SetHolding(*Database::Open(options.dataFolder / "backend.sqlite"), player.id, "item", prices->keyItem, count);
        Restart();
        player = SignIn("mob@buyer", "secret");
    };
    // An expiry list may end before place 12 when no later weapon is held, so a short list counts
    // as not held.
    auto weapon12 = [](const std::string& expiries) {
        std::vector<std::string> each = engine::Split(expiries, ';');
        return each.size() > 12 ? each[12] : std::string("0");
    };
    // Two keys are fewer than the price of three, so nothing moves. With five, 5 - 3 also leaves
    // two, which is why place 0 and the expiry of weapon 12 are needed to tell the two outcomes
    // apart.
    keys(2);
    std::vector<std::string> fields = Fields(SendAs(player, 27, {{"weaponnum", "12"}, {"tarif", "2"}}));
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[2], "1000");
    EXPECT_EQ(fields[3], "2");
    EXPECT_EQ(weapon12(fields[4]), "0");

    keys(5);
    fields = Fields(SendAs(player, 27, {{"weaponnum", "12"}, {"tarif", "2"}}));
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[2], "1000");  // silver untouched
    EXPECT_EQ(fields[3], "2");
    EXPECT_EQ(weapon12(fields[4]), "1");
    EXPECT_EQ(RowOf("mob@buyer", "secret")[39].AsInt(), 1000);  // gold untouched
}

// Every refusal of a weapon or an item leaves the balances and the holdings as they were. Weapon 12 needs level 4 and
// costs 900 silver, weapon 14 level 9 and 2600, item 12 level 4 and 200 silver.
TEST_F(PurchasesTest, WeaponsAndItemsAreRefusedBelowTheirLevelOrBeyondTheBalance) {
    // Levels here count from 0. Level 8 is high enough for the weapon and items it is paired with,
    // so those cases fail for another reason: weapon 14 costs 2600, and six of item 12 cost 1200,
    // against 1000 silver.
    const struct {
        std::string_view what;
        int level;
        int code;
        wire::RequestFields fields;
    } refused[] = {
        {"a weapon two levels up", 2, 27, {{"weaponnum", "12"}, {"tarif", "2"}}},
        {"a weapon of the start", 0, 27, {{"weaponnum", "0"}, {"tarif", "2"}}},
        {"a weapon beyond the balance", 8, 27, {{"weaponnum", "14"}, {"tarif", "2"}}},
        {"a negative weapon", 8, 27, {{"weaponnum", "-1"}, {"tarif", "2"}}},
        {"a weapon past the table", 8, 27, {{"weaponnum", "2147483647"}, {"tarif", "2"}}},
        {"an item two levels up", 2, 6, {{"itemnum", "12"}, {"itemscount", "1"}}},
        {"a huge count", 8, 6, {{"itemnum", "12"}, {"itemscount", "2147483647"}}},
        {"a negative count", 8, 6, {{"itemnum", "12"}, {"itemscount", "-5"}}},
        {"items beyond the balance", 8, 6, {{"itemnum", "12"}, {"itemscount", "6"}}},
    };
    engine::Value before = RowOf("mob@buyer", "secret");
    for (const auto& [what, level, code, fields] : refused) {
        SetLevel(level);
        player = SignIn("mob@buyer", "secret");
        HttpReply reply = SendAs(player, code, fields);
        EXPECT_TRUE(wire::HasValidAnswerSignature(reply.body, player.id, kTestKey)) << what << ": " << reply.body;
        std::vector<std::string> answer = Fields(reply);
        ASSERT_EQ(answer.size(), 7u) << what;
        EXPECT_EQ(answer[0], "1") << what;
        EXPECT_EQ(answer[2], "1000") << what;
    }
    // The level is put back to its starting value so that the whole row can be compared with the
    // one read before the loop.
    SetLevel(0);
    EXPECT_EQ(RowOf("mob@buyer", "secret"), before);

    // One level below is enough, as the arsenal offers it.
    SetLevel(3);
    // The stored level 3 counts as level 4 and meets the requirement of item 12, whereas the
    // stored 2 was refused above. The item takes 200 of the 1000 silver.
    player = SignIn("mob@buyer", "secret");
    std::vector<std::string> item = Fields(SendAs(player, 6, {{"itemnum", "12"}, {"itemscount", "1"}}));
    EXPECT_EQ(item[0], "0");
    EXPECT_EQ(item[2], "800");
}

TEST_F(PurchasesTest, SpecialItemsAreRentedByTheDayOrBoughtOnce) {
    const std::string key(kTestKey);
    auto buy = [&](std::string_view item, std::string_view tariff) {
        std::string answer =
            SendAs(player, 28, {{"specitemnum", std::string(item)}, {"tarif", std::string(tariff)}}).body;
        // The last 32 characters are a digest over the player's id and the body. For a bare
        // "error", 5 - 32 wraps round to a huge length, the body becomes the whole text, and the
        // comparison of an empty digest below fails the test.
        std::string body = answer.substr(0, answer.size() - 32);
        EXPECT_EQ(answer.substr(body.size()), wire::KeyedDigest(std::to_string(player.id) + body, key)) << answer;
        return engine::Split(body, '^');
    };
    std::int64_t now = static_cast<std::int64_t>(kTestStart);
    // A week costs 100 gold, not seven times the daily 20. The expected ends can be exact because
    // they are counted from the fixture's fixed start time.
    std::vector<std::string> rented = buy("4", "1");  // seven days
    EXPECT_EQ(rented[0], "0");
    EXPECT_EQ(rented[3], "900");
    EXPECT_EQ(engine::Split(rented[4], ';')[4], std::to_string(now + 7 * 86400));
    // A renewal is added to the end of the running rent, not to the present: 7 + 1 days make 8,
    // and 900 - 20 leaves 880.
    std::vector<std::string> longer = buy("4", "0");  // a day more, after the week
    EXPECT_EQ(longer[3], "880");
    std::string end = std::to_string(now + 8 * 86400);
    EXPECT_EQ(engine::Split(longer[4], ';')[4], end);

    EXPECT_EQ(buy("4", "3")[0], "1");  // it has no single price
    EXPECT_EQ(buy("2", "3")[0], "1");  // a hidden filler
    // Tariffs and items outside the tables are refused in the usual form, with the gold still at
    // 880.
    for (auto [item, tariff] :
         {std::pair{"4", "9"}, {"4", "-1"}, {"4", "2147483647"}, {"-1", "0"}, {"2147483647", "0"}}) {
        std::vector<std::string> refused = buy(item, tariff);
        EXPECT_EQ(refused[0], "1") << item << " " << tariff;
        EXPECT_EQ(refused[3], "880") << item << " " << tariff;
    }
    // Tariff 3 is the single price: 500 gold for item 0, which leaves 380 and cannot be paid a
    // second time.
    std::vector<std::string> once = buy("0", "3");
    EXPECT_EQ(once[3], "380");
    EXPECT_EQ(buy("0", "3")[0], "1");  // owned
    // Thirty days more for 300 of the 380 gold; a second month is more than the rest, and changes nothing.
    std::vector<std::string> month = buy("4", "2");
    EXPECT_EQ(month[0], "0");
    EXPECT_EQ(month[3], "80");
    std::vector<std::string> unpaid = buy("4", "2");
    EXPECT_EQ(unpaid[0], "1");
    EXPECT_EQ(unpaid[3], "80");
    EXPECT_EQ(unpaid[4], month[4]);
    // The thirty days follow the eight already paid for, which makes 38.
    EXPECT_EQ(engine::Split(month[4], ';')[4], std::to_string(now + 38 * 86400));
    // B marks item 0 as held without end and A an item not held, while a rented item shows the
    // time its rent ends.
    EXPECT_EQ(RowOf("mob@buyer", "secret")[19].AsText(), "B;A;A;A;" + std::to_string(now + 38 * 86400));
}

// Special item 0, all guns, opens every weapon as at level 0: weapon 12 (level 4, 900 silver) is carried in a set,
// lent by the battle's shop, sold to its holder at level 1, and has nothing left to open early. A player without it
// is refused the set and the weapon as before, and keeps his silver.
TEST_F(PurchasesTest, AllGunsOpenEveryWeaponFromTheFirstLevel) {
    Login other = SignIn("mob@other", "secret");
    std::string set = "$A";
    // A slot packs its kind above the low eight bits: (4 << 8) | 12 is weapon 12, and kind 0xF is
    // an empty slot. The 21 slots are three sets of seven, and only the first slot of the first
    // set is filled.
    for (int slot = 0; slot < 21; ++slot) set += wire::ServerCode(slot == 0 ? (4 << 8) | 12 : 0xF << 8, 2);
    auto carry = [&](const Login& login) { return SendAs(login, 668, {{"type", "0"}, {"data", set}}).body; };
    auto buy = [&](const Login& login) { return Fields(SendAs(login, 27, {{"weaponnum", "12"}, {"tarif", "2"}})); };
    auto unlock = [&](const Login& login) { return SendAs(login, 36, {{"itemCode", "w12"}, {"needLevel", "4"}}).body; };

    // Costs 500 of the 1000 gold. The player's level is never raised in this test, so what follows
    // rests on holding this item.
    std::vector<std::string> allGuns = Fields(SendAs(player, 28, {{"specitemnum", "0"}, {"tarif", "3"}}));
    EXPECT_EQ(allGuns[0], "0");
    EXPECT_EQ(allGuns[3], "500");
    EXPECT_EQ(carry(player), "1");
    EXPECT_EQ(unlock(player), "0");
    std::vector<std::string> bought = buy(player);
    EXPECT_EQ(bought[0], "0");
    EXPECT_EQ(bought[2], "100");

    // The other player sends the very same set and purchase at the same level, which shows that
    // the item makes the difference.
    EXPECT_EQ(carry(other), "0");
    std::vector<std::string> refused = buy(other);
    EXPECT_EQ(refused[0], "1");
    EXPECT_EQ(refused[2], "1000");

    engine::Value row = RowOf("mob@buyer", "secret");
    EXPECT_EQ(row[19].AsText(), "B");  // held without end
    EXPECT_EQ(row[2].AsText(), set);
    EXPECT_EQ(engine::Split(row[7].AsText(), ';')[12], "1");
}

TEST_F(PurchasesTest, VipAndWeaponSkinsAreChargedInGold) {
    // Seven days of vip cost 150 gold, and place 3 of this six-field answer is the time they end.
    std::vector<std::string> vip = Fields(SendAs(player, 23, {{"vipnum", "0"}}));
    ASSERT_EQ(vip.size(), 6u);
    EXPECT_EQ(vip[0], "0");
    EXPECT_EQ(vip[3], std::to_string(static_cast<std::int64_t>(kTestStart) + 7 * 86400));
    EXPECT_EQ(Fields(SendAs(player, 23, {{"vipnum", "2"}}))[0], "1");  // paid in keys, of which there are none
    // A form without a vipnum reports the same end time, so neither it nor the refused purchase
    // before it added days.
    EXPECT_EQ(Fields(SendAs(player, 23, {}))[3], vip[3]);

    std::optional<engine::Value> skin = engine::ParseJson(SendAs(player, 701, {{"index", "2"}}).body);
    ASSERT_TRUE(skin && !skin->Has("error"));
    EXPECT_EQ((*skin)["gold"].AsInt(), 1000 - 150 - 200);
    EXPECT_EQ((*skin)["count"].AsInt(), 1);
    std::optional<engine::Value> hidden = engine::ParseJson(SendAs(player, 701, {{"index", "48"}}).body);
    ASSERT_TRUE(hidden && hidden->Has("error"));
    std::optional<engine::Value> stattrack = engine::ParseJson(SendAs(player, 701, {{"index", "AQC"}}).body);
    ASSERT_TRUE(stattrack && !stattrack->Has("error"));  // the stattrack copy of skin 2, for 600
    // A setup may name seven places or just one. The single AQC replaces the earlier setup and is
    // stored with -1 in the other six, as the login shows at the end.
    EXPECT_EQ(SendAs(player, 702, {{"weaponId", "0"}, {"index", "2;-1;-1;-1;-1;-1;-1"}}).body, "{}");
    EXPECT_EQ(SendAs(player, 702, {{"weaponId", "0"}, {"index", "AQC"}}).body, "{}");
    EXPECT_TRUE(SendAs(player, 702, {{"weaponId", "0"}, {"index", "3"}}).body.find("error") != std::string::npos);
    // Skin 2 is held, but it belongs to weapon 0, so weapon 16 cannot take it.
    EXPECT_TRUE(SendAs(player, 702, {{"weaponId", "16"}, {"index", "2"}}).body.find("error") != std::string::npos);
    EXPECT_EQ(SendAs(player, 702, {{"weaponId", "0"}, {"index", "x;y"}}).body, "error");

    // A skin that belongs to a weapon is held for it too.
    Login again = SignIn("mob@buyer", "secret");
    EXPECT_EQ(again.reply["r"][39].AsInt(), 1000 - 150 - 200 - 600);
    // A bought skin is counted twice, once under its own key and once with the weapon it belongs
    // to after a colon. The w0 entry is the setup stored last.
    EXPECT_EQ(engine::WriteJson(again.reply["wpu"]),
              R"({"s2":1,"s2:0":1,"sAQC":1,"sAQC:0":1,"w0":"AQC;-1;-1;-1;-1;-1;-1"})");
}

// Skin 1 is the rifle's (300 gold), skin 2 the pistol's (200), skin 60 the rifle's from level 5 (150); the rifle is
// weapon 5 and the pistol weapon 0.
TEST_F(PurchasesTest, ASetupTakesOnlyHeldSkinsOfItsWeaponAndLevel) {
    // True only for a table without an error entry, so a plain "error" text counts as a refusal
    // too.
    auto buy = [&](std::string_view skin) {
        std::optional<engine::Value> answer =
            engine::ParseJson(SendAs(player, 701, {{"index", std::string(skin)}}).body);
        return answer && answer->isTable() && !answer->Has("error");
    };
    auto use = [&](std::string_view weapon, std::string_view index) {
        return SendAs(player, 702, {{"weaponId", std::string(weapon)}, {"index", std::string(index)}}).body;
    };
    EXPECT_FALSE(buy("60"));  // the player is at level 1
    for (std::string_view refused : {"-1", "-2", "99999999999", "9999", ""}) EXPECT_FALSE(buy(refused)) << refused;
    ASSERT_TRUE(buy("2"));
    // Level 5, stored as 4, is needed both to buy skin 60 and to use it. The level is lowered
    // again below, so that a skin already held can be refused for the level alone.
    SetLevel(4);
    ASSERT_TRUE(buy("60"));
    ASSERT_EQ(use("5", "60"), "{}");
    ASSERT_EQ(use("0", "2;-1;-1;-1;-1;-1;-1"), "{}");
    SetLevel(0);
    struct Case {
        std::string_view weapon, index, why;
    };
    // These forms are readable, and the answer has to name the reason. Even clearing a setup with
    // -1 needs the weapon itself to be held.
    for (const Case& c : {Case{"5", "2", "another weapon's skin"}, Case{"0", "60", "another weapon's skin"},
                          Case{"5", "60;-1;-1;-1;-1;-1;-1", "the player's level is too low"},
                          Case{"5", "1", "not held"}, Case{"4", "-1", "not held"}, Case{"-5", "-1", "not held"}}) {
        EXPECT_NE(use(c.weapon, c.index).find(c.why), std::string::npos) << c.weapon << " " << c.index;
    }
    // Here the form itself cannot be taken: an index below -1, two places instead of one or seven,
    // a number too large for an int, a text, or seven empty places.
    for (auto [weapon, index] : {std::pair{"0", "-5"},
                                 {"0", "2;-1"},
                                 {"99999999999", "2"},
                                 {"0", "99999999999"},
                                 {"x", "2"},
                                 {"0", ";;;;;;"}}) {
        EXPECT_EQ(use(weapon, index), "error") << weapon << " " << index;
    }
    // Nothing refused changed what is held or set, nor the gold: 1000 - 200 - 150.
    Login again = SignIn("mob@buyer", "secret");
    EXPECT_EQ(again.reply["r"][39].AsInt(), 650);
    // The setup made at level 5 stays stored after the level drops; only a new attempt to set it
    // is refused.
    EXPECT_EQ(again.reply["wpu"]["w5"].AsText(), "60;-1;-1;-1;-1;-1;-1");
    EXPECT_EQ(again.reply["wpu"]["w0"].AsText(), "2;-1;-1;-1;-1;-1;-1");
    EXPECT_FALSE(again.reply["wpu"].Has("s1"));
}

TEST_F(PurchasesTest, GiftsThatOnlyTheClientVouchesForAreRefusedInTheirForms) {
    engine::Value before = RowOf("mob@buyer", "secret");
    player = SignIn("mob@buyer", "secret");
    // This is the purchase code with a gold amount in place of an item. It is refused in the seven
    // fields of a purchase, not with a bare error.
    std::vector<std::string> gold = Fields(SendAs(player, 6, {{"gold", "500"}, {"cs", "4"}}));
    ASSERT_EQ(gold.size(), 7u);
    EXPECT_EQ(gold[0], "1");
    // Each code has its own shape for giving nothing, so the whole text is compared. The values
    // the client claims, such as the score of 900 or the 100 exp, must not come back in the
    // answers.
    const struct {
        int code;
        wire::RequestFields fields;
        std::string_view answer;
    } cases[] = {
        {7, {{"fi", "*;50"}, {"cs", "5"}}, "0"},
        {1002, {{"give", "$;500"}, {"cs", "1"}}, "{}"},
        {1701, {{"rating", "3"}}, "{}"},
        {3100, {{"c", "FREEGOLD"}}, "0"},
        {1801, {{"sid", "2"}, {"price", "10.00"}}, "0"},
        {1802, {{"oid", "7"}, {"price", "10.00"}}, "0"},
        {8341, {{"cid", "0"}}, "0"},
        {832, {}, R"({"price":0})"},
        {1314, {{"oid", "5"}, {"p", "1"}}, "0"},
        {36, {{"itemCode", "w12"}, {"needLevel", "9"}}, "0"},
        {667, {{"mission", "3"}, {"score", "900"}}, R"({"avail":[1000,1000],"mission":3,"score":0})"},
        {3, {{"exp", "100"}, {"vip", "0"}}, "0^0^0^"},
    };
    for (const auto& [code, fields, answer] : cases) EXPECT_EQ(SendAs(player, code, fields).body, answer) << code;
    // Comparing the whole row also catches a change in a column that no single case looks at.
    EXPECT_EQ(RowOf("mob@buyer", "secret"), before);
}

}  // namespace
}  // namespace services
