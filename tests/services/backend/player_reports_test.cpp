/*
 * Drives the report request 1314, the kick request 1315 and the ban list request 1601 through a
 * running backend. The answer "0" does not tell whether a report was kept, so the tests also count
 * the rows of player_reports in the database file. The ban list is checked by its answers alone,
 * each one's "t" being sent back as the start of the next.
 */
#include "engine/base/json.h"
#include "services/backend/database.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

class PlayerReportsTest : public BackendTest {
protected:
    PlayerReportsTest() {
        reporter = SignIn("mob@reporter", "secret");
        target = SignIn("mob@target", "secret");
    }

    // Opens the database file beside the running backend. A file that does not open, or a count
    // without a row, gives -1, which matches no expected count, not even 0.
    std::int64_t Stored() {
        std::unique_ptr<Database> database = Database::Open(folder.path() / "backend" / "backend.sqlite");
        if (!database) return -1;
        Statement count = database->Prepare("SELECT COUNT(*) FROM player_reports");
        return count.Step() ? count.Int(0) : -1;
    }

    Login reporter, target;
};

TEST_F(PlayerReportsTest, AReportOrKickIsKeptOncePerPairAndBansNobody) {
    std::string oid = std::to_string(target.id);
    // Six requests leave two rows: reporter to target, whether or not "p" is sent, and target to
    // reporter from the kick. The second round adds none.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(SendAs(reporter, 1314, {{"oid", oid}}).body, "0");
        EXPECT_EQ(SendAs(reporter, 1314, {{"oid", oid}, {"p", "1"}}).body, "0");
        EXPECT_EQ(SendAs(target, 1315, {{"oid", std::to_string(reporter.id)}}).body, "0");
    }
    EXPECT_EQ(Stored(), 2);
    EXPECT_FALSE(SignIn("mob@target", "secret").reply.isNull());  // still signs in
}

TEST_F(PlayerReportsTest, OwnUnknownAndMalformedIds) {
    EXPECT_EQ(SendAs(reporter, 1314, {{"oid", std::to_string(reporter.id)}}).body, "0");
    EXPECT_EQ(SendAs(reporter, 1314, {{"oid", "99999"}}).body, "0");  // a bot's id has no account
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(SendAs(reporter, 1314, {{"oid", "x"}}).body, "error");
    EXPECT_EQ(SendAs(reporter, 1315, {}).body, "error");
    // Both ids are valid here, so the token alone causes the refusal.
    EXPECT_EQ(
        Send(1314, {{"oid", std::to_string(target.id)}, {"id", std::to_string(reporter.id)}, {"token", "bad"}}).body,
        "error");
    EXPECT_EQ(Stored(), 0);
}

TEST_F(PlayerReportsTest, TheBanListHoldsThePlayersOwnBansSinceTheLastRefresh) {
    Login other = SignIn("mob@other", "secret");
    auto banList = [&](const Login& player, const std::string& since) {
        return engine::ParseJson(SendAs(player, 1601, {{"t", since}}).body).value_or(engine::Value());
    };
    auto ids = [](const engine::Value& answer) {
        std::vector<std::int64_t> listed;
        for (std::size_t i = 0; i < answer["ban"].size(); ++i) {
            listed.push_back(answer["ban"][static_cast<std::int64_t>(i)].AsInt64());
        }
        return listed;
    };
    SendAs(reporter, 1314, {{"oid", std::to_string(target.id)}});
    SendAs(other, 1315, {{"oid", std::to_string(reporter.id)}});  // a kick bans nobody
    // The clock steps keep the times apart: the first ban at 0 s, the first answer at 5 s, the
    // second ban at 10 s. Without them a ban could share its second with the "t" it is compared
    // to.
    engine::Clock::Advance(5);
    engine::Value first = banList(reporter, "0");
    EXPECT_EQ(ids(first), std::vector<std::int64_t>{target.id});
    ASSERT_TRUE(first["t"].isInteger());
    EXPECT_TRUE(ids(banList(target, "0")).empty()) << "a ban by another player is not on the banned one's list";

    engine::Clock::Advance(5);
    // A report with "p" is listed as a ban too.
    SendAs(reporter, 1314, {{"oid", std::to_string(other.id)}, {"p", "1"}});
    engine::Value second = banList(reporter, std::to_string(first["t"].AsInt64()));
    EXPECT_EQ(ids(second), std::vector<std::int64_t>{other.id}) << "only the bans since the last answer";
    EXPECT_GT(second["t"].AsInt64(), first["t"].AsInt64());

    EXPECT_EQ(SendAs(reporter, 1601, {}).body, "error");
    EXPECT_EQ(SendAs(reporter, 1601, {{"t", "soon"}}).body, "error");
}

}  // namespace
}  // namespace services
