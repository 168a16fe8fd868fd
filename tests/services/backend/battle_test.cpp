#include <fmt/format.h>

#include <functional>
#include <map>

#include "engine/base/clock.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/price_list.h"
#include "services/wire/battle_report.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

class BattleTest : public BackendTest {
protected:
    BattleTest() {
        options.settings.battle = {.maxExperience = 1000,
                                   .maxSilver = 500,
                                   .maxKills = 50,
                                   .maxRating = 20,
                                   .shortest = kShortest,
                                   .fullLength = kFullLength,
                                   .cards = 3,
                                   .prizes = {"$;100"}};
        Restart();
        player = SignIn("mob@fighter", "secret");
    }

    static wire::RequestFields Report(std::string_view room, int experience, int frags, int silver) {
        return {{"egt", "2"},
                {"room", std::string(room)},
                {"deltaexp", std::to_string(experience)},
                {"deltafrags", std::to_string(frags)},
                {"deltakills", "1"},
                {"deltamoney", std::to_string(silver)},
                {"dead", "2"},
                {"win", "1"},
                {"rating", "5"},
                {"crc", wire::BattleReportCheck(frags + 1, kTestKey)}};
    }

    /// Changes the stored data with the backend stopped.
    void Edit(const std::function<void(Database&)>& edit) {
        backend.reset();
        std::unique_ptr<Database> database = Database::Open(options.dataFolder / "backend.sqlite");
        ASSERT_TRUE(database);
        edit(*database);
        database.reset();
        Restart();
    }

    /// The weapon experience that a new login of the player reads, by weapon.
    std::map<int, std::int64_t> WeaponExperience(std::string_view uid) {
        std::map<int, std::int64_t> experience;
        Login login = SignIn(uid, "secret");
        for (const auto& [key, amount] : login.reply["unlock"].AsTable()) {
            std::string name = key.ToString();
            if (name.starts_with("Lw")) experience[engine::ParseInt(name.substr(2)).value_or(-1)] = amount.AsInt64();
        }
        return experience;
    }

    /// The answer's fields of a battle begun in `room` that ends `seconds` later with that report.
    std::vector<std::string> Play(const Login& login, const std::string& room, int seconds,
                                  wire::RequestFields report) {
        SendAs(login, 14, {{"room", room}, {"gt", "2"}});
        engine::Clock::Advance(seconds);
        return engine::Split(SendAs(login, 15, std::move(report)).body, '^');
    }

    static constexpr int kShortest = 20, kFullLength = 300;  // seconds
    Login player;
};

