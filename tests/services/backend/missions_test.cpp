#include "engine/base/clock.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/realtime/room_roster.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

constexpr int kShortest = 20;  // seconds that the first and the third mission take at the least
constexpr int kHold = 60;      // seconds that the second mission holds out, and takes at the least

// Three missions: the first pays 300 silver, 2 gold and two of item 3; the second, a hold, pays 500 silver and no
// items; the third is played online. Opening one ahead of its turn costs 200 silver. The rooms that the realtime
// service holds are those of the roster.
class MissionsTest : public BackendTest {
protected:
    MissionsTest() {
        options.settings.newPlayer.silver = 1000;
        options.roomHolds = [roster = roster](std::string_view room, std::int64_t player) {
            return roster->Holds(room, std::to_string(player));
        };
        options.settings.missions = {
            .list = {{.id = 11,
                      .map = "dockyard",
                      .type = 3,
                      .params = {5, 3},
                      .maxscore = 900,
                      .money = 300,
                      .gold = 2,
                      .bonus = {{3, 2}},
                      .shortest = kShortest},
                     {.id = 12,
                      .map = "oasis",
                      .type = 2,
                      .params = {0, kHold},
                      .maxscore = 600,
                      .money = 500,
                      .shortest = kHold},
                     {.id = 13,
                      .map = "snowbase",
                      .type = 7,
                      .maxscore = 300,
                      .money = 100,
                      .online = true,
                      .shortest = kShortest}},
            .unlockPrice = 200,
        };
        Restart();
        player = SignIn("mob@pve", "secret");
        other = SignIn("mob@rival", "secret");
    }

    /// Each in a room of its own unless named, as each battle is, that the realtime service holds with the player in
    /// it.
    void BeginMission(const Login& login, std::string room = {}) {
        if (room.empty()) room = "FDAA" + std::to_string(rooms++);
        roster->Entered(room, std::to_string(login.id));
        SendAs(login, 14, {{"room", room}, {"gt", "5"}});
    }
    /// Begins and plays for as long as the longest of the missions takes.
    void PlayMission(const Login& login) {
        BeginMission(login);
        engine::Clock::Advance(kHold);
    }

    engine::Value End(const Login& login, std::string_view mission, std::string_view score) {
        HttpReply reply = SendAs(login, 667, {{"mission", std::string(mission)}, {"score", std::string(score)}});
        std::optional<engine::Value> answer = engine::ParseJson(reply.body);
        return answer ? *answer : engine::Value(reply.body);
    }

    std::string Unlock(const Login& login, std::string_view code, std::string_view price) {
        return SendAs(login, 36, {{"itemCode", std::string(code)}, {"needLevel", std::string(price)}}).body;
    }

    /// The scores of the login's list, in its order.
    std::vector<std::int64_t> Scores(const Login& login) {
        std::vector<std::int64_t> scores;
        for (const engine::Value& mission : login.reply["mss"].AsArray()) scores.push_back(mission["score"].AsInt64());
        return scores;
    }

    std::shared_ptr<realtime::RoomRoster> roster = std::make_shared<realtime::RoomRoster>();
    Login player, other;
    int rooms = 10;
};

TEST_F(MissionsTest, TheLoginListsEveryMissionWithAllItsKeys) {
    const engine::Value& list = player.reply["mss"];
    ASSERT_EQ(list.size(), 3u);
    const engine::Value& first = list[0];
    for (std::string_view key : {"id", "mapname", "desc", "ico", "score", "wave", "map_id", "maxscore", "type",
                                 "params", "money", "gold", "online", "bonus"}) {
        EXPECT_TRUE(first.Has(key)) << key;
    }
    EXPECT_EQ(first["id"].AsInt(), 11);
    EXPECT_EQ(first["map_id"].AsText(), "dockyard");
    EXPECT_EQ(first["params"].AsText(), "5;3");
    EXPECT_EQ(first["bonus"].AsText(), "i3;2");
    EXPECT_EQ(first["online"].AsInt(), 0);
    EXPECT_TRUE(first["wave"].isNull());
    EXPECT_TRUE(list[1]["bonus"].isNull());
    EXPECT_EQ(list[2]["online"].AsInt(), 1);
    EXPECT_EQ(Scores(player), (std::vector<std::int64_t>{0, 0, 0}));
}

