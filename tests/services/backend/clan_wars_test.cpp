#include <cmath>
#include <memory>

#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/realtime/room_roster.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

constexpr double kDay = 24 * 3600;
constexpr double kSixHours = 6 * 3600;
constexpr std::int64_t kRatingA = 1000, kRatingB = 1000, kRatingC = 1400;

/// Ada and Bob are of clan A, Cy and Dan of clan B, Eve of clan C. Ada's squad fights Cy's in room "war"; the war
/// window of the settings (every six hours for half an hour) is open unless a test moves the clock.
class ClanWarsTest : public BackendTest {
protected:
    ClanWarsTest() {
        options.roomHolds = [roster = roster](std::string_view room, std::int64_t player) {
            return roster->Holds(room, std::to_string(player));
        };
        Restart();
        for (const char* name : {"Ada", "Bob", "Cy", "Dan", "Eve"}) SignIn(Uid(name), "s", {{"newname", name}});
        ada = SignIn(Uid("Ada"), "s");
        bob = SignIn(Uid("Bob"), "s");
        cy = SignIn(Uid("Cy"), "s");
        dan = SignIn(Uid("Dan"), "s");
        eve = SignIn(Uid("Eve"), "s");
        backend.reset();
        {
            std::unique_ptr<Database> database = Database::Open(options.dataFolder / "backend.sqlite");
            auto clan = [&](std::int64_t id, const char* tag, std::int64_t rating, std::int64_t owner) {
                database->Execute(
                    fmt::format("INSERT INTO clans (id, name, sname, type, minrank, owner, rating, founded) VALUES "
                                "({0}, 'Clan {1}', '{1}', 0, 1, {2}, {3}, 0)",
                                id, tag, owner, rating));
            };
            clan(kA, "AAA", kRatingA, ada.id);
            clan(kB, "BBB", kRatingB, cy.id);
            clan(kC, "CCC", kRatingC, eve.id);
            for (auto [login, id] : {std::pair{&ada, kA}, {&bob, kA}, {&cy, kB}, {&dan, kB}, {&eve, kC}}) {
                database->Execute(
                    fmt::format("INSERT INTO clan_members (account_id, clan_id, role, joined) VALUES ({}, {}, 0, 0)",
                                login->id, id));
            }
        }
        Restart();
        ada = SignIn(Uid("Ada"), "s");
        bob = SignIn(Uid("Bob"), "s");
        cy = SignIn(Uid("Cy"), "s");
        dan = SignIn(Uid("Dan"), "s");
        eve = SignIn(Uid("Eve"), "s");
        MoveTo(kSixHours + 60);
        for (const Login* fighter : {&ada, &bob, &cy, &dan}) roster->Entered("war", std::to_string(fighter->id));
    }

    static std::string Uid(std::string_view name) { return "mob@" + engine::ToLower(name); }

    /// To that many seconds after a later UTC midnight.
    static void MoveTo(double sinceMidnight) {
        double now = engine::Clock::Unix();
        double target = std::floor(now / kDay) * kDay + kDay + sinceMidnight;
        engine::Clock::Advance(target - now);
    }

    engine::Value Register(const Login& by, std::int64_t c0, std::int64_t c1) {
        std::string body = SendAs(by, 8370, {{"c0", std::to_string(c0)}, {"c1", std::to_string(c1)}}).body;
        return engine::ParseJson(body).value_or(engine::Value(body));
    }

    std::string Report(const Login& by, std::int64_t war, std::int64_t c0, std::int64_t c1, int s0, int s1,
                       std::string room = "war") {
        return SendAs(by, 837,
                      {{"room", room},
                       {"clanid", std::to_string(war)},
                       {"t", "300"},
                       {"egt", "2"},
                       {"c0", std::to_string(c0)},
                       {"c1", std::to_string(c1)},
                       {"s0", std::to_string(s0)},
                       {"s1", std::to_string(s1)}})
            .body;
    }

    engine::Value Page(std::int64_t clan) {
        std::string body = SendAs(ada, 832, {{"cid", std::to_string(clan)}}).body;
        return engine::ParseJson(body).value_or(engine::Value());
    }
    std::int64_t Rating(std::int64_t clan) {
        return engine::ParseInt64(Page(clan)["info"]["rating"].ToString()).value_or(-1);
    }

    static constexpr std::int64_t kA = 11, kB = 12, kC = 13;
    std::shared_ptr<realtime::RoomRoster> roster = std::make_shared<realtime::RoomRoster>();
    Login ada, bob, cy, dan, eve;
};