TEST_F(BattleTest, ABegunBattlePaysOnceWithinItsBounds) {
    EXPECT_EQ(SendAs(player, 14, {{"room", "CEAFxyAB"}, {"gt", "2"}}).body, "1");
    engine::Clock::Advance(kFullLength);
    wire::RequestFields report = Report("CEAFxyAB", 800, 3, 9000);
    report["wexp"] = "5;120;30;50;5;2000;9999;7";  // weapon 30 is a hidden filler, 9999 past the table
    HttpReply first = SendAs(player, 15, report);
    std::vector<std::string> fields = engine::Split(first.body, '^');
    ASSERT_EQ(fields.size(), 10u) << first.body;
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[2], "800");
    EXPECT_EQ(fields[3], "3");
    EXPECT_EQ(fields[4], "800");  // 300 and the bound of 500
    EXPECT_EQ(fields[5], "1");    // level index 1 starts at 700
    EXPECT_EQ(fields[6], "5");
    EXPECT_EQ(fields[7], "$;100;$;100;$;100");
    EXPECT_EQ(fields[9], "5;800") << "the answer names what each weapon gained";

    EXPECT_EQ(SendAs(player, 15, report).body, first.body);

    std::string claim = fields[8];
    HttpReply claimed = SendAs(player, 1502, {{"gift", claim}, {"gindex", "1"}});
    std::optional<engine::Value> gift = engine::ParseJson(claimed.body);
    ASSERT_TRUE(gift) << claimed.body << " for " << claim;
    EXPECT_EQ((*gift)["gift"].AsText(), "$;100");
    EXPECT_EQ(SendAs(player, 1502, {{"gift", claim}, {"gindex", "2"}}).body, engine::WriteJson(*gift));
    Login again = SignIn("mob@fighter", "secret");
    EXPECT_EQ(engine::WriteJson(again.reply["unlock"]), R"({"Lw5":800})") << "weapons gain at most the battle's 800";
    engine::Value row = again.reply["r"];
    EXPECT_EQ(row[10].AsInt(), 800);
    EXPECT_EQ(row[5].AsInt(), 900);
    EXPECT_EQ(row[28].AsInt(), 2);
    EXPECT_EQ(row[40].AsInt(), 16) << "the battle pass gains ceil(800 / 50)";
    EXPECT_EQ(row[39].AsInt(), player.reply["r"][39].AsInt() + GamePrices()->members["newlevel"].AsInt())
        << "the gift of the level gained";

    // A private room's battle pays, but not into the battle pass.
    SendAs(again, 14, {{"room", "ACAFxyAB"}, {"gt", "2"}});
    engine::Clock::Advance(kFullLength);
    ASSERT_EQ(engine::Split(SendAs(again, 15, Report("ACAFxyAB", 800, 3, 0)).body, '^')[0], "0");
    EXPECT_EQ(RowOf("mob@fighter", "secret")[40].AsInt(), 16);
}

// With the pass of the season bought the divider is a quarter less: 430 experience fills 12, not 9.
TEST_F(BattleTest, ABoughtPassFillsFaster) {
    options.settings.newPlayer.gold = 300;
    Restart();
    Login holder = SignIn("mob@holder", "secret");
    std::string bought = SendAs(holder, 28, {{"specitemnum", "1"}, {"tarif", "4"}}).body;
    ASSERT_EQ(engine::Split(bought, '^')[0], "0") << bought;
    for (Login* login : {&player, &holder}) SendAs(*login, 14, {{"room", "CEAFxyAB"}, {"gt", "2"}});
    engine::Clock::Advance(kFullLength);
    for (Login* login : {&player, &holder}) {
        ASSERT_EQ(engine::Split(SendAs(*login, 15, Report("CEAFxyAB", 430, 1, 0)).body, '^')[0], "0");
    }
    EXPECT_EQ(RowOf("mob@fighter", "secret")[40].AsInt(), 9);
    EXPECT_EQ(RowOf("mob@holder", "secret")[40].AsInt(), 12);
}

TEST_F(BattleTest, AReportWithoutABegunBattleOrWithAWrongCheckPaysNothing) {
    EXPECT_EQ(SendAs(player, 15, Report("never", 100, 1, 100)).body, "1^15");
    SendAs(player, 14, {{"room", "r"}, {"gt", "2"}});
    engine::Clock::Advance(kShortest);
    wire::RequestFields forged = Report("r", 100, 40, 100);
    forged["crc"] = wire::BattleReportCheck(1, kTestKey);
    EXPECT_EQ(SendAs(player, 15, forged).body, "error");

    Login other = SignIn("mob@other", "x");
    std::vector<std::string> fields = engine::Split(SendAs(player, 15, Report("r", 0, 0, 0)).body, '^');
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(SendAs(other, 1502, {{"gift", fields[8]}, {"gindex", "0"}}).body, "");
    EXPECT_EQ(SendAs(player, 1502, {{"gift", fields[8]}, {"gindex", "-1"}}).body, "");
    EXPECT_EQ(SendAs(player, 1502, {{"gift", fields[8]}, {"gindex", "3"}}).body, "");
    EXPECT_EQ(RowOf("mob@fighter", "secret")[5].AsInt(), 300);
}

