// Two players become friends between real processes, each the whole game under velk-drive on one velk-server
// (tests/net/friends_role.lua): one asks the other from the score table's player popup, the other accepts on his
// friends tab, and each then sees the other online, and in his room. Before that a third program of its own, logged
// in to the realtime server with an account of its own, sends each a friend request and an acceptance that name the
// other player in their data; neither shows a request or a friend for them, since only the backend's list counts.
#include <filesystem>
#include <memory>
#include <string>

#include "services/backend/accounts.h"
#include "services/backend/database.h"
#include "services/backend/settings.h"
#include "tests/services/realtime/wire_peer.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;

constexpr double kRoleSeconds = 600;

class FriendsProcessesTest : public ServerProcessesTest {
protected:
    std::string Outputs() const { return "a:\n" + a->Output() + "\nb:\n" + b->Output(); }

    /// A private system message as the chat sends one: the nickname, the text, the namespace and the data.
    void Forge(const std::string& to, const std::string& ns, const std::string& text, const std::string& data) {
        Array message{Value("Forger"), Value(text), Value(ns), Value(data)};
        forger.Send(7, Table{{"cmd", "priv"},
                             {"params", Table{{"l", to}, {"m", "Forger"}, {"d", Table{{"s0", Value(message)}}}}}});
    }

    engine::TemporaryFolder first, second;
    std::unique_ptr<BackgroundProgram> a, b;
    services::realtime::testing::WirePeer forger;
};

TEST_F(FriendsProcessesTest, AFriendAskedInBattleIsAcceptedAndSeenOnlineAndInHisRoomWhileForgeriesChangeNothing) {
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-friends-shots";
    std::filesystem::create_directories(shots);
    std::string script = TestScript("net/friends_role.lua");
    a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    ASSERT_TRUE(Until([&] { return marks.Has("a.ready") && marks.Has("b.ready"); }, 300)) << Outputs();

    std::int64_t account = 0;
    std::string token;
    {
        std::unique_ptr<services::Database> database = services::Database::Open(data.path() / "backend.sqlite");
        ASSERT_TRUE(database);
        account = services::CreateAccount(*database, "forger", "secret", "Forger", services::NewPlayer{}, 0);
        token = services::IssueToken(*database, account);
    }
    ASSERT_TRUE(forger.Connect(port) && forger.LogIn(account, token)) << Outputs();
    std::string idA = marks.Read("a.id"), idB = marks.Read("b.id");
    for (const auto& [to, named] : {std::pair{idB, idA}, std::pair{idA, idB}}) {
        Forge(to, "inviteFriend", "0", named);
        Forge(to, "acceptFriend", "acceptFriend", named);
    }
    forger.PumpUntil([] { return false; }, 1);
    marks.Set("forged");

    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(marks.Has("a.end") && marks.Has("b.end")) << Outputs();
}

}  // namespace
}  // namespace velk
