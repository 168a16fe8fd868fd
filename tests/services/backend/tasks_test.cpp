#include <fmt/format.h>

#include "engine/base/clock.h"
#include "engine/base/json.h"
#include "services/backend/holdings.h"
#include "services/wire/battle_report.h"
#include "services/wire/task_goal.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

constexpr int kShortest = 20;  // seconds a battle takes at the least
constexpr int kTeams = 4;      // game type

// A story chain of a kill task (5 kills, 300 silver and two of item 3) and a menu task (own weapon 12); a daily of
// 4 kills, one teams battle played and one won, paying 50 silver and an item a part; a contract of 10 kills that pays
// 100 silver, 5 gold and item 6.
constexpr std::string_view kTasks = R"([
  {"id": 500, "order": 1, "name": "t", "ico": "x", "grp_id": 1, "daily": null, "type": 4, "params": "5;-1;0;-1",
   "money": 300, "gold": 0, "bonus": "i3;2"},
  {"id": 501, "order": 2, "name": "t", "ico": "x", "grp_id": 1, "daily": null, "type": 7, "params": "12",
   "money": 100, "gold": 0, "bonus": null},
  {"id": 600, "order": 3, "name": "t", "ico": "x", "grp_id": 99, "daily": 1, "type": 10, "params": "a4;g4:1;h4:1",
   "money": 50, "gold": 0, "bonus": "i13;1;i6;1;i0;2"},
  {"id": 601, "order": 4, "name": "t", "ico": "x", "grp_id": 99, "daily": 1, "type": 10, "params": "a1;a1;a1",
   "money": 50, "gold": 0, "bonus": "i13;1"},
  {"id": 700, "order": 5, "name": "t", "ico": "x", "grp_id": 3, "daily": null, "type": 11, "params": "a10",
   "money": 100, "gold": 5, "bonus": "i6;1", "period": 7}
])";

class TasksTest : public BackendTest {
protected:
    TasksTest() {
        options.settings.battle = {.maxKills = 50, .shortest = kShortest, .fullLength = kShortest};
        options.settings.tasks = *engine::ParseJson(kTasks);
        Restart();
        player = SignIn("mob@tasks", "secret");
        other = SignIn("mob@cheat", "secret");
    }

    /// A won teams battle with that many kills, paid by its result.
    void Battle(const Login& login, int kills, int endType = 2) {
        SendAs(login, 14, {{"room", "r"}, {"gt", std::to_string(kTeams)}});
        engine::Clock::Advance(kShortest);
        HttpReply paid = SendAs(login, 15,
                                {{"egt", std::to_string(endType)},
                                 {"room", "r"},
                                 {"deltaexp", "10"},
                                 {"deltafrags", std::to_string(kills)},
                                 {"deltakills", "0"},
                                 {"deltamoney", "0"},
                                 {"dead", "1"},
                                 {"win", endType == 2 ? "1" : "0"},
                                 {"rating", "0"},
                                 {"crc", wire::BattleReportCheck(kills, kTestKey)}});
        ASSERT_NE(paid.body.substr(0, 4), "1^15");
    }

    engine::Value Answer(const Login& login, int code, int task, int score, std::string progress) {
        HttpReply reply = SendAs(
            login, code,
            {{"task", std::to_string(task)}, {"score", std::to_string(score)}, {"progress", std::move(progress)}});
        std::optional<engine::Value> answer = engine::ParseJson(reply.body);
        return answer ? *answer : engine::Value(reply.body);
    }

    static std::int64_t Silver(const engine::Value& answer) { return answer["avail"][1].AsInt64(); }

    engine::Value TaskOf(const Login& login, int id) {
        for (const engine::Value& task : login.reply["tss"].AsArray()) {
            if (task["id"].AsInt() == id) return task;
        }
        return {};
    }

    Login player, other;
};

// A story task pays once, after battles whose kills reach it: silver and items, kept over a new login.
TEST_F(TasksTest, AStoryTaskPaysOnceWhenTheBattlesSeenReachIt) {
    std::int64_t silver = Silver(Answer(player, 300, 500, wire::kStoryClaimMarker, "5;0;0;0"));
    Battle(player, 3);
    EXPECT_EQ(Answer(player, 301, 500, 0, "3;0;0;0")["ok"].AsBool(), true);
    Battle(player, 2);
    engine::Value paid = Answer(player, 300, 500, wire::kStoryClaimMarker, "5;0;0;0");
    EXPECT_EQ(paid["money"].AsInt(), 300);
    EXPECT_EQ(paid["bonus"].AsText(), "i3;2");
    EXPECT_EQ(Silver(paid), silver + 300);

    engine::Value again = Answer(player, 300, 500, wire::kStoryClaimMarker, "5;0;0;0");
    EXPECT_FALSE(again.Has("money"));
    EXPECT_EQ(Silver(again), silver + 300);
    Login back = SignIn("mob@tasks", "secret");
    EXPECT_EQ(TaskOf(back, 500)["score"].AsInt(), wire::kStoryClaimMarker);
    EXPECT_EQ(TaskOf(back, 500)["progress"].AsText(), "5;0;0;0;0;0");
    EXPECT_EQ(TaskOf(back, 501)["score"].AsInt(), 0);
}

