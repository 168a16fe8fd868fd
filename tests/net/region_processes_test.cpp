// Two regions of one velk-server on loopback, each a realtime server on its own UDP port. A player under velk-drive
// finds both in the play menu's region choice with their pings, is in the better one, goes over to the other with a
// click and plays a teams battle there to its end (tests/net/region_role.lua); coming back, he is taken straight to
// the region he chose. Another test first sends the other region hostile bytes, and the backend matchmaking requests
// for regions that it does not list, from a client of its own that speaks the wire byte by byte
// (tests/services/realtime/wire_peer.h); the player then goes there and plays as before.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "game/net/matchmaking/room_key.h"
#include "services/backend/accounts.h"
#include "services/backend/database.h"
#include "services/backend/settings.h"
#include "tests/services/realtime/wire_peer.h"
#include "tests/services/service_login.h"
#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 300;

class RegionProcessesTest : public ServerProcessesTest {
protected:
    RegionProcessesTest() {
        other = FreePort();
        while (other == port) other = FreePort();
        serverArguments = {"--region", "eu", "--region", "us=" + std::to_string(other)};
    }
    void SetUp() override {
        std::filesystem::create_directories(shots);
        ServerProcessesTest::SetUp();
    }
    /// The player through the flow, to its end.
    void Play(const char* flow) {
        std::unique_ptr<BackgroundProgram> player =
            Drive(TestScript("net/region_role.lua"), {flow, marks.path().string(), shots.string()}, folder);
        EXPECT_EQ(player->Wait(kRoleSeconds), 0) << player->Output();
    }

    /// Both regions went to the realtime server of the first, and the second is the other's.
    void ExpectTheSwitch() {
        ASSERT_TRUE(marks.Has("done"));
        std::string first = marks.Read("first"), second = marks.Read("second");
        EXPECT_TRUE((first == "eu" && second == "us") || (first == "us" && second == "eu")) << first << " " << second;
    }

    int other = 0;  // the second region's UDP port
    engine::TemporaryFolder folder;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-region-shots";
};

TEST_F(RegionProcessesTest, TheChoiceShowsBothRegionsAndAClickTakesThePlayerToTheOtherForHisBattle) {
    Play("choose");
    ExpectTheSwitch();
    Play("again");
    EXPECT_EQ(marks.Read("again"), marks.Read("second"));
}

TEST_F(RegionProcessesTest, HostileBytesAtTheOtherRegionAndMatchesInUnlistedRegionsLeaveThePlayersSwitchAsItWas) {
    using services::realtime::testing::WirePeer;
    std::int64_t account = 0;
    std::string token;
    {
        std::unique_ptr<services::Database> database = services::Database::Open(data.path() / "backend.sqlite");
        ASSERT_TRUE(database);
        account = services::CreateAccount(*database, "hostile", "secret", "Hostile", services::NewPlayer{}, 0);
        token = services::IssueToken(*database, account);
    }
    // Noise before any login, and a frame cut short: the region reads none of it as a request.
    WirePeer noise;
    ASSERT_TRUE(noise.Connect(other));
    engine::Random random(7);
    std::vector<std::uint8_t> junk(2048);
    for (std::uint8_t& byte : junk) byte = static_cast<std::uint8_t>(random.Range(0, 256));
    noise.SendRaw(junk);
    std::vector<std::uint8_t> cut = WirePeer::Encode(2, engine::Table{{"match", engine::Table{{"name", "x"}}}});
    cut.resize(cut.size() / 2);
    noise.SendRaw(cut);
    noise.PumpUntil([] { return false; }, 1);
    EXPECT_EQ(noise.userId, 0);
    // A token of another kind logs in at neither region; the true one logs in at both, each on its own.
    for (int at : {port, other})
        EXPECT_EQ(services::RealtimeLoginAt("127.0.0.1", at, services::LoginText(account, "forged")), "loginError");
    WirePeer here, there;
    EXPECT_TRUE(here.Connect(port) && here.LogIn(account, token));
    EXPECT_TRUE(there.Connect(other) && there.LogIn(account, token));
    // Matchmaking answers only for the regions that this server lists: asia (2), no number, one past every code.
    services::BackendLogin login{account, token};
    std::string key = RoomKey::Encode("Hostile", 4, SubGameType::Auto, 0);
    for (const char* region : {"2", "x", "99999999999", "-1", ""}) {
        std::optional<services::BackendAnswer> answer =
            services::SendAt("127.0.0.1", port, kSigningKey, login, 1401, {{"key", key}, {"gt", "4"}, {"srv", region}});
        ASSERT_TRUE(answer) << region;
        EXPECT_EQ(answer->body, "error") << region;
    }

    Play("choose");
    ExpectTheSwitch();
}

}  // namespace
}  // namespace velk