// The video on the cards opens all of a battle's cards, once, for the battle's own player, when the battle gained
// experience outside a private room; a second client cannot claim them, nor can the player claim twice or after a card.
TEST_F(BattleTest, AllCardsOpenOnceForTheirPlayerAfterABattleThatGainedExperience) {
    Login other = SignIn("mob@other", "x");
    auto battle = [&](std::string_view room, int experience) {
        SendAs(player, 14, {{"room", std::string(room)}, {"gt", "2"}});
        engine::Clock::Advance(kFullLength);
        std::vector<std::string> fields = engine::Split(SendAs(player, 15, Report(room, experience, 1, 0)).body, '^');
        EXPECT_EQ(fields.size(), 10u);
        return fields.size() == 10u ? fields[8] : std::string();
    };
    auto silver = [&] {
        Login now = SignIn("mob@fighter", "secret");  // a new sign-in retires the old token
        player = now;
        return now.reply["r"][5].AsInt64();
    };
    auto claim = [&](Login& who, const std::string& battleId, std::string_view card) {
        return SendAs(who, 1502, {{"gift", battleId}, {"gindex", std::string(card)}}).body;
    };

    std::string won = battle("CEAFxyAB", 200);
    std::int64_t before = silver();
    EXPECT_EQ(claim(other, won, "-1"), "") << "another player's battle";
    EXPECT_EQ(silver(), before);
    std::string all = claim(player, won, "-1");
    EXPECT_EQ(all, engine::WriteJson(engine::Value(engine::Table{{"gift", "$;100;$;100;$;100"}})));
    EXPECT_EQ(silver(), before + 300);
    for (std::string_view again : {"-1", "0", "2"}) EXPECT_EQ(claim(player, won, again), all) << again;
    EXPECT_EQ(silver(), before + 300) << "a battle's cards paid twice";

    // One card first: the video afterwards opens nothing more.
    std::string picked = battle("CEAFxyAC", 200);
    before = silver();
    std::string one = claim(player, picked, "1");
    EXPECT_EQ(claim(player, picked, "-1"), one);
    EXPECT_EQ(silver(), before + 100);

    // No experience, or a private room: no video opens the cards.
    const struct {
        std::string_view room;
        int experience;
    } refused[] = {{"CEAFxyAD", 0}, {"ACAFxyAB", 200}};
    for (const auto& [room, experience] : refused) {
        std::string id = battle(room, experience);
        before = silver();
        EXPECT_EQ(claim(player, id, "-1"), "") << room;
        EXPECT_EQ(silver(), before) << room;
    }
}

// A second client that knows the wire farms reports as fast as it can send them: only the time that the backend
// measured pays, one battle at a time, and a report naming one weapon many times gains it no more than once.
TEST_F(BattleTest, ReportsPayOnlyForTheTimeThatTheBackendMeasuredOneBattleAtATime) {
    std::int64_t silverBefore = RowOf("mob@fighter", "secret")[5].AsInt();
    player = SignIn("mob@fighter", "secret");
    for (int round = 0; round < 20; ++round) {
        std::string room = "farm" + std::to_string(round);
        SendAs(player, 14, {{"room", room}, {"gt", "2"}});
        EXPECT_EQ(SendAs(player, 15, Report(room, 1000, 3, 500)).body, "1^15") << "a report paid before its time";
        EXPECT_EQ(SendAs(player, 1502, {{"gift", "1"}, {"gindex", "0"}}).body, "");
    }
    EXPECT_EQ(RowOf("mob@fighter", "secret")[5].AsInt(), silverBefore);
    player = SignIn("mob@fighter", "secret");

    // Two battles begun together: the second gives up the first, whose report then pays nothing.
    SendAs(player, 14, {{"room", "first"}, {"gt", "2"}});
    SendAs(player, 14, {{"room", "second"}, {"gt", "2"}});
    engine::Clock::Advance(kFullLength / 10);  // a tenth of a full battle
    EXPECT_EQ(SendAs(player, 15, Report("first", 1000, 3, 500)).body, "1^15");
    wire::RequestFields report = Report("second", 1000, 3, 500);
    std::string named;
    for (int i = 0; i < 600; ++i) named += "5;5000;";
    report["wexp"] = named;
    std::vector<std::string> fields = engine::Split(SendAs(player, 15, report).body, '^');
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[2], "100") << "a tenth of the experience bound";
    EXPECT_EQ(fields[4], std::to_string(silverBefore + 50)) << "a tenth of the silver bound";
    Login again = SignIn("mob@fighter", "secret");
    EXPECT_EQ(engine::WriteJson(again.reply["unlock"]), R"({"Lw5":100})");
}

