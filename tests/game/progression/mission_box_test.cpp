/*
 * Builds mission records as JSON text, feeds them to MissionBox and checks what comes out: parsed
 * fields, open missions, selection, goal texts and the scores set when a battle ends. The mission
 * list sits behind static calls and so outlives a single test, which is why each test that needs a
 * known list parses its own first. Updating a list also reads the player's profile, whose unlocked
 * missions open entries out of turn. Purchases and end reports travel the other way, from a
 * backend answer into the profile and the lists.
 */
#include "game/progression/mission_box.h"

#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/progression/mission_tab.h"
#include "game/progression/task_box.h"
#include "game/progression/weapon_exp.h"
#include "tests/support/scene_test.h"

namespace velk::data {
namespace {

// A text that does not parse fails the test without ending it; the caller goes on with an empty
// value.
engine::Value Json(std::string_view text) {
    std::optional<engine::Value> value = engine::ParseJson(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(engine::Value());
}

// The params and bonus arguments go into the JSON unquoted, so a caller passes either a string
// with its own quotes or the word null. Doubled braces are fmt's escape for literal ones.
std::string Mission(int id, int score, std::string_view params = R"("3;45")", std::string_view bonus = "null") {
    return fmt::format(
        R"({{"id": {}, "mapname": "m{}", "desc": "", "ico": "i", "score": {}, "wave": "1 2", "map_id": "dock",
            "maxscore": "100", "type": 3, "params": {}, "money": 1000, "gold": 5, "online": 0, "bonus": {}}})",
        id, id, score, params, bonus);
}

engine::Value List(std::initializer_list<std::string> missions) {
    std::string text = "[";
    // The text starts as a lone bracket, so a size above 1 means that a record is already there
    // and a comma is due.
    for (const std::string& mission : missions) text += (text.size() > 1 ? "," : "") + mission;
    return Json(text + "]");
}

class MissionBoxTest : public SceneTest {
protected:
    // updateMissions takes bought missions from the profile, so a profile component has to exist
    // before a test calls it.
    MissionBoxTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
    }

    std::vector<bool> Enabled() {
        std::vector<bool> enabled;
        for (const MissionDesc& mission : MissionBox::missions()) enabled.push_back(mission.enabled);
        return enabled;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(MissionBoxTest, ReadsTheListWithItsDefaults) {
    ASSERT_TRUE(MissionBox::parse(List({Mission(4, 0), Mission(5, 0, "null", R"("w12;1;i5;3;7;2")")})));
    const MissionDesc& first = MissionBox::missions()[0];
    // The text "3;45" fills the first two of six numbers and the rest become 0, whereas null
    // params give just two zeros, as the second mission shows.
    EXPECT_EQ(first.config, (std::vector<int>{3, 45, 0, 0, 0, 0}));
    EXPECT_EQ(first.wave, (std::vector<int>{1, 2}));
    EXPECT_TRUE(first.offline);
    EXPECT_EQ(first.maxscore, 100);
    const MissionDesc& second = MissionBox::missions()[1];
    EXPECT_EQ(second.config, (std::vector<int>{0, 0}));
    // The bonus text is read as pairs of item and count: w12 becomes {1, 12}, i5 becomes {0, 5},
    // and a bare 7 counts as an item like i7.
    EXPECT_EQ(*second.bonus, (MissionBonus{{{1, 12}, 1}, {{0, 5}, 3}, {{0, 7}, 2}}));
    // An item without a count makes no pair, so the result is empty.
    EXPECT_TRUE(MissionHelper::parseBonus("w12").empty());
}

TEST_F(MissionBoxTest, AMissionThatCannotBeReadKeepsThoseBeforeItAndTheListInvalid) {
    // An earlier test may have left the shared list valid; clearing the flag first shows that a
    // failed parse does not set it.
    MissionBox::invalidate();
    // Reading stops at mission 2, whose "x" is no number, so the well-formed mission 3 is not
    // taken either and one mission remains.
    EXPECT_FALSE(MissionBox::parse(List({Mission(1, 0), Mission(2, 0, R"("3;x")"), Mission(3, 0)})));
    EXPECT_EQ(MissionBox::missions().size(), 1u);
    EXPECT_FALSE(MissionBox::isValid());
    EXPECT_FALSE(MissionBox::parse(Json(R"([{"id": 1}])")));
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(MissionBoxTest, EachMissionOpensAfterAScoredOneAndRepeatsPayATenth) {
    struct Case {
        std::vector<int> scores;
        std::vector<bool> enabled;
        int selected;
    };
    // With scores 10, 0, 0 the first mission opens the second, while the third stays shut because
    // the second has no score. The selected value is an index, not an id: the first mission
    // without a score, or the last one when all have a score.
    for (const Case& c : {Case{{0, 0, 0}, {true, false, false}, 0}, Case{{10, 0, 0}, {true, true, false}, 1},
                          Case{{10, 5, 7}, {true, true, true}, 2}}) {
        ASSERT_TRUE(
            MissionBox::parse(List({Mission(1, c.scores[0]), Mission(2, c.scores[1]), Mission(3, c.scores[2])})));
        // Updating twice shows that the cut for a repeated mission is applied once: 1000 becomes
        // 100 and not 10.
        MissionBox::updateMissions();
        MissionBox::updateMissions();
        EXPECT_EQ(Enabled(), c.enabled);
        EXPECT_EQ(MissionBox::selectMissionId(), c.selected);
    }
    EXPECT_EQ(MissionBox::missions()[0].money, 100);
    EXPECT_EQ(MissionBox::missions()[0].gold, 0);

    ASSERT_TRUE(MissionBox::parse(List({Mission(1, 0), Mission(2, 0), Mission(3, 0)})));
    // A bought mission opens though the one before it has no score, and it keeps its full 1000
    // because it has not been scored itself.
    profile->missionUnlock.insert(3);
    MissionBox::updateMissions();
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(MissionBox::missions()[2].money, 1000);
}

// The backend's answer to a mission's unlock names it; so does the code that was sent, which alone must do.
TEST_F(MissionBoxTest, AMissionBoughtOpenIsOpenAtOnceAndAtTheNextLogin) {
    ASSERT_TRUE(MissionBox::parse(List({Mission(1, 0), Mission(2, 0), Mission(3, 0)})));
    profile->playerMoney = 1500;
    // The answer "0" is a refusal: neither the unlock set nor the money may change.
    EXPECT_FALSE(LevelUnlock::Apply("0", 1000, "m3"));
    EXPECT_TRUE(profile->missionUnlock.empty());
    EXPECT_EQ(profile->playerMoney, 1500);
    // The empty object names no mission, so the id 3 has to come from the sent code "m3"; the
    // price leaves 1500 - 1000 = 500.
    EXPECT_TRUE(LevelUnlock::Apply("{}", 1000, "m3"));
    EXPECT_EQ(profile->missionUnlock, std::set<int>{3});
    EXPECT_EQ(profile->playerMoney, 500);
    MissionBox::updateMissions();
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, true}));

    std::set<int> atLogin;
    // Of the three keys only Um2 adds a mission: Um5 carries 0, and Uw4 belongs to a weapon.
    ItemUnlock::Parse(Json(R"({"Um2": 1, "Um5": 0, "Uw4": 1})"), profile->weaponExp, nullptr, &atLogin);
    EXPECT_EQ(atLogin, std::set<int>{2});
}

