#include <cmath>
#include <functional>
#include <map>

#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/price_list.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// Of the game's catalogue: case 114 is the first collection's silver case (350 silver, standard to legendary skins),
// 124 its gold case (60 gold, rare to mythic), 105 the key; skins 81 to 86 are that collection's, standard first.
constexpr int kSilverCase = 114;
constexpr int kGoldCase = 124;
constexpr int kSilverCasePrice = 350;

/// The draws, on the game's own catalogue.
struct CaseDrawTest : BackendTest {};

TEST_F(CaseDrawTest, PrizesFollowTheChancesOfTheCase) {
    const CaseTables& tables = GamePrices()->caseTables;
    constexpr int kDraws = 10'000;
    for (int item : {kSilverCase, kGoldCase, 116, 127}) {
        const CaseRow* box = tables.Case(item);
        ASSERT_TRUE(box) << item;
        std::array<std::vector<int>, kRarities> contents = tables.Contents(*box);
        const RarityChances& chances = tables.dropChances.at(box->chances);
        double total = 0;
        for (int rarity = 0; rarity < kRarities; ++rarity) {
            // A case gives chances only to rarities that it holds.
            EXPECT_EQ(chances[rarity] > 0, !contents[rarity].empty()) << item << " rarity " << rarity;
            total += contents[rarity].empty() ? 0 : chances[rarity];
        }
        engine::Random random(static_cast<std::uint64_t>(item));
        std::array<int, kRarities> drawn{};
        for (int draw = 0; draw < kDraws; ++draw) {
            std::optional<int> skin = DrawCaseSkin(tables, *box, random);
            ASSERT_TRUE(skin);
            const CaseSkin* row = tables.Skin(*skin);
            ASSERT_TRUE(row && std::ranges::count(contents[row->rarity], *skin) == 1) << *skin;
            ++drawn[row->rarity];
        }
        for (int rarity = 0; rarity < kRarities; ++rarity) {
            double p = chances[rarity] / total;
            double deviation = std::sqrt(kDraws * p * (1 - p));
            EXPECT_LE(std::abs(drawn[rarity] - kDraws * p), 3 * deviation) << item << " rarity " << rarity;
        }
    }
}

TEST_F(CaseDrawTest, CraftingLeadsToTheNextRarityOfTheSameCollection) {
    const CaseTables& tables = GamePrices()->caseTables;
    EXPECT_EQ(CraftTargets(tables, *tables.Skin(81)), std::vector<int>{82});
    EXPECT_EQ(CraftTargets(tables, *tables.Skin(85)), std::vector<int>{86});  // legendary to mythic
    EXPECT_TRUE(CraftTargets(tables, *tables.Skin(86)).empty());
    EXPECT_EQ(tables.UnboxPrice(0), 0);
    EXPECT_EQ(tables.UnboxPrice(20), 0);
}

// Boxes 129 (one key) and 130 (three keys), and the outfit case 131 (two keys), of the game's catalogue.
constexpr int kBox = 129;
constexpr int kLegendaryBox = 130;
constexpr int kOutfitCase = 131;
constexpr int kKey = 105;

TEST_F(CaseDrawTest, BoxesDrawThreePrizesAmongTheirLinesAndOutfitCasesOneOutfit) {
    const CaseTables& tables = GamePrices()->caseTables;
    engine::Random random(7);
    for (int item : {kBox, kLegendaryBox}) {
        const CaseRow* box = tables.Case(item);
        ASSERT_TRUE(box && !box->records.empty()) << item;
        for (const BoxRecord& record : box->records) EXPECT_TRUE(CanFill(tables, record)) << item;
        std::map<char, int> kinds;
        for (int draw = 0; draw < 300; ++draw) {
            std::vector<Prize> prizes = DrawBox(tables, *box, random);
            ASSERT_EQ(prizes.size(), static_cast<std::size_t>(kBoxPrizes));
            for (const Prize& prize : prizes) {
                ++kinds[prize.code.front()];
                EXPECT_GT(prize.count, 0) << prize.code;
                if (prize.code.front() == 'i') EXPECT_EQ(prize.code, "i105");
            }
        }
        // Every kind of line comes up: silver, skins, keys and an outfit.
        EXPECT_EQ(kinds.size(), 4u) << item;
    }
    const CaseRow* outfits = tables.Case(kOutfitCase);
    ASSERT_TRUE(outfits);
    for (int draw = 0; draw < 50; ++draw) {
        std::optional<Prize> prize = DrawOutfit(tables, *outfits, random);
        ASSERT_TRUE(prize);
        auto found = std::ranges::find_if(tables.outfits, [&](const Outfit& outfit) {
            return fmt::format("{}{}", outfit.letter, outfit.id) == prize->code;
        });
        ASSERT_NE(found, tables.outfits.end()) << prize->code;
        EXPECT_LE(found->rarity, kRareRarity) << prize->code;
    }
    // A box line that the catalogue cannot fill is never drawn.
    CaseRow empty{.records = {{.kind = BoxPrize::WeaponSkin, .rarity = 8}}};
    EXPECT_TRUE(DrawBox(tables, empty, random).empty());
}

