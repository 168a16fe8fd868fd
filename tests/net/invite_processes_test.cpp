// An invitation into a private room between real processes: two friends, each the whole game under velk-drive, on
// one velk-server (tests/net/invite_role.lua). The first waits in the lobby of his room, which has a password; a
// client of the test's own, which speaks the wire byte by byte (tests/services/realtime/wire_peer.h), comes in with
// the password as a member who is not the master and writes the room's invitation list to name the second, then
// makes a room of its own whose list names him among more players than it holds. Neither offers the second player
// anything. Then the master invites him from the lobby's dialog, and he comes in without the password.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/net/matchmaking/room_key.h"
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
using services::realtime::testing::WirePeer;

constexpr double kRoleSeconds = 600;
constexpr std::uint8_t kLeave = 4, kSetRoomVariables = 5, kExtension = 7, kRoomVariables = 70;
constexpr int kMorePlayersThanARoomHolds = 40;

class InviteProcessesTest : public ServerProcessesTest {
protected:
    std::string Outputs() const { return "a:\n" + a->Output() + "\nb:\n" + b->Output(); }
    /// The listed room whose visible name is that one.
    std::optional<std::string> Listed(const std::string& shown) const {
        const services::realtime::testing::WireFrame* list = intruder.LastResponse("rlr");
        if (!list) return std::nullopt;
        for (const Value& room : list->parameters["params"]["a"].AsArray()) {
            const std::string& name = room["name"].AsText();
            if (name.size() > RoomKey::NAME_OFFSET && name.substr(RoomKey::NAME_OFFSET) == shown) return name;
        }
        return std::nullopt;
    }
    void Settle() {
        intruder.PumpUntil([] { return false; }, 1);
    }

    engine::TemporaryFolder first, second;
    std::unique_ptr<BackgroundProgram> a, b;
    WirePeer intruder;
};

TEST_F(InviteProcessesTest, OnlyTheMastersInvitationOffersAFriendThePrivateRoomAndLetsHimInWithoutItsPassword) {
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-invite-shots";
    std::filesystem::create_directories(shots);
    std::string script = TestScript("net/invite_role.lua");
    a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    ASSERT_TRUE(Until([&] { return marks.Has("a.lobby") && marks.Has("b.listening"); }, 400)) << Outputs();
    int bId = std::stoi(marks.Read("b.friend"));

    std::int64_t account = 0;
    std::string token;
    {
        std::unique_ptr<services::Database> database = services::Database::Open(data.path() / "backend.sqlite");
        ASSERT_TRUE(database);
        account = services::CreateAccount(*database, "intruder", "secret", "Intruder", services::NewPlayer{}, 0);
        token = services::IssueToken(*database, account);
    }
    ASSERT_TRUE(intruder.Connect(port) && intruder.LogIn(account, token)) << Outputs();
    std::optional<std::string> room;
    intruder.PumpUntil([&] { return (room = Listed(marks.Read("a.lobby"))).has_value(); }, 10);
    ASSERT_TRUE(room) << Outputs();
    // He was told the password, as a friend of the master may be; what he may not do is invite.
    std::optional<int> joined = intruder.Join(*room, RoomKey::PasswordDigest(*room, "hunter2"));
    ASSERT_TRUE(joined) << intruder.lastError;
    intruder.Send(kSetRoomVariables, Table{{"room", *joined}, {"vars", Table{{"pw", Array{bId, true}}}}});
    intruder.Send(kExtension, Table{{"cmd", "cas"},
                                    {"room", *joined},
                                    {"params", Table{{"p", Table{{"pw", Array{bId, true}}}}, {"e", Table{}}}}});
    Settle();
    for (const services::realtime::testing::WireFrame& frame : intruder.frames)
        if (frame.code == kRoomVariables)
            EXPECT_EQ(std::ranges::count(frame.parameters["changed"].AsArray(), Value("pw")), 0)
                << frame.parameters.ToString();
    intruder.Send(kLeave, Table{{"room", *joined}});
    // A room of his own whose list names the friend among more players than it holds is never made.
    Array crowd(kMorePlayersThanARoomHolds, Value(bId));
    crowd.push_back(Value());
    std::string own = RoomKey::Encode("Intruder", 4, SubGameType::Closed, 0);
    EXPECT_FALSE(intruder.JoinOrCreate(own, Table{{"pw", crowd}}));
    Settle();
    marks.Set("attack.sent");

    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(marks.Has("a.done") && marks.Has("b.done")) << Outputs();
}

}  // namespace
}  // namespace velk