TEST_F(MissionsTest, AWinPaysOnceOpensTheNextAndStaysAfterARestart) {
    PlayMission(player);
    engine::Value won = End(player, "11", "600");
    EXPECT_EQ(
        engine::WriteJson(won),
        R"({"stars":2,"firsttime":true,"money":300,"gold":2,"bonus":"i3;2","avail":[9,1300],"mission":11,"score":600})");
    // A retransmission is given the kept answer and pays nothing more.
    EXPECT_EQ(End(player, "11", "900"), won);
    // The win opened the second mission, so it is not sold.
    EXPECT_EQ(Unlock(player, "m12", "200"), "0");
    // A repeat pays a tenth of the silver, and a lower score keeps the best.
    PlayMission(player);
    engine::Value repeat = End(player, "11", "300");
    EXPECT_EQ(repeat["money"].AsInt(), 30);
    EXPECT_FALSE(repeat["firsttime"].AsBool(true)) << "a repeat is told it completed the mission first";
    EXPECT_EQ(repeat["gold"].AsInt(), 0);
    EXPECT_EQ(repeat["bonus"].AsText(), "");
    EXPECT_EQ(repeat["stars"].AsInt(), 1);
    EXPECT_EQ(repeat["score"].AsInt(), 600);
    // A lost mission pays nothing and keeps the score.
    PlayMission(player);
    engine::Value lost = End(player, "12", "0");
    EXPECT_EQ(lost["money"].AsInt(), 0);
    EXPECT_EQ(lost["stars"].AsInt(), 0);

    Restart();
    Login again = SignIn("mob@pve", "secret");
    EXPECT_EQ(Scores(again), (std::vector<std::int64_t>{600, 0, 0}));
    EXPECT_EQ(again.reply["r"][5].AsInt(), 1330);
    EXPECT_EQ(again.reply["r"][4].AsText(), "0;0;0;6");  // item 3: four of the start and two won
}

TEST_F(MissionsTest, AMissionOpenedForSilverIsKeptAndCanBeWon) {
    EXPECT_EQ(Unlock(player, "m13", "200"), R"({"Um13":1})");
    Restart();
    Login again = SignIn("mob@pve", "secret");
    EXPECT_EQ(again.reply["unlock"]["Um13"].AsInt(), 1);
    EXPECT_EQ(again.reply["r"][5].AsInt(), 800);
    PlayMission(again);
    EXPECT_EQ(End(again, "13", "300")["stars"].AsInt(), 3);
    EXPECT_EQ(Scores(SignIn("mob@pve", "secret")), (std::vector<std::int64_t>{0, 0, 300}));
}

// A second client tries what its own client would never send: each is refused or bounded, and nothing of either
// player changes but what the bound allows.
TEST_F(MissionsTest, ForgedEndsAndUnlocksChangeNothing) {
    engine::Value before = RowOf("mob@pve", "secret");
    other = SignIn("mob@rival", "secret");
    engine::Value rivalBefore = RowOf("mob@rival", "secret");
    other = SignIn("mob@rival", "secret");
    player = SignIn("mob@pve", "secret");

    // Without a mission battle begun, nothing pays.
    EXPECT_EQ(End(other, "11", "900")["money"].AsInt(), 0);
    PlayMission(other);
    const struct {
        std::string_view what, mission, score;
    } ends[] = {
        {"a locked mission", "12", "600"},
        {"a mission past the list", "14", "100"},
        {"a negative mission", "-11", "100"},
        {"a task's number", "0", "100"},
    };
    for (const auto& [what, mission, score] : ends) {
        engine::Value answer = End(other, mission, score);
        EXPECT_FALSE(answer.Has("money")) << what;
        EXPECT_EQ(answer["score"].AsInt(), 0) << what;
    }
    for (std::string_view score : {"", "many", "9999999999999999999999"}) {
        EXPECT_EQ(End(other, "11", score), engine::Value("error")) << score;
    }
    // Someone else's battle does not pay for him either, nor may he speak as that player.
    PlayMission(player);
    EXPECT_EQ(End(other, "12", "600")["score"].AsInt(), 0);
    for (auto [code, fields] : {std::pair<int, wire::RequestFields>{667, {{"mission", "11"}, {"score", "900"}}},
                                {36, {{"itemCode", "m12"}, {"needLevel", "200"}}}}) {
        fields["id"] = std::to_string(player.id);
        fields["token"] = other.token;
        fields[std::string(wire::kFormNumberField)] = std::to_string(++*other.lastForm);
        EXPECT_EQ(Send(code, fields).body, "error") << code;
    }

    const struct {
        std::string_view what, code, price;
    } unlocks[] = {
        {"a cheaper price", "m12", "1"},
        {"a negative price", "m12", "-200"},
        {"no price", "m12", ""},
        {"the first mission, open already", "m11", "200"},
        {"a mission past the list", "m14", "200"},
        {"a negative mission", "m-12", "200"},
        {"a huge mission", "m2147483648", "200"},
    };
    for (const auto& [what, code, price] : unlocks) EXPECT_EQ(Unlock(other, code, price), "0") << what;

    EXPECT_EQ(RowOf("mob@pve", "secret"), before);
    EXPECT_EQ(RowOf("mob@rival", "secret"), rivalBefore);
    Login rival = SignIn("mob@rival", "secret");
    EXPECT_EQ(Scores(rival), (std::vector<std::int64_t>{0, 0, 0}));
    EXPECT_EQ(engine::WriteJson(rival.reply["unlock"]), "{}");
}

