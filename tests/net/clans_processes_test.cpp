// A clan between real processes, each the whole game under velk-drive on one velk-server (tests/net/clans_role.lua):
// one player founds it for its price, a second asks to join and is accepted, then made an officer, and the two talk
// in the clan chat; a third, below the join level, is offered no way in. Meanwhile a client of its own, with a clan
// of its own, sends the backend every clan action on the first clan, and each is refused with the balances kept.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/text.h"
#include "services/backend/database.h"
#include "tests/services/service_login.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 600;
constexpr int kFunds = 6000;
constexpr int kJoinLevelIndex = 4;  // level 5
constexpr int kRating = 150;        // the second rank, which a clan's entry rank asks at the least

class ClansProcessesTest : public ServerProcessesTest {
protected:
    /// The roles' outputs, and what the backend said of clans.
    std::string Outputs() const {
        std::string clans;
        if (server)
            for (const std::string& line : engine::Split(server->Output(), '\n'))
                if (line.find("clan") != std::string::npos || line.find("839") != std::string::npos)
                    clans += line + "\n";
        return "a:\n" + a->Output() + "\nb:\n" + b->Output() + "\nc:\n" + c->Output() + "\nserver:\n" + clans;
    }

    /// A role's script stopped on a failed step.
    bool Failed() const {
        for (const auto* role : {&a, &b, &c})
            if (*role && (*role)->Output().find("stack traceback") != std::string::npos) return true;
        return false;
    }

    std::string Send(int code, services::wire::RequestFields fields) const {
        std::optional<services::BackendAnswer> answer =
            services::SendAt("127.0.0.1", port, kSigningKey, attacker, code, std::move(fields));
        return answer ? answer->body : "<none>";
    }

    engine::TemporaryFolder first, second, third;
    std::unique_ptr<BackgroundProgram> a, b, c;
    services::BackendLogin attacker;
};

TEST_F(ClansProcessesTest, AClanIsFoundedJoinedByRequestRuledByRolesAndTalkedInWhileOthersActionsAreRefused) {
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-clans-shots";
    std::filesystem::create_directories(shots);
    std::string script = TestScript("net/clans_role.lua");
    a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    c = Drive(script, {"c", marks.path().string(), shots.string()}, third);
    ASSERT_TRUE(
        Until([&] { return (marks.Has("a.nick") && marks.Has("b.nick") && marks.Has("c.nick")) || Failed(); }, 300) &&
        !Failed())
        << Outputs();

    attacker = services::SignInAt("127.0.0.1", port, kSigningKey, "mob@attacker");
    ASSERT_FALSE(attacker.token.empty());
    {
        std::unique_ptr<services::Database> database = OpenBackend();
        ASSERT_TRUE(database);
        for (const std::string& nick : {marks.Read("a.nick"), marks.Read("b.nick")}) {
            database->Prepare("UPDATE profiles SET silver = ?, level_index = ? WHERE name = ?")
                .Bind(1, kFunds)
                .Bind(2, kJoinLevelIndex)
                .Bind(3, nick)
                .Run();
        }
        database->Prepare("UPDATE profiles SET rating = ?").Bind(1, kRating).Run();
        database->Prepare("UPDATE profiles SET silver = ?, level_index = ? WHERE account_id = ?")
            .Bind(1, kFunds)
            .Bind(2, kJoinLevelIndex)
            .Bind(3, attacker.id)
            .Run();
    }
    marks.Set("funded");

    // The attacker's own clan, then every action on the other one.
    ASSERT_NE(Send(831, {{"name", "Raiders"}, {"sname", "RAID"}, {"home", ""}, {"type", "1"}, {"minrank", "1"}})
                  .find("\"cid\""),
              std::string::npos);
    ASSERT_TRUE(Until([&] { return marks.Has("b.member") || Failed(); }, 400) && !Failed()) << Outputs();
    std::string clan = std::to_string(BackendNumber("SELECT id FROM clans WHERE sname = 'OWL'"));
    std::string owner = std::to_string(BackendNumber("SELECT owner FROM clans WHERE sname = 'OWL'"));
    std::int64_t ownerSilver = BackendNumber("SELECT silver FROM profiles WHERE account_id = " + owner);
    EXPECT_EQ(ownerSilver, kFunds - 5000) << "the clan's price";
    std::string member = std::to_string(
        BackendNumber("SELECT account_id FROM clan_members WHERE clan_id = " + clan + " AND account_id <> " + owner));
    for (auto [code, fields] : std::initializer_list<std::pair<int, services::wire::RequestFields>>{
             {833, {{"clan", clan}, {"other", member}, {"t", "2"}}},
             {833, {{"clan", clan}, {"other", owner}, {"t", "2"}}},
             {834, {{"clan", clan}, {"name", "Taken"}, {"sname", "TKN"}, {"type", "1"}, {"minrank", "1"}}},
             {8341, {{"cid", clan}}},
             {8351, {{"cid", clan}, {"other", member}, {"role", "3"}}},
             {837, {{"clan", clan}}},
             {839, {{"cid", clan}, {"text", "forged"}}},
             {836, {{"cid", clan}}},
         }) {
        EXPECT_EQ(Send(code, fields), "0") << code;
    }
    EXPECT_EQ(Send(838, {{"cid", clan}, {"mid", "0"}}), R"({"data":[]})");
    EXPECT_EQ(Send(8332, {{"clan", clan}, {"mid", "0"}}), "[]");
    EXPECT_EQ(BackendNumber("SELECT silver FROM profiles WHERE account_id = " + std::to_string(attacker.id)),
              kFunds - 5000);
    EXPECT_EQ(BackendNumber("SELECT silver FROM profiles WHERE account_id = " + owner), ownerSilver);
    EXPECT_EQ(BackendNumber("SELECT COUNT(*) FROM clan_members WHERE clan_id = " + clan), 2);
    EXPECT_EQ(BackendNumber("SELECT level FROM clans WHERE id = " + clan), 0);

    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << Outputs();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << Outputs();
    EXPECT_EQ(c->Wait(kRoleSeconds), 0) << Outputs();
    EXPECT_TRUE(marks.Has("a.end") && marks.Has("b.end") && marks.Has("c.end")) << Outputs();
    EXPECT_EQ(BackendNumber("SELECT role FROM clan_members WHERE account_id = " + member), 2) << "an officer";
    EXPECT_EQ(BackendNumber("SELECT COUNT(*) FROM clan_chat WHERE clan_id = " + clan), 2);
}

}  // namespace
}  // namespace velk
