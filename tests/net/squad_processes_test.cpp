// A squad between real processes: three players, each the whole game under velk-drive, on one velk-server. The first
// makes a squad from the home tab, the other two join it by its code (tests/net/squad_role.lua). Then clients of the
// test's own, which speak the wire byte by byte (tests/services/realtime/wire_peer.h), try it: one comes in as a
// member who is not the master and sends the master's commands, another fills the squad, and a third finds it full
// and hears nothing of it. None of it moves an honest player. At last the master picks the teams mode, all three
// are ready, and they land in one battle on one team.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

constexpr double kRoleSeconds = 480;
constexpr std::uint8_t kJoinOrCreate = 2, kLeave = 4, kPublicMessage = 8, kExtension = 7;
constexpr std::uint8_t kRoomJoined = 66, kJoinError = 67, kPublicMessageIn = 73;

/// A player of the test's own: an account made in the server's database as a sign-in makes it, logged in to the
/// realtime server with its token.
class Intruder {
public:
    bool LogIn(const std::filesystem::path& database, int port, const std::string& uid) {
        std::int64_t account = 0;
        std::string token;
        {
            std::unique_ptr<services::Database> opened = services::Database::Open(database);
            if (!opened) return false;
            account = services::CreateAccount(*opened, uid, "secret", uid, services::NewPlayer{}, 0);
            token = services::IssueToken(*opened, account);
        }
        return peer.Connect(port) && peer.LogIn(account, token);
    }
    /// Joins the squad's channel as the game's chat does; the room's members on success.
    std::optional<Array> JoinSquad(const std::string& channel) {
        std::size_t seen = peer.frames.size();
        peer.Send(kJoinOrCreate,
                  Table{{"match", Table{{"game", false}, {"name", channel}}},
                        {"groups", Array{"chats"}},
                        {"settings", Table{{"name", channel}, {"group", "chats"}, {"game", false}, {"max", 32}}}});
        const services::realtime::testing::WireFrame* answer = nullptr;
        peer.PumpUntil([&] {
            for (std::size_t i = seen; i < peer.frames.size(); ++i)
                if (peer.frames[i].code == kRoomJoined || peer.frames[i].code == kJoinError) answer = &peer.frames[i];
            return answer != nullptr;
        });
        if (!answer || answer->code != kRoomJoined) return std::nullopt;
        room = answer->parameters["room"]["id"].AsInt();
        return answer->parameters["room"]["users"].AsArray();
    }
    /// A squad command on the channel: [name, command, command, value], as the game sends one.
    void Command(const std::string& command, const std::string& value) {
        Array line{Value("Intruder"), Value(command), Value(command), Value(value)};
        peer.Send(kPublicMessage, Table{{"room", room}, {"text", "Intruder"}, {"params", Table{{"s0", line}}}});
    }
    /// A private command to a player, by his player id.
    void Private(const std::string& playerId, const std::string& ns, const std::string& data) {
        Array message{Value("Intruder"), Value(ns), Value(ns), Value(data)};
        peer.Send(kExtension,
                  Table{{"cmd", "priv"},
                        {"params", Table{{"l", playerId}, {"m", "Intruder"}, {"d", Table{{"s0", message}}}}}});
    }
    void Leave() { peer.Send(kLeave, Table{{"room", room}}); }
    void Settle() {
        peer.PumpUntil([] { return false; }, 1);
    }

    WirePeer peer;
    int room = 0;
};

class SquadProcessesTest : public ServerProcessesTest {
protected:
    std::string Outputs() const { return "a:\n" + a->Output() + "\nb:\n" + b->Output() + "\nc:\n" + c->Output(); }

    engine::TemporaryFolder first, second, third;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-squad-shots";
    std::unique_ptr<BackgroundProgram> a, b, c;
};

TEST_F(SquadProcessesTest, ThreePlayersFormASquadThatStrangersCannotMoveAndPlayOnOneTeam) {
    std::filesystem::create_directories(shots);
    std::string script = TestScript("net/squad_role.lua");
    a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    c = Drive(script, {"c", marks.path().string(), shots.string()}, third);
    ASSERT_TRUE(Until([&] { return marks.Has("a.shot") && marks.Has("b.shot") && marks.Has("c.shot"); }, 300))
        << Outputs();
    std::string channel = "sq" + marks.Read("code");
    std::filesystem::path database = data.path() / "backend.sqlite";

    // A member who is not the master sends every command that only the master's counts from, to everyone, and the
    // master's private ones to each; then a second fills the squad to five.
    Intruder member, filler, outsider;
    ASSERT_TRUE(member.LogIn(database, port, "mob@member"));
    std::optional<Array> members = member.JoinSquad(channel);
    ASSERT_TRUE(members) << "the squad's channel did not take a fourth";
    ASSERT_EQ(members->size(), 4u);
    std::vector<std::string> ids;
    for (const Value& user : *members) ids.push_back(user["name"].AsText());
    for (const std::string& id : ids) {
        member.Command("kick", id);
        member.Private(id, "kick", "kick");
        member.Private(id, "play mode", "99");
    }
    member.Command("play", "AEEAAbogus");
    member.Command("setRoomKey", "EEAAbogus");
    member.Command("fakePlay", "4");
    member.Command("break", "0");
    member.Command("mode", "99");
    member.Command("dress", "A");
    member.Command("play", "");
    member.Settle();
    ASSERT_TRUE(filler.LogIn(database, port, "mob@filler"));
    ASSERT_TRUE(filler.JoinSquad(channel));
    // Full: a sixth cannot come in, nor speak in the channel or hear it.
    ASSERT_TRUE(outsider.LogIn(database, port, "mob@outsider"));
    EXPECT_FALSE(outsider.JoinSquad(channel));
    outsider.room = member.room;
    outsider.Command("kick", ids[0]);
    marks.Set("squad.full");
    ASSERT_TRUE(Until([&] { return marks.Has("a.full") && marks.Has("b.full") && marks.Has("c.full"); }, 60))
        << Outputs();
    member.Command("ready", "1");
    member.Settle();
    outsider.Settle();
    EXPECT_EQ(outsider.peer.Count(kPublicMessageIn), 0);
    member.Leave();
    filler.Leave();
    member.Settle();
    filler.Settle();
    marks.Set("attack.done");

    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_EQ(c->Wait(kRoleSeconds), 0) << c->Output();
    // Each saw the intruders' rows while they were in, and only his two mates after.
    for (const char* role : {"a", "b", "c"}) {
        EXPECT_EQ(marks.Read(std::string(role) + ".full"), "4") << role;
        EXPECT_EQ(marks.Read(std::string(role) + ".after"), "2") << role;
    }
    // One battle, one team: each sees his two mates on his own team.
    for (const char* role : {"a", "b", "c"}) {
        std::string teams = marks.Read(std::string(role) + ".team");
        ASSERT_EQ(teams.size(), 5u) << role << ": " << teams;
        EXPECT_EQ(teams[0], teams[2]) << role << ": " << teams;
        EXPECT_EQ(teams[0], teams[4]) << role << ": " << teams;
    }
    EXPECT_EQ(marks.Read("a.team")[0], marks.Read("b.team")[0]);
    EXPECT_EQ(marks.Read("a.team")[0], marks.Read("c.team")[0]);
}

}  // namespace
}  // namespace velk