// A second client names every weapon of the catalogue in its report, again and again: only the weapons that its
// player could carry gain (one held, a starter or one his level reaches), all together no more than the battle's own
// experience, twice that while his double weapon experience runs. The honest player beside it gains what he reports.
TEST_F(BattleTest, AReportGrowsOnlyTheWeaponsItsPlayerCouldCarryWithinTheBattlesExperience) {
    Login cheat = SignIn("mob@cheat", "secret");
    std::shared_ptr<const PriceList> prices = GamePrices();
    std::string every;
    std::vector<int> reachable, beyond;  // of a new player
    for (int weapon = 0; weapon < 256; ++weapon) {
        const RowPrice* row = prices->Find("weapon", weapon);
        if (!row) continue;
        every += fmt::format("{};5000;", weapon);
        (IsStarterWeapon(weapon) || row->needLevel <= 1 ? reachable : beyond).push_back(weapon);
    }
    ASSERT_FALSE(beyond.empty()) << "every weapon is within a new player's reach";
    auto report = [](std::string_view room, int experience, std::string wexp) {
        wire::RequestFields fields = Report(room, experience, 1, 0);
        fields["wexp"] = std::move(wexp);
        return fields;
    };
    ASSERT_EQ(Play(cheat, "cheat1", kFullLength, report("cheat1", 900, every + every))[0], "0");
    ASSERT_EQ(Play(player, "honest1", kFullLength, report("honest1", 300, "5;120;0;80"))[0], "0");
    std::map<int, std::int64_t> gained = WeaponExperience("mob@cheat");
    std::int64_t total = 0;
    for (const auto& [weapon, experience] : gained) {
        EXPECT_TRUE(std::ranges::count(reachable, weapon)) << "weapon " << weapon << " is beyond the player's reach";
        total += experience;
    }
    EXPECT_EQ(total, 900) << "the weapons gained more than the battle";
    EXPECT_EQ(WeaponExperience("mob@fighter"), (std::map<int, std::int64_t>{{0, 80}, {5, 120}}));

    // Held, a weapon beyond his level gains; while the boost runs, the weapons gain twice the battle's experience.
    Edit([&](Database& database) {
        SetHolding(database, cheat.id, "weapon", beyond.front(), 1);
        SetHolding(database, cheat.id, "spec", 4, static_cast<std::int64_t>(kTestStart) + 10 * kFullLength);
    });
    cheat = SignIn("mob@cheat", "secret");
    std::string wexp = fmt::format("{};5000;{};5000;", beyond.back(), beyond.front()) + every;
    ASSERT_EQ(Play(cheat, "cheat2", kFullLength, report("cheat2", 900, wexp))[0], "0");
    std::map<int, std::int64_t> after = WeaponExperience("mob@cheat");
    EXPECT_EQ(after[beyond.front()], 1800);
    if (beyond.back() != beyond.front()) EXPECT_FALSE(after.contains(beyond.back()));
    EXPECT_EQ(after.size(), gained.size() + 1);
}

