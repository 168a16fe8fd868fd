// A clan's war page between real processes (tests/net/clanwar_role.lua): the owner founds his clan, and a war that
// the test records against a clan of its own shows on his page, with the window open and closed. Meanwhile a
// client of the test's own, a member of the other clan but in no battle room, registers and reports wars that are
// not his, and each is refused with both ratings kept.
#include <filesystem>
#include <memory>
#include <string>

#include "services/backend/database.h"
#include "tests/services/service_login.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 300;
constexpr int kFunds = 6000;
constexpr int kJoinLevelIndex = 4;  // level 5

class ClanWarProcessesTest : public ServerProcessesTest {
protected:
    bool Failed() const { return a && a->Output().find("stack traceback") != std::string::npos; }

    std::string Send(int code, services::wire::RequestFields fields) const {
        std::optional<services::BackendAnswer> answer =
            services::SendAt("127.0.0.1", port, kSigningKey, attacker, code, std::move(fields));
        return answer ? answer->body : "<none>";
    }

    engine::TemporaryFolder first;
    std::unique_ptr<BackgroundProgram> a;
    services::BackendLogin attacker;
};

TEST_F(ClanWarProcessesTest, TheWarPageShowsTheWindowAndTheHistoryWhileWarsNotFoughtAreRefused) {
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-clanwar-shots";
    std::filesystem::create_directories(shots);
    a = Drive(TestScript("net/clanwar_role.lua"), {marks.path().string(), shots.string()}, first);
    ASSERT_TRUE(Until([&] { return marks.Has("a.nick") || Failed(); }, 200) && !Failed()) << a->Output();

    attacker = services::SignInAt("127.0.0.1", port, kSigningKey, "mob@raider");
    ASSERT_FALSE(attacker.token.empty());
    {
        std::unique_ptr<services::Database> database = OpenBackend();
        ASSERT_TRUE(database);
        database->Prepare("UPDATE profiles SET silver = ?, level_index = ? WHERE name = ? OR account_id = ?")
            .Bind(1, kFunds)
            .Bind(2, kJoinLevelIndex)
            .Bind(3, marks.Read("a.nick"))
            .Bind(4, attacker.id)
            .Run();
    }
    marks.Set("funded");
    ASSERT_NE(Send(831, {{"name", "Raiders"}, {"sname", "RAID"}, {"home", ""}, {"type", "1"}, {"minrank", "1"}})
                  .find("\"cid\""),
              std::string::npos);
    ASSERT_TRUE(Until([&] { return marks.Has("a.clan") || Failed(); }, 200) && !Failed()) << a->Output();
    std::string wolves = std::to_string(BackendNumber("SELECT id FROM clans WHERE sname = 'WLF'"));
    std::string raiders = std::to_string(BackendNumber("SELECT id FROM clans WHERE sname = 'RAID'"));
    {
        // Both clans rated alike, and a war that the wolves won 5 - 3, as the backend keeps a counted one.
        std::unique_ptr<services::Database> database = OpenBackend();
        database->Execute("UPDATE clans SET rating = 1000");
        database->Execute(
            "INSERT INTO clan_wars (clan0, clan1, rating0, rating1, registrar, registered, room, counted, score0, "
            "score1, name0, tag0, name1, tag1, ended) VALUES (" +
            wolves + ", " + raiders +
            ", 1000, 1000, 0, 0, 'war', 1, 5, 3, 'Iron Wolves', 'WLF', 'Raiders', 'RAID', 1)");
        // And one under way between the wolves and the raiders, which the raider did not fight in any room.
        database->Execute(
            "INSERT INTO clan_wars (id, clan0, clan1, rating0, rating1, registrar, registered) VALUES (77, " + wolves +
            ", " + raiders + ", 1000, 1000, 0, 0)");
    }
    marks.Set("war.recorded");

    // A war of clans that are not his, and one of his that he did not fight: each refused.
    EXPECT_EQ(Send(8370, {{"c0", wolves}, {"c1", "999"}}), "0");
    for (const auto& [s0, s1] : {std::pair{"0", "9"}, {"9", "0"}}) {
        EXPECT_EQ(Send(837, {{"room", "war"},
                             {"clanid", "77"},
                             {"t", "300"},
                             {"egt", "2"},
                             {"c0", wolves},
                             {"c1", raiders},
                             {"s0", s0},
                             {"s1", s1}}),
                  "0");
    }
    EXPECT_EQ(Send(837, {{"room", "war"},
                         {"clanid", "77"},
                         {"t", "300"},
                         {"egt", "2"},
                         {"c0", wolves},
                         {"c1", "999"},
                         {"s0", "0"},
                         {"s1", "9"}}),
              "0");
    EXPECT_EQ(BackendNumber("SELECT COUNT(*) FROM clan_war_reports"), 0);
    EXPECT_EQ(BackendNumber("SELECT counted FROM clan_wars WHERE id = 77"), 0);
    EXPECT_EQ(BackendNumber("SELECT rating FROM clans WHERE id = " + raiders), 1000);
    EXPECT_EQ(BackendNumber("SELECT rating FROM clans WHERE id = " + wolves), 1000);

    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    ASSERT_TRUE(marks.Has("a.end")) << a->Output();
    // Each clan's rating after the war by the rule: 1015 for the winner, 985 for the loser.
    EXPECT_EQ(marks.Read("a.row"), "Iron Wolves [WLF]|5 - 3|Raiders [RAID]|Rating: 1015|Rating: 985");
    EXPECT_NE(marks.Read("a.refusal").find("three or more members of your clan"), std::string::npos)
        << marks.Read("a.refusal");
    EXPECT_FALSE(marks.Read("a.closed").empty());
}

}  // namespace
}  // namespace velk