// A mission's room carries the negated mission id as its map number, so Room(-7, 2) is mission 7
// with two players. The ten places fix how many are free.
RoomsInfo Room(std::int64_t map, int players, std::uint16_t gameType = 5) {
    return {.gameType = gameType, .roomMapNumber = map, .players = players, .maxPlayers = 10};
}

TEST_F(MissionBoxTest, TheTabOpensOnTheFirstListedMissionRoomAndCountsItsPlayers) {
    ASSERT_TRUE(MissionBox::parse(List({Mission(5, 10), Mission(7, 0), Mission(9, 0)})));
    struct Case {
        std::optional<std::vector<RoomsInfo>> rooms;
        int index;
    };
    // The order of the rooms decides, not that of the missions or the number of players: mission
    // 9's room comes first and wins over mission 7's fuller one.
    const Case cases[] = {
        {std::nullopt, 1},                                        // the first without a score
        {std::vector<RoomsInfo>{}, 1},                            //
        {std::vector<RoomsInfo>{Room(-9, 1), Room(-7, 2)}, 2},    // the first listed mission room
        {std::vector<RoomsInfo>{Room(3, 4, 4), Room(-7, 2)}, 1},  // a room of another game type is no mission's
        {std::vector<RoomsInfo>{Room(-8, 1)}, 0},                 // an unknown mission: the first
    };
    for (const Case& c : cases) EXPECT_EQ(MissionTab::OpeningIndex(c.rooms), c.index);
    std::vector<RoomsInfo> rooms{Room(-7, 2), Room(-7, 3), Room(-9, 4)};
    // Both rooms of mission 7 are added up, 2 + 3 = 5, and the room of mission 9 is left out.
    EXPECT_EQ(MissionTab::PlayersIn(rooms, 7), 5);
    EXPECT_EQ(MissionTab::PlayersIn(rooms, 5), 0);
    // A room with two free places takes players of the mission, one with a single place does not.
    std::vector<RoomsInfo> places{Room(-7, 8), Room(-7, 9), Room(-9, 1)};
    std::vector<const RoomsInfo*> open = OnlineManager::MissionRooms(places, 7);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->players, 8);
}

