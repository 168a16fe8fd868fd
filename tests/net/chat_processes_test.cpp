// The menu's private chat between real processes: two friends, each the whole game under velk-drive, write to each
// other on one velk-server through the chat window (tests/net/chat_role.lua), and a third client that speaks the wire
// byte by byte (tests/services/realtime/wire_peer.h) attacks one of them with private messages that forge their
// sender, pass the bounds, break the form and flood. Each is refused or bounded, and the friends write on.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "services/backend/accounts.h"
#include "services/backend/database.h"
#include "services/backend/settings.h"
#include "tests/services/realtime/wire_peer.h"
#include "tests/services/service_login.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;

constexpr double kRoleSeconds = 300;
constexpr std::uint8_t kExtension = 7;
constexpr int kFlood = 100;

class ChatProcessesTest : public ServerProcessesTest {
protected:
    std::int64_t IdOf(const std::string& name) {
        std::unique_ptr<services::Database> database = services::Database::Open(data.path() / "backend.sqlite");
        services::Statement query = database->Prepare("SELECT account_id FROM profiles WHERE name = ?");
        query.Bind(1, name);
        return query.Step() ? query.Int(0) : 0;
    }
    /// A private message to the player of that id through the zone, with whatever the sender likes in it.
    void Whisper(std::int64_t to, Value text, Value data) {
        Table parameters{{"l", std::to_string(to)}, {"m", std::move(text)}, {"d", std::move(data)}};
        cheat.Send(kExtension, Table{{"cmd", "priv"}, {"params", std::move(parameters)}});
    }

    engine::TemporaryFolder first, second;
    services::realtime::testing::WirePeer cheat;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-chat-shots";
};

TEST_F(ChatProcessesTest, TwoFriendsWritePrivatelyAndAnAttackersMessagesAreRefusedOrBounded) {
    std::filesystem::create_directories(shots);
    std::int64_t cheatId = 0;
    std::string token;
    {
        std::unique_ptr<services::Database> database = services::Database::Open(data.path() / "backend.sqlite");
        ASSERT_TRUE(database);
        cheatId = services::CreateAccount(*database, "cheat", "secret", "cheat", services::NewPlayer{}, 0);
        token = services::IssueToken(*database, cheatId);
    }
    std::string script = TestScript("net/chat_role.lua");
    auto a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    auto b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    auto outputs = [&] { return "a:\n" + a->Output() + "\nb:\n" + b->Output(); };
    ASSERT_TRUE(Until([&] { return marks.Has("a.name") && marks.Has("b.name"); }, 120)) << outputs();
    std::string aName = marks.Read("a.name"), bName = marks.Read("b.name");
    std::int64_t aId = IdOf(aName), bId = IdOf(bName);
    ASSERT_TRUE(aId != 0 && bId != 0) << aName << ", " << bName;
    marks.Set("a.cheat", std::to_string(cheatId) + " cheat");
    marks.Set("a.friend", std::to_string(bId) + " " + bName);
    marks.Set("b.friend", std::to_string(aId) + " " + aName);
    // The cheat accepts the request of "a" as any player would, through the backend.
    ASSERT_TRUE(Until([&] { return marks.Has("a.asked"); }, 120)) << outputs();
    services::BackendLogin cheatLogin{cheatId, token};
    // The request may still be on its way to the backend: the acceptance counts once it finds one.
    EXPECT_TRUE(Until(
        [&] {
            std::optional<services::BackendAnswer> accepted = services::SendAt(
                "127.0.0.1", port, kSigningKey, cheatLogin, 907, {{"oid", std::to_string(aId)}, {"type", "1"}});
            return accepted && accepted->body == "1";
        },
        30))
        << outputs();
    marks.Set("cheat.accepted");
    auto failed = [&] {
        return a->Output().find("traceback") != std::string::npos || b->Output().find("traceback") != std::string::npos;
    };
    ASSERT_TRUE(Until([&] { return (marks.Has("a.talked") && marks.Has("b.talked")) || failed(); }, 200) && !failed())
        << outputs();

    ASSERT_TRUE(cheat.Connect(port) && cheat.LogIn(cheatId, token));
    auto line = [](Value name, Value text) { return Value(Table{{"s0", Array{std::move(name), std::move(text)}}}); };
    // It claims to be the friend, in the message's name and in every field that could name a sender.
    Table forged{{"s0", Array{Value(bName), Value("forged line")}}, {"user", 1}, {"name", std::to_string(bId)}};
    Whisper(aId, bName, Value(forged));
    Whisper(aId, std::string(5000, 'x'), line("cheat", std::string(5000, 'x')));
    Whisper(aId, "x", Value(Table{{"s0", Array{}}}));
    Whisper(aId, "x", Value(Table{{"s0", Array{Value("only a name")}}}));
    Whisper(aId, "x", Value(Table{{"s0", Array{17, 18}}}));
    Whisper(aId, "x", Value(Table{{"s0", "not an array"}}));
    Whisper(aId, "x", Value(17));
    Whisper(aId, "x", Value(Table{{"s0", Array{Value("cheat"), Value("x"), 5, 6}}}));
    Whisper(aId, "x", Value(Table{{"s0", Array{Value("cheat"), 12, Value("inviteSq"), 99}}}));
    Whisper(aId, "x", line("[ff0000]Red[-]", "[00ff00]green[-] text"));
    for (int i = 0; i < kFlood; ++i) Whisper(aId, "x", line("cheat", "flood " + std::to_string(i)));
    cheat.PumpUntil([] { return false; }, 1);
    marks.Set("cheat.sent");

    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_TRUE(marks.Has("a.done") && marks.Has("b.done")) << outputs();
}

}  // namespace
}  // namespace velk