class CasesTest : public BackendTest {
protected:
    CasesTest() {
        options.settings.newPlayer.silver = 1000;
        options.settings.newPlayer.gold = 70;
        options.settings.newPlayer.items = {{kSilverCase, 1}};
        Restart();
        player = SignIn("mob@opener", "secret");
        poor = SignIn("mob@poor", "secret");
    }

    engine::Value Open(const Login& login, std::string_view item) {
        std::optional<engine::Value> answer =
            engine::ParseJson(SendAs(login, 910, {{"box_id", std::string(item)}}).body);
        return answer ? *answer : engine::Value();
    }

    /// Silver, gold, the count of the silver case and the skins held, as a new login reads them; the login takes the
    /// place of the player's last.
    std::string Holdings(std::string_view uid, Login& login) {
        Login again = SignIn(uid, "secret");
        login = again;
        std::vector<std::string> items = engine::Split(again.reply["r"][4].AsText(), ';');
        return fmt::format("{} {} {} {}", again.reply["r"][5].AsInt(), again.reply["r"][39].AsInt(),
                           items.size() > kSilverCase ? items[kSilverCase] : "0",
                           engine::WriteJson(again.reply["wpu"]));
    }

    /// Changes what a player holds with the backend stopped.
    void Edit(const std::function<void(Database&)>& edit) {
        backend.reset();
        std::unique_ptr<Database> database = Database::Open(options.dataFolder / "backend.sqlite");
        ASSERT_TRUE(database);
        edit(*database);
        database.reset();
        Restart();
    }

    void Give(std::int64_t account, std::string_view kind, int number, std::int64_t amount) {
        Edit([&](Database& database) { SetHolding(database, account, kind, number, amount); });
    }

    void Impoverish(std::int64_t account) {
        Edit([&](Database& database) { WriteBalances(database, account, {}); });
    }

    /// Silver, gold, keys, boxes and outfit cases, character skins, clothes and weapon skins, as a new login reads
    /// them.
    static std::string BoxHoldings(const Login& login) {
        std::vector<std::string> items = engine::Split(login.reply["r"][4].AsText(), ';');
        auto item = [&](int n) {
            return n < std::ssize(items) ? items[static_cast<std::size_t>(n)] : std::string("0");
        };
        return fmt::format("{} {} {} {} {} {} {}", login.reply["r"][5].AsInt(), login.reply["r"][39].AsInt(),
                           item(kKey), item(kBox), item(kOutfitCase), engine::WriteJson(login.reply["r"]),
                           engine::WriteJson(login.reply["wpu"]));
    }

    Login player, poor;
};