TEST_F(ClanWarsTest, AWarCountsOnceWhenBothClansReportTheSameScore) {
    engine::Value registered = Register(ada, kA, kB);
    ASSERT_TRUE(registered.isTable()) << registered.ToString();
    EXPECT_EQ(registered["r11"].AsInt64(), kRatingA);
    EXPECT_EQ(registered["r12"].AsInt64(), kRatingB);
    std::int64_t war = registered["warid"].AsInt64();
    ASSERT_GT(war, 0);

    // One side alone moves nothing, however often it reports.
    EXPECT_EQ(Report(ada, war, kA, kB, 5, 3), "1");
    EXPECT_EQ(Report(bob, war, kA, kB, 5, 3), "1");
    EXPECT_EQ(Rating(kA), kRatingA);
    // The other side agrees: both ratings move by the rule, both histories show it, each from its own side.
    EXPECT_EQ(Report(cy, war, kA, kB, 5, 3), "1");
    EXPECT_EQ(Rating(kA), 1015);
    EXPECT_EQ(Rating(kB), 985);
    engine::Value own = Page(kA)["wars"], rival = Page(kB)["wars"];
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(rival.size(), 1u);
    EXPECT_EQ(own[0]["s0"].AsInt64(), 5);
    EXPECT_EQ(own[0]["s1"].AsInt64(), 3);
    EXPECT_EQ(own[0]["name1"].ToString(), "Clan BBB");
    EXPECT_EQ(own[0]["other"].AsInt64(), kB);
    EXPECT_EQ(rival[0]["s0"].AsInt64(), 3);
    EXPECT_EQ(rival[0]["r0"].AsInt64(), kRatingB);
    EXPECT_EQ(Page(kA)["info"]["wins"].AsInt64(), 1);
    EXPECT_EQ(Page(kB)["info"]["loses"].AsInt64(), 1);
    // Counted once: a later report changes nothing.
    EXPECT_EQ(Report(dan, war, kA, kB, 5, 3), "0");
    EXPECT_EQ(Rating(kA), 1015);
}

TEST_F(ClanWarsTest, ReportsOfOthersAndOfWarsNotFoughtAreRefused) {
    std::int64_t war = Register(ada, kA, kB)["warid"].AsInt64();
    ASSERT_GT(war, 0);
    // Eve's clan is in neither; Bob names the wrong clans; Dan is not in the room that he names.
    EXPECT_EQ(Report(eve, war, kA, kB, 0, 9), "0");
    EXPECT_EQ(Report(bob, war, kA, kC, 9, 0), "0");
    EXPECT_EQ(Report(dan, war, kA, kB, 0, 9, "elsewhere"), "0");
    EXPECT_EQ(Report(dan, war + 1, kA, kB, 0, 9), "0");
    // Once a room is named, the war is that room's.
    roster->Entered("elsewhere", std::to_string(dan.id));
    EXPECT_EQ(Report(ada, war, kA, kB, 4, 4), "1");
    EXPECT_EQ(Report(dan, war, kA, kB, 0, 9, "elsewhere"), "0");
    // Scores that the sides do not agree on count nothing.
    EXPECT_EQ(Report(cy, war, kA, kB, 0, 9), "1");
    EXPECT_EQ(Rating(kA), kRatingA);
    EXPECT_EQ(Rating(kB), kRatingB);
    EXPECT_EQ(Page(kA)["wars"].size(), 0u);
    // A draw, once both say so.
    EXPECT_EQ(Report(dan, war, kA, kB, 4, 4), "1");
    EXPECT_EQ(Rating(kA), kRatingA);
    EXPECT_EQ(Page(kA)["wars"].size(), 1u);
}

TEST_F(ClanWarsTest, OnlyAMemberRegistersAWarOfHisClanInTheWindow) {
    EXPECT_EQ(Register(eve, kA, kB).ToString(), "0");
    EXPECT_EQ(Register(ada, kA, kA).ToString(), "0");
    EXPECT_EQ(Register(ada, kA, 99).ToString(), "0");
    engine::Value rated = Register(bob, kC, kA);
    EXPECT_EQ(rated["r13"].AsInt64(), kRatingC);
    MoveTo(kSixHours + 30 * 60);
    EXPECT_EQ(Register(ada, kA, kB).ToString(), "0");
    MoveTo(12 * 3600);
    EXPECT_TRUE(Register(ada, kA, kB).isTable());
}

}  // namespace
}  // namespace services