// A second client farms battles of the shortest length that pays: each offers its cards only with the chance of its
// share of a full battle, a fifteenth, while the honest player's full battles offer theirs every time.
TEST_F(BattleTest, ShortBattlesOfferTheirCardsWithTheirShareOfAFullBattle) {
    Login farmer = SignIn("mob@farmer", "secret");
    constexpr int kFarmed = 60;
    int carded = 0;
    for (int round = 0; round < kFarmed; ++round) {
        std::string room = fmt::format("farm{}", round);
        std::vector<std::string> fields = Play(farmer, room, kShortest, Report(room, 50, 1, 20));
        ASSERT_EQ(fields.size(), 10u) << round;
        if (!fields[7].empty()) ++carded;
        if (round % 20 == 0) {
            std::string honest = fmt::format("honest{}", round);
            EXPECT_EQ(Play(player, honest, kFullLength, Report(honest, 50, 1, 20))[7], "$;100;$;100;$;100");
        }
    }
    // About four of the sixty; more than twenty is as good as impossible.
    EXPECT_LE(carded, 20) << "short battles offer as many cards as full ones";
}

// The client adds the VIP share to its report; while VIP runs the bounds grow by the same share, and not after.
TEST_F(BattleTest, AVipPlayersBattleEarnsTheVipShareAboveTheBounds) {
    int share = GamePrices()->members["vipbonus"].AsInt();
    ASSERT_GT(share, 0);
    backend.reset();
    Database::Open(options.dataFolder / "backend.sqlite")
        ->Prepare("UPDATE profiles SET vip_end = ? WHERE account_id = ?")
        .Bind(1, static_cast<std::int64_t>(kTestStart) + 2 * kFullLength)
        .Bind(2, player.id)
        .Run();
    Restart();
    player = SignIn("mob@fighter", "secret");
    engine::Value row = RowOf("mob@fighter", "secret");
    std::int64_t experience = row[10].AsInt(), silver = row[5].AsInt();
    player = SignIn("mob@fighter", "secret");
    struct Case {
        const char* room;
        int experience, silver;  // reported
        int paidExperience, paidSilver;
    };
    int vipExperience = 1000 + 1000 * share / 100, vipSilver = 500 + 500 * share / 100;
    for (const Case& battle : {Case{"vip", 5000, 9000, vipExperience, vipSilver},  // the grown bounds
                               Case{"modest", 700, 300, 700, 300},                 // within them: as reported
                               Case{"ended", 5000, 9000, 1000, 500}}) {            // VIP has run out
        SendAs(player, 14, {{"room", battle.room}, {"gt", "2"}});
        engine::Clock::Advance(kFullLength);
        std::vector<std::string> fields =
            engine::Split(SendAs(player, 15, Report(battle.room, battle.experience, 3, battle.silver)).body, '^');
        ASSERT_EQ(fields.size(), 10u) << battle.room;
        experience += battle.paidExperience;
        silver += battle.paidSilver;
        EXPECT_EQ(fields[2], std::to_string(experience)) << battle.room;
        EXPECT_EQ(fields[4], std::to_string(silver)) << battle.room;
    }
}

// The store's drop offer runs from a player's 24th hour to the 72nd.
TEST_F(BattleTest, ADropOfferDoublesTheBoundsWhileItRuns) {
    options.prices = OfferedPrices();
    Restart();
    player = SignIn("mob@dropper", "secret");
    engine::Value row = RowOf("mob@dropper", "secret");
    std::int64_t experience = row[10].AsInt(), silver = row[5].AsInt();
    player = SignIn("mob@dropper", "secret");
    struct Case {
        const char* room;
        int wait;  // hours before the battle
        int paidExperience, paidSilver;
    };
    for (const Case& battle :
         {Case{"before", 0, 1000, 500}, Case{"during", 24, 2000, 1000}, Case{"after", 48, 1000, 500}}) {
        engine::Clock::Advance(battle.wait * 3600);
        SendAs(player, 14, {{"room", battle.room}, {"gt", "2"}});
        engine::Clock::Advance(kFullLength);
        std::vector<std::string> fields =
            engine::Split(SendAs(player, 15, Report(battle.room, 5000, 3, 9000)).body, '^');
        ASSERT_EQ(fields.size(), 10u) << battle.room;
        experience += battle.paidExperience;
        silver += battle.paidSilver;
        EXPECT_EQ(fields[2], std::to_string(experience)) << battle.room;
        EXPECT_EQ(fields[4], std::to_string(silver)) << battle.room;
    }
}