TEST_F(MissionsTest, AHugeScoreIsBoundedByTheMissionsBest) {
    PlayMission(other);
    engine::Value answer = End(other, "11", "2147483647000");
    EXPECT_EQ(answer["score"].AsInt(), 900);
    EXPECT_EQ(answer["stars"].AsInt(), 3);
    EXPECT_EQ(answer["money"].AsInt(), 300);
}

// A second client sends each mission's end at once after beginning its battle, over and over, as fast as it can:
// nothing pays, while a player who plays his mission meanwhile is paid. The cheat's battle stays open, and pays once
// when the mission could have been played: a second after it could not.
TEST_F(MissionsTest, AnEndSoonerThanTheMissionCouldBePlayedPaysNothing) {
    engine::Value before = RowOf("mob@rival", "secret");
    other = SignIn("mob@rival", "secret");
    for (int round = 0; round < 8; ++round) {
        BeginMission(other);
        for (std::string_view mission : {"11", "12", "13"}) {
            engine::Value answer = End(other, mission, "900");
            EXPECT_FALSE(answer.Has("money")) << mission;
            EXPECT_EQ(answer["score"].AsInt(), 0) << mission;
        }
    }
    EXPECT_EQ(RowOf("mob@rival", "secret"), before);
    other = SignIn("mob@rival", "secret");

    BeginMission(player);
    engine::Clock::Advance(kShortest);
    EXPECT_EQ(End(player, "11", "600")["money"].AsInt(), 300);
    EXPECT_EQ(SignIn("mob@pve", "secret").reply["r"][5].AsInt(), 1300);

    const struct {
        std::string_view mission;
        int seconds;  // after the begin: one too few, then enough
        int money;
    } plays[] = {{"11", kShortest, 300}, {"12", kHold, 500}};
    for (const auto& [mission, seconds, money] : plays) {
        BeginMission(other);
        engine::Clock::Advance(seconds - 1);
        EXPECT_FALSE(End(other, mission, "600").Has("money")) << mission << " after " << seconds - 1 << " s";
        engine::Clock::Advance(1);
        engine::Value paid = End(other, mission, "600");
        EXPECT_EQ(paid["money"].AsInt(), money) << mission;
        EXPECT_EQ(End(other, mission, "600"), paid) << "a second end of one battle paid again";
    }
    EXPECT_EQ(Scores(SignIn("mob@rival", "secret")), (std::vector<std::int64_t>{600, 600, 0}));
    EXPECT_EQ(SignIn("mob@pve", "secret").reply["r"][5].AsInt(), 1300);
}

// A room that stays open, as an online one does while others play in it, is played again: the end taken closed the
// battle, and the new begin starts another that pays the repeat.
TEST_F(MissionsTest, ARoomPlayedAgainAfterItsEndBeginsANewBattle) {
    for (int play = 0; play < 2; ++play) {
        BeginMission(player, "FDAA1");
        engine::Clock::Advance(kShortest);
        EXPECT_EQ(End(player, "11", "600")["money"].AsInt(), play == 0 ? 300 : 30) << play;
    }
    EXPECT_EQ(SignIn("mob@pve", "secret").reply["r"][5].AsInt(), 1330);
}

}  // namespace
}  // namespace services