TEST_F(CasesTest, AnOwnedCaseOpensFirstThenOneIsBoughtAtItsPrice) {
    engine::Value owned = Open(player, "114");
    std::vector<std::string> prize = engine::Split(owned["arr"].AsText(), ';');
    ASSERT_EQ(prize.size(), 2u);
    EXPECT_EQ(prize[1], "1");
    std::optional<int> skin = engine::ParseInt(prize[0].substr(1));
    ASSERT_TRUE(prize[0].starts_with('q') && skin && *skin >= 81 && *skin <= 85) << prize[0];
    EXPECT_EQ(owned["money3"].AsInt(), 70);

    engine::Value bought = Open(player, "114");
    EXPECT_FALSE(bought["arr"].AsText().empty());
    engine::Value gold = Open(player, "124");
    EXPECT_FALSE(gold["arr"].AsText().empty());
    EXPECT_EQ(gold["money3"].AsInt(), 10);

    Login again = SignIn("mob@opener", "secret");
    EXPECT_EQ(again.reply["r"][5].AsInt(), 1000 - kSilverCasePrice);
    std::int64_t skins = 0;
    for (const auto& [key, count] : again.reply["wpu"].AsTable()) {
        if (key.ToString().find(':') == std::string::npos) skins += count.AsInt64();
    }
    EXPECT_EQ(skins, 3);
    // Only cases and crafting give the skins of a collection.
    std::optional<engine::Value> sale = engine::ParseJson(SendAs(again, 701, {{"index", "81"}}).body);
    EXPECT_TRUE(sale && sale->Has("error"));
}

TEST_F(CasesTest, AnOpenThatIsNotPaidForChangesNothing) {
    Impoverish(poor.id);
    Give(poor.id, "item", kSilverCase, 0);
    std::string before = Holdings("mob@poor", poor);
    const std::string_view refused[] = {"124", "114", "105", "999999", "-1"};
    for (std::string_view item : refused) {
        engine::Value answer = Open(poor, item);
        EXPECT_EQ(answer["arr"].AsText(), "") << item;
    }
    EXPECT_EQ(SendAs(poor, 910, {{"box_id", "x"}}).body, "error");
    EXPECT_EQ(Holdings("mob@poor", poor), before);
}

TEST_F(CasesTest, AnOwnedCaseOpensOnce) {
    Impoverish(poor.id);
    std::string before = Holdings("mob@poor", poor);
    EXPECT_FALSE(Open(poor, "114")["arr"].AsText().empty());
    std::string after = Holdings("mob@poor", poor);
    EXPECT_NE(after, before);
    EXPECT_EQ(Open(poor, "114")["arr"].AsText(), "");  // no second case, and no silver to buy one
    EXPECT_EQ(Holdings("mob@poor", poor), after);
}

TEST_F(CasesTest, ABoxOpensForItsKeysOrFromTheHoldingsAndGrantsWhatItAnswers) {
    Give(player.id, "item", kKey, 4);
    Give(player.id, "item", kBox, 1);
    Login login = SignIn("mob@opener", "secret");
    std::int64_t silver = login.reply["r"][5].AsInt64();
    // The owned box first, keys untouched; then one for its key; the legendary box for three.
    for (auto [item, keysLeft] : {std::pair{kBox, 4}, std::pair{kBox, 3}, std::pair{kLegendaryBox, 0}}) {
        engine::Value answer = Open(login, std::to_string(item));
        std::vector<std::string> arr = engine::Split(answer["arr"].AsText(), ';');
        ASSERT_EQ(arr.size(), 2u * kBoxPrizes) << answer["arr"].AsText();
        std::int64_t keys = keysLeft;
        for (std::size_t at = 0; at < arr.size(); at += 2) {
            std::int64_t count = engine::ParseInt(arr[at + 1]).value_or(0);
            if (arr[at] == "$0") silver += count;
            if (arr[at] == "i105") keys += count;
        }
        Login again = SignIn("mob@opener", "secret");
        std::vector<std::string> items = engine::Split(again.reply["r"][4].AsText(), ';');
        EXPECT_EQ(again.reply["r"][5].AsInt64(), silver) << answer["arr"].AsText();
        EXPECT_EQ(engine::ParseInt(items[kKey]).value_or(0), keys) << answer["arr"].AsText();
        EXPECT_EQ(engine::ParseInt(items[kBox]).value_or(0), 0);
        Give(player.id, "item", kKey, keysLeft);
        login = SignIn("mob@opener", "secret");
        silver = login.reply["r"][5].AsInt64();
    }
    engine::Value outfit = Open(login, std::to_string(kOutfitCase));  // two keys, and none are left
    EXPECT_EQ(outfit["arr"].AsText(), "");
    Give(player.id, "item", kKey, 2);
    login = SignIn("mob@opener", "secret");
    std::vector<std::string> gift = engine::Split(Open(login, std::to_string(kOutfitCase))["arr"].AsText(), ';');
    ASSERT_EQ(gift.size(), 2u);
    EXPECT_TRUE(gift[0].starts_with('k') || gift[0].starts_with('c')) << gift[0];
}