// What a cheating client tries, each refused with the balances as they were: progress that no battle made, a claim
// of a task that another player reached, a score that is no claim, an unknown task, and kills made before the task
// began to count (the next story task counts from the claim of the one before).
TEST_F(TasksTest, ClaimsThatTheBattlesSeenCannotPayAreRefused) {
    Battle(player, 6);
    std::int64_t silver = Silver(Answer(other, 300, 500, wire::kStoryClaimMarker, "99"));
    const struct {
        int code, task, score;
        std::string progress;
    } forged[] = {
        {300, 500, wire::kStoryClaimMarker, "99;0;0;0"},  // the other player's kills are not his
        {300, 500, 5, "5"},                               // no claim marker
        {300, 700, wire::kStoryClaimMarker, "10"},        // a contract's marker is another
        {300, 999, wire::kStoryClaimMarker, "5"},         // no such task
        {300, 600, wire::kStoryClaimMarker, "5"},         // a daily is claimed by its parts
        {301, 600, 7, "4;1;1"},                           // parts that no battle reached
        {300, 501, 100, ""},                              // a weapon that he does not hold
    };
    for (const auto& attack : forged) {
        engine::Value answer = Answer(other, attack.code, attack.task, attack.score, attack.progress);
        EXPECT_FALSE(answer.Has("money")) << attack.task << " " << attack.progress;
        EXPECT_EQ(Silver(answer), silver) << attack.task;
    }
    // A report beyond the battles is cut to them, and the answer gives the client the backend's progress.
    engine::Value cut = Answer(player, 301, 500, 0, "40;0;0;0");
    EXPECT_FALSE(cut["ok"].AsBool());
    EXPECT_EQ(cut["progress"].AsText(), "6;0;0;0;0;0");
    EXPECT_TRUE(Answer(player, 300, 500, wire::kStoryClaimMarker, "6").Has("money"));
}

// The daily's parts are claimed one by one, each once; the first daily reported on a day is that day's.
TEST_F(TasksTest, TheDailysPartsPayOnceAndOneDailyADay) {
    Battle(player, 4, 3);  // lost
    engine::Value partial = Answer(player, 301, 600, 0, "4;1;1");
    EXPECT_FALSE(partial["ok"].AsBool());
    EXPECT_EQ(partial["progress"].AsText(), "4;1;0;0;0;0");
    std::int64_t silver = Silver(partial);
    engine::Value first = Answer(player, 301, 600, 1, "4;1;0");
    EXPECT_EQ(first["money"].AsInt(), 50);
    EXPECT_EQ(first["gift"].AsText(), "i13;1");
    EXPECT_FALSE(Answer(player, 301, 600, 1, "4;1;0").Has("money"));
    EXPECT_FALSE(Answer(player, 301, 600, 5, "4;1;1").Has("money"));  // the won battle is still to come

    Battle(player, 0);
    engine::Value both = Answer(player, 301, 600, 7, "4;2;1");
    EXPECT_EQ(both["money"].AsInt(), 100);
    EXPECT_EQ(both["gift"].AsText(), "i6;1;i0;2");
    EXPECT_EQ(Silver(both), silver + 150);
    EXPECT_FALSE(Answer(player, 301, 601, 1, "1;1;1").Has("money"));
    player = SignIn("mob@tasks", "secret");
    EXPECT_EQ(TaskOf(player, 600)["score"].AsInt(), 7);

    // The next day its progress starts again from the battles of that day.
    engine::Clock::Advance(86400);
    EXPECT_EQ(Answer(player, 301, 601, 0, "1;1;1")["progress"].AsText(), "0;0;0;0;0;0");
    Battle(player, 1);
    EXPECT_EQ(Answer(player, 301, 601, 1, "1;1;1")["money"].AsInt(), 50);
}

// A contract pays silver, its item and its gold, by the kills of its period.
TEST_F(TasksTest, AContractPaysItsItemAndGoldOnce) {
    Battle(player, 10);
    engine::Value paid = Answer(player, 300, 700, wire::kContractClaimMarker, "10");
    EXPECT_EQ(paid["money"].AsInt(), 100);
    EXPECT_EQ(paid["bonus"].AsText(), "i6;1");
    EXPECT_EQ(paid["gift"].AsText(), "*;5");
    EXPECT_FALSE(Answer(player, 300, 700, wire::kContractClaimMarker, "10").Has("money"));
    engine::Value listed = TaskOf(SignIn("mob@tasks", "secret"), 700);
    EXPECT_EQ(listed["score"].AsInt(), wire::kContractClaimMarker);
    EXPECT_TRUE(listed["dataStart"].isText());
}

}  // namespace
}  // namespace services
