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
    EXPECT_EQ(
        Send(1314, {{"oid", std::to_string(target.id)}, {"id", std::to_string(reporter.id)}, {"token", "bad"}}).body,
        "error");
    EXPECT_EQ(Stored(), 0);
}

}  // namespace
}  // namespace services
