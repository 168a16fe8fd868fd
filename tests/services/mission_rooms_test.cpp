// The missions of the game's own settings on both services as velk-server runs them, on a virtual clock: a second
// client sends what a cheat sends, over HTTP to the backend and over UDP to the realtime server, beside a player who
// plays his mission in a room of the realtime server.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "services/backend/database.h"
#include "services/service_host.h"
#include "tests/services/realtime/wire_peer.h"
#include "tests/services/service_login.h"

namespace services {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";
constexpr int kPlayed = 200;               // seconds: longer than any mission takes at the least
constexpr std::string_view kOnline = "5";  // the first mission played online, which opens for 1000 silver
constexpr std::uint8_t kLeave = 4, kUserLeft = 69;

class MissionRoomsTest : public testing::Test {
protected:
    struct Player {
        BackendLogin login;
        realtime::testing::WirePeer peer;
    };

    MissionRoomsTest() {
        engine::Clock::MakeVirtual(1.8e9);
        ServiceOptions options = EmbeddedServiceOptions(folder.path() / "services");
        options.signingKey = std::string(kKey);
        host = ServiceHost::Start(options);
    }
    ~MissionRoomsTest() override {
        if (host) host->Stop();
    }

    /// Signed in to both services, with the first online mission opened for the new player's silver.
    std::unique_ptr<Player> SignIn(std::string_view uid) {
        auto player = std::make_unique<Player>();
        player->login = SignInAt("127.0.0.1", host->port(), kKey, uid);
        EXPECT_FALSE(player->login.token.empty()) << uid;
        EXPECT_TRUE(player->peer.Connect(host->port()));
        EXPECT_TRUE(player->peer.LogInWith(LoginText(player->login.id, player->login.token))) << uid;
        EXPECT_EQ(Send(*player, 36, {{"itemCode", "m" + std::string(kOnline)}, {"needLevel", "1000"}}), R"({"Um5":1})");
        return player;
    }

    std::string Send(const Player& player, int code, wire::RequestFields fields) {
        std::optional<BackendAnswer> answer = SendAt("127.0.0.1", host->port(), kKey, player.login, code, fields);
        return answer ? answer->body : "no answer";
    }
    std::string Begin(const Player& player, const std::string& room) {
        return Send(player, 14, {{"room", room}, {"gt", "5"}});
    }
    engine::Value End(const Player& player, std::string_view mission) {
        std::string body = Send(player, 667, {{"mission", std::string(mission)}, {"score", "100000"}});
        return engine::ParseJson(body).value_or(engine::Value(body));
    }
    static void Leave(Player& player, int room) {
        player.peer.Send(kLeave, engine::Table{{"room", room}});
        EXPECT_TRUE(player.peer.PumpUntil([&] { return player.peer.Count(kUserLeft) > 0; }));
    }

    /// Silver and gold as the backend keeps them.
    std::pair<std::int64_t, std::int64_t> Balances(const Player& player) {
        std::unique_ptr<Database> database = Database::Open(folder.path() / "services" / "backend.sqlite");
        Statement row = database->Prepare("SELECT silver, gold FROM profiles WHERE account_id = ?");
        row.Bind(1, player.login.id);
        if (!row.Step()) return {-1, -1};
        return {row.Int(0), row.Int(1)};
    }

    engine::Clock::Keeper clock;  // ends last, after the services
    engine::TemporaryFolder folder;
    std::unique_ptr<ServiceHost> host;
};

TEST_F(MissionRoomsTest, AMissionPaysOnlyForARoomOfTheRealtimeServiceThatHoldsThePlayerOnceItCouldBePlayed) {
    ASSERT_TRUE(host);
    std::unique_ptr<Player> honest = SignIn("mob@honest");
    std::unique_ptr<Player> cheat = SignIn("mob@cheat");
    std::pair<std::int64_t, std::int64_t> start = Balances(*cheat);
    EXPECT_EQ(start, Balances(*honest));

    // The player plays the online mission in a room of the realtime server.
    ASSERT_TRUE(honest->peer.JoinOrCreate("FDAA01"));
    ASSERT_EQ(Begin(*honest, "FDAA01"), "1");

    // The cheat's battles of that mission, each played for long enough, in rooms that do not hold him.
    EXPECT_EQ(Begin(*cheat, "FDAA99"), "1");
    engine::Clock::Advance(kPlayed);
    EXPECT_FALSE(End(*cheat, kOnline).Has("money")) << "a room that the realtime server does not know paid";
    EXPECT_EQ(Begin(*cheat, "FDAA01"), "1");
    engine::Clock::Advance(kPlayed);
    EXPECT_FALSE(End(*cheat, kOnline).Has("money")) << "the player's room paid someone who is not in it";
    std::optional<int> left = cheat->peer.JoinOrCreate("FDAA02");
    ASSERT_TRUE(left);
    EXPECT_EQ(Begin(*cheat, "FDAA02"), "1");
    Leave(*cheat, *left);
    engine::Clock::Advance(kPlayed);
    EXPECT_FALSE(End(*cheat, kOnline).Has("money")) << "a room that the player has left paid";

    // Every mission begun and ended at once, the online one in a room that holds him, over and over.
    ASSERT_TRUE(cheat->peer.JoinOrCreate("FDAA03"));
    for (int round = 0; round < 3; ++round) {
        for (std::string_view mission : {"2", "3", "4", "5", "6", "7", "8", "9"}) {
            EXPECT_EQ(Begin(*cheat, "FDAA03"), "1");
            engine::Value answer = End(*cheat, mission);
            EXPECT_FALSE(answer.Has("money")) << mission;
            EXPECT_EQ(answer["score"].AsInt(), 0) << mission;
        }
    }
    EXPECT_EQ(Balances(*cheat), start);

    // A name of 900 KB for the room of a battle is refused; nothing stored holds more than 256 bytes of one.
    EXPECT_EQ(Begin(*cheat, std::string(900 * 1024, 'F')), "error");
    EXPECT_EQ(Begin(*cheat, std::string(257, 'F')), "error");
    EXPECT_EQ(Begin(*cheat, std::string(256, 'F')), "1");
    {
        std::unique_ptr<Database> database = Database::Open(folder.path() / "services" / "backend.sqlite");
        Statement longest = database->Prepare("SELECT MAX(LENGTH(room)) FROM battles");
        ASSERT_TRUE(longest.Step());
        EXPECT_EQ(longest.Int(0), 256);
    }

    // The player's own battle pays its first win, once, and what the cheat did took nothing from him.
    engine::Value won = End(*honest, kOnline);
    EXPECT_EQ(won["money"].AsInt(), 600);
    EXPECT_TRUE(won["firsttime"].AsBool(false));
    EXPECT_EQ(won["stars"].AsInt(), 3);
    EXPECT_EQ(End(*honest, kOnline), won);
    EXPECT_EQ(Balances(*honest), std::make_pair(start.first + 600, start.second + 2));
    EXPECT_EQ(Balances(*cheat), start);
}

}  // namespace
}  // namespace services