TEST_F(CasesTest, ABoxNotPaidForOrOpenedTwiceChangesNothing) {
    Give(poor.id, "item", kKey, 2);
    Give(poor.id, "item", kBox, 1);
    Login login = SignIn("mob@poor", "secret");
    EXPECT_FALSE(Open(login, std::to_string(kBox))["arr"].AsText().empty());
    Give(poor.id, "item", kKey, 0);
    login = SignIn("mob@poor", "secret");
    std::string before = BoxHoldings(login);
    // The same box claimed again, a box and an outfit case without their keys: refused.
    for (int item : {kBox, kBox, kLegendaryBox, kOutfitCase}) {
        EXPECT_EQ(Open(login, std::to_string(item))["arr"].AsText(), "") << item;
    }
    EXPECT_EQ(BoxHoldings(SignIn("mob@poor", "secret")), before);
    Give(poor.id, "item", kKey, 2);  // short of the legendary box's three
    login = SignIn("mob@poor", "secret");
    before = BoxHoldings(login);
    EXPECT_EQ(Open(login, std::to_string(kLegendaryBox))["arr"].AsText(), "");
    EXPECT_EQ(BoxHoldings(SignIn("mob@poor", "secret")), before);
}

// The free case, 133, lists 150 silver only to take its place on the Cases page. A client that asks for it outside
// its video, with the silver to pay, neither buys it nor opens one that it does not hold; one given opens for nothing.
TEST_F(CasesTest, TheFreeCaseIsNeitherSoldNorOpenedForItsListedSilver) {
    constexpr int kFreeCase = 133;
    // A new login takes the place of the player's last.
    auto held = [&] {
        player = SignIn("mob@opener", "secret");
        std::vector<std::string> items = engine::Split(player.reply["r"][4].AsText(), ';');
        return fmt::format("{} silver, {} free cases", player.reply["r"][5].AsInt(),
                           items.size() > kFreeCase ? items[kFreeCase] : "0");
    };
    const std::string before = held();
    ASSERT_EQ(before, "1000 silver, 0 free cases");
    EXPECT_EQ(Open(player, std::to_string(kFreeCase))["arr"].AsText(), "");
    SendAs(player, 6, {{"itemnum", std::to_string(kFreeCase)}, {"itemscount", "1"}});
    EXPECT_EQ(held(), before);
    Give(player.id, "item", kFreeCase, 1);
    EXPECT_EQ(held(), "1000 silver, 1 free cases");
    EXPECT_NE(Open(player, std::to_string(kFreeCase))["arr"].AsText(), "");
    EXPECT_EQ(held(), before);
}

// A second client asks for the free case as only a hand-made request would: opened for the 150 silver that the Cases
// page lists, bought, claimed from the videos of other rewards, or claimed from its own video again before its four
// hours. Only its video gives it, once, and only then does one open, for nothing; the honest player beside it opens
// his as before.
TEST_F(CasesTest, NoHandMadeRequestGivesOrOpensTheFreeCase) {
    constexpr int kFreeCase = 133;
    Login cheat = SignIn("mob@cheat", "secret");
    auto held = [&](std::string_view uid, Login& login) {
        login = SignIn(uid, "secret");
        std::vector<std::string> items = engine::Split(login.reply["r"][4].AsText(), ';');
        return fmt::format("{} silver, {} gold, {} free cases, skins {}", login.reply["r"][5].AsInt(),
                           login.reply["r"][39].AsInt(), items.size() > kFreeCase ? items[kFreeCase] : "0",
                           engine::WriteJson(login.reply["wpu"]));
    };
    auto video = [&](const Login& login, std::string_view reason) {
        return SendAs(login, 1002, {{"give", "i133;1"}, {"cs", std::string(reason)}}).body;
    };
    const std::string cheatBefore = held("mob@cheat", cheat);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(Open(cheat, std::to_string(kFreeCase))["arr"].AsText(), "");
        SendAs(cheat, 6, {{"itemnum", std::to_string(kFreeCase)}, {"itemscount", "1"}});
        for (std::string_view reason : {"2", "18", "19"}) EXPECT_EQ(video(cheat, reason), "{}") << reason;
    }
    EXPECT_EQ(held("mob@cheat", cheat), cheatBefore);

    const std::string honestBefore = held("mob@opener", player);
    for (Login* login : {&player, &cheat}) {
        EXPECT_NE(video(*login, "20"), "{}");
        EXPECT_EQ(video(*login, "20"), "{}") << "a second free case before its four hours";
        EXPECT_NE(Open(*login, std::to_string(kFreeCase))["arr"].AsText(), "");
        EXPECT_EQ(Open(*login, std::to_string(kFreeCase))["arr"].AsText(), "") << "one case opened twice";
    }
    std::string honestAfter = held("mob@opener", player);
    EXPECT_EQ(honestAfter.substr(0, honestAfter.find(" skins")), honestBefore.substr(0, honestBefore.find(" skins")))
        << "the free case cost the honest player";
    EXPECT_NE(honestAfter, honestBefore) << "the honest player's case gave nothing";
    std::string cheatAfter = held("mob@cheat", cheat);
    EXPECT_EQ(cheatAfter.substr(0, cheatAfter.find(" skins")), cheatBefore.substr(0, cheatBefore.find(" skins")));
}