// The client names a stattrack piece by its code, as it bought it: "AQC" is the stattrack copy of skin 2, the
// pistol's (weapon 0). Its kills count only while it is held and worn, and only within the kills that the player's
// last paid battle has left; a report that asks for more is refused whole.
TEST_F(BattleTest, StattrackKillsCountOnAWornPieceWithinTheKillsOfTheLastPaidBattle) {
    auto counted = [&] {
        player = SignIn("mob@fighter", "secret");  // a new sign-in gives the player a new token
        engine::Value wpu = player.reply["wpu"];
        return wpu.Has("trk") ? engine::WriteJson(wpu["trk"]) : std::string();
    };
    auto kills = [&](std::string_view trk) { return SendAs(player, 703, {{"trk", std::string(trk)}}).body; };
    Edit([&](Database& database) { SetHolding(database, player.id, "wskin", 2 | kStattrackFlag, 1); });
    player = SignIn("mob@fighter", "secret");
    EXPECT_EQ(kills(R"({"AQC": 1})"), "0") << "no battle was paid";
    ASSERT_EQ(Play(player, "held", kFullLength, Report("held", 100, 5, 0))[0], "0");
    EXPECT_EQ(kills(R"({"AQC": 2})"), "1");
    EXPECT_EQ(counted(), "") << "a piece that is not worn counted kills";

    ASSERT_EQ(SendAs(player, 702, {{"weaponId", "0"}, {"index", "AQC"}}).body, "{}");
    ASSERT_EQ(Play(player, "worn", kFullLength, Report("worn", 100, 5, 0))[0], "0");
    EXPECT_EQ(kills(R"({"AQC": 6})"), "0") << "more kills than the battle's 5";
    EXPECT_EQ(kills(R"({"AQC": 3, "AQD": 3, "2": 5, "-3": 1, "AQE": "x"})"), "1");
    EXPECT_EQ(kills(R"({"AQC": 3})"), "0") << "the battle has 2 kills left";
    EXPECT_EQ(kills(R"({"AQC": 2})"), "1");
    EXPECT_EQ(counted(), R"({"AQC":5})") << "only the worn piece that is held counts, within the battle's kills";

    // Another player's report names only his own pieces.
    Login other = SignIn("mob@other", "secret");
    ASSERT_EQ(Play(other, "other", kFullLength, Report("other", 100, 5, 0))[0], "0");
    EXPECT_EQ(SendAs(other, 703, {{"trk", R"({"AQC": 5})"}}).body, "1");
    EXPECT_EQ(counted(), R"({"AQC":5})");
}

TEST_F(BattleTest, TheOtherReportsAreTaken) {
    EXPECT_EQ(SendAs(player, 325, {{"fps", "58"}, {"l", "3"}, {"m", "desktop"}}).body, "1");
    EXPECT_EQ(SendAs(player, 325, {{"fps", "fast"}}).body, "error");
    EXPECT_EQ(SendAs(player, 2404, {{"roomname", "r"}, {"plist", "!AAAAAAAB"}}).body, "1");
    EXPECT_EQ(SendAs(player, 703, {{"trk", R"({"1025": 4, "x": 2})"}}).body, "0") << "no battle was paid";
    EXPECT_EQ(SendAs(player, 703, {{"trk", "[1"}}).body, "error");
}

}  // namespace
}  // namespace services