TEST_F(MissionBoxTest, SelectionWrapsAndLookUpsFallBackToTheFirst) {
    ASSERT_TRUE(MissionBox::parse(List({Mission(1, 0), Mission(2, 0), Mission(3, 0), Mission(4, 0), Mission(5, 0)})));
    // The argument is an index that wraps both ways: -1 is the last mission, and 7 in a list of
    // five is index 2, which has id 3. A plain remainder would leave -1 negative.
    EXPECT_EQ(MissionBox::selectMission(-1).id, 5);
    EXPECT_EQ(MissionBox::selectMission(7).id, 3);
    EXPECT_EQ(MissionBox::FindMissionById(42).id, 1);
    EXPECT_EQ(MissionBox::indexOf(MissionBox::missions()[3]), 3);
    // With an empty list there is no first mission to fall back on, so the look-up yields one with
    // id 0 and the selected index is -1.
    MissionBox::init({});
    EXPECT_EQ(MissionBox::FindMissionById(1).id, 0);
    EXPECT_EQ(MissionBox::selectMissionId(), -1);
}

TEST_F(MissionBoxTest, GoalTextsUseTheWordOfTheNumbersForm) {
    LocaleTable& table = Localize::table();
    table.Load(
        engine::AsBytes("en_US\nMissionType[2];Hold {0}\nMissionType[3];Kill {0} {1}\nMissionType[1];Reach the exit\n"
                        "seconds;s0\nsecondu;s1\nsecondy;s2\nminutes;m0\nminutu;m1\nmonsters;x0\nmonstra;x1\n"));
    // 90 seconds are shown as one whole minute with the remainder dropped, while exactly 60 still
    // counts as seconds. The trailing space belongs to the result.
    EXPECT_EQ(MissionBox::formatTime(90), "1 m1 ");
    EXPECT_EQ(MissionBox::formatTime(60), "60 s0 ");
    // 21 takes the form for numbers ending in 1, but 11 does not, although it ends in 1 too.
    EXPECT_EQ(MissionBox::formatTime(21), "21 s1 ");
    EXPECT_EQ(MissionBox::formatTime(11), "11 s0 ");
    MissionDesc mission;
    mission.type = MissionType::killNMonsters;
    mission.config = {3, 0};
    EXPECT_EQ(MissionBox::GetMissionDesc(mission), "Kill 3 x1");
    mission.type = MissionType::holdNSeconds;
    // The duration is the second number of the config; the kill goal above takes its count from
    // the first.
    mission.config = {0, 90};
    EXPECT_EQ(MissionBox::GetMissionDesc(mission), "Hold 1 m1 ");
    mission.type = MissionType::reachTheExit;
    EXPECT_EQ(MissionBox::GetMissionDesc(mission), "Reach the exit");
}

TEST_F(MissionBoxTest, TheEndReportsAnswerSetsBothBalancesAndTheScores) {
    ASSERT_TRUE(MissionBox::parse(List({Mission(1, 0)})));
    // The task has the same id as the mission, so one answer can be checked against both lists.
    ASSERT_TRUE(TaskBox::parse(Json(R"([{"id": 1, "order": 1, "ico": "", "score": null, "dt": null, "grp_id": 5,
        "daily": null, "type": 2, "params": null, "money": 0, "gold": 0, "bonus": null}])")));
    int heard = 0;
    // The two balances go by position: the first into playerMoney3, the second into playerMoney.
    EXPECT_TRUE(MissionBox::onMissionEnd(Json(R"({"avail": [7, 450], "mission": 1, "score": 30})"),
                                         [&](const MissionEndAnswer& answer) { heard = answer.score; }));
    EXPECT_EQ(profile->playerMoney3, 7);
    EXPECT_EQ(profile->playerMoney, 450);
    EXPECT_EQ(MissionBox::missions()[0].score, 30);
    EXPECT_EQ(TaskBox::GetTaskById(1)->score, 30);
    EXPECT_EQ(heard, 30);
    bool first = false;
    EXPECT_TRUE(MissionBox::onMissionEnd(Json(R"({"avail": [7, 450], "mission": 1, "score": 30, "firsttime": true})"),
                                         [&](const MissionEndAnswer& answer) { first = answer.firsttime; }));
    EXPECT_TRUE(first);

    // One balance is missing, so the whole answer is refused: the score stays at 30 instead of 40,
    // and the money stays too.
    EXPECT_FALSE(MissionBox::onMissionEnd(Json(R"({"avail": [7], "mission": 1, "score": 40})"), {}));
    EXPECT_EQ(MissionBox::missions()[0].score, 30);
    EXPECT_EQ(profile->playerMoney, 450);
    EXPECT_EQ(TakeErrors().size(), 2u);
}

}  // namespace
}  // namespace velk::data