TEST_F(CasesTest, TenSkinsOfOneRarityAndCollectionCraftIntoOneOfTheNext) {
    Give(player.id, "wskin", 81, 12);
    Give(player.id, "wskin", 87, 10);  // the second collection's standard skin
    Give(player.id, "wskin", 82, 3);
    std::string before = Holdings("mob@opener", player);
    const std::string_view refused[] = {
        "81;81;81;81;81;81;81;81;81",        // nine
        "81;81;81;81;81;81;81;81;87;87",     // two collections
        "81;81;81;81;81;81;81;81;81;82",     // two rarities
        "83;83;83;83;83;83;83;83;83;83",     // not owned
        "81;81;81;81;81;81;81;81;81;48",     // no plain skin
        "81;81;81;81;81;81;81;81;81;81;81",  // eleven
        "1024;81;81;81;81;81;81;81;81;81",   // a stattrack copy is no catalogue skin
    };
    for (std::string_view sids : refused)
        EXPECT_EQ(SendAs(player, 1805, {{"sids", std::string(sids)}}).body, "{}") << sids;
    EXPECT_EQ(Holdings("mob@opener", player), before);

    std::optional<engine::Value> made =
        engine::ParseJson(SendAs(player, 1805, {{"sids", "81;81;81;81;81;81;81;81;81;81"}}).body);
    ASSERT_TRUE(made);
    EXPECT_EQ((*made)["sid"].AsText(), "82");
    EXPECT_EQ((*made)["m1"].AsInt(), 1000 - 100);
    Login again = SignIn("mob@opener", "secret");
    EXPECT_EQ(again.reply["wpu"]["s81"].AsInt(), 2);
    EXPECT_EQ(again.reply["wpu"]["s82"].AsInt(), 4);
    EXPECT_EQ(again.reply["r"][5].AsInt(), 900);
}

// The ten copies given up leave the pistol that wore the last of them; the skin crafted is the player's to fit.
TEST_F(CasesTest, SkinsCraftedAwayLeaveTheirWeaponsSetup) {
    Give(player.id, "wskin", 81, 10);
    ASSERT_EQ(SendAs(player, 702, {{"weaponId", "0"}, {"index", "81;-1;-1;-1;-1;-1;-1"}}).body, "{}");
    std::optional<engine::Value> made =
        engine::ParseJson(SendAs(player, 1805, {{"sids", "81;81;81;81;81;81;81;81;81;81"}}).body);
    ASSERT_TRUE(made && made->Has("sid"));
    Login again = SignIn("mob@opener", "secret");
    EXPECT_FALSE(again.reply["wpu"].Has("s81"));
    EXPECT_EQ(again.reply["wpu"]["w0"].ToString(), "-1;-1;-1;-1;-1;-1;-1");
    EXPECT_EQ(again.reply["r"][5].AsInt(), 900);
}

}  // namespace
}  // namespace services
