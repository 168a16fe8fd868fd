/*
 * Decodes another player's statistics against the local player's record, which fills in keys that
 * the reply lacks, and checks how clans are found by id.
 */
#include "game/backend/player_statistics.h"

#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/social/clans.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class PlayerStatisticsTest : public SceneTest {
protected:
    // The clans are shared between tests, so they are emptied before any id is looked up.
    PlayerStatisticsTest() {
        data::Clans::Reset();
        profile = engine::Object::Create("App")->Add<GameParamsScript>();
        profile->Init();
        profile->playerId = 5;
        profile->playerFrags = 40;
        profile->playerName = "Ada";
    }

    UserStatistic Decode(std::string_view json) { return PlayerStatistics::Decode(*engine::ParseJson(json), *profile); }

    engine::Ref<GameParamsScript> profile;
};

TEST_F(PlayerStatisticsTest, MissingKeysComeFromTheLocalRecord) {
    // The level is sent one lower than it is held, so "6" gives 7. The clothes fill seven places,
    // with -1 for the blank one and those past the end.
    UserStatistic other = Decode(R"({"data": {"id": 9, "name": "Bo", "level": "6", "curclothes": "3;;5"}})");
    EXPECT_EQ(other.playerId, 9);
    EXPECT_EQ(other.playerName, "Bo");
    EXPECT_EQ(other.playerFrags, 40);
    EXPECT_EQ(other.battles, 0);
    EXPECT_EQ(other.playerLevel, 7);
    EXPECT_EQ(other.curclothes, (std::vector<int>{3, -1, 5, -1, -1, -1, -1}));
    EXPECT_FALSE(other.clan);
    EXPECT_EQ(other.clanfullName(), "");

    UserStatistic clanned = Decode(R"({"data": {"id": 9, "clan": 12}})");
    ASSERT_TRUE(clanned.clan);
    EXPECT_EQ(clanned.clan->name, "---");
    // An id sent as text finds the same clan object as the number.
    EXPECT_EQ(Decode(R"({"data": {"id": 10, "clan": "12"}})").clan, clanned.clan);
    UserStatistic named = Decode(R"({"data": {"id": 11, "clan": 13, "clanName": "Night Owls", "clanSName": "OWL"}})");
    ASSERT_TRUE(named.clan);
    EXPECT_EQ(named.clanfullName(), "Night Owls [OWL]");

    // An array in place of the table gives a blank record, not a copy of the local one: the id is
    // 0, not 5.
    UserStatistic empty = Decode(R"({"data": []})");
    EXPECT_EQ(empty.playerId, 0);
    EXPECT_TRUE(empty.playerName.empty());
}

}  // namespace
}  // namespace velk
