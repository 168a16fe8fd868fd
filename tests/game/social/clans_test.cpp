/*
 * Checks how clan JSON becomes shared records and how those records drive the tag check, the
 * cached own-clan answer and the paid upgrade. The Clans calls are static, so what one test parses
 * or caches would reach the next; the fixture resets that state first and then creates a profile
 * whose id matches the owner in the sample JSON. The upgrade and cache tests hand a parsed record
 * to the profile and watch what changes, with no backend client present.
 */
#include "game/social/clans.h"

#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "tests/support/scene_test.h"

namespace velk::data {
namespace {

engine::Value Json(std::string_view text) {
    std::optional<engine::Value> value = engine::ParseJson(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(engine::Value());
}

// The extra text lands just before the closing brace, so it must begin with a comma. The level is
// a string on purpose: "3" has to be read as the number 3.
std::string Clan(int id, std::string_view extra = "") {
    return fmt::format(R"({{"id": {}, "name": "[ff5252]Red[-] Fox", "sname": "RFX", "players": 4, "level": "3",
                           "frags": 1, "kills": 2, "wins": 3, "loses": 4, "owner": 77, "home": "h", "type": "open",
                           "rating": 500, "minrank": 2{}}})",
                       id, extra);
}

class ClansTest : public SceneTest {
protected:
    ClansTest() {
        Clans::Reset();
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->playerId = 77;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(ClansTest, OneRecordPerIdWithTheNewestValues) {
    std::shared_ptr<ClanInfo> first = Clans::parseClan(Json(Clan(5, R"(, "place": 8)")));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "Red Fox");
    EXPECT_EQ(first->fullName(), "Red Fox [RFX]");
    EXPECT_EQ(first->clanType, 0);
    EXPECT_EQ(first->maxMembers(), 25);
    // Added by hand, since neither answer carries members: the second parse must update this same
    // record and leave the list alone. The place 8 survives too, because the second answer does
    // not name it.
    first->members.push_back({});
    std::shared_ptr<ClanInfo> second = Clans::parseClan(Json(Clan(5, R"(, "rating": 600)")));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->rating, 600);
    EXPECT_EQ(second->place, 8);
    EXPECT_EQ(second->members.size(), 1u);
    EXPECT_TRUE(second->isOwnedByCurrentPlayer());
    EXPECT_TRUE(second->isAdminCurrentPlayer());

    // A record that lacks required fields gives null and logs one error.
    EXPECT_FALSE(Clans::parseClan(Json(R"({"id": 6, "name": "x"})")));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(ClansTest, TheOwnClansAnswerFillsMembersRequestsAndWars) {
    std::optional<ClanAnswer> answer = Clans::parseClanAnswer(Json(fmt::format(
        R"({{"price": 10, "info": {}, "members": [{{"player": 77, "name": "me", "role": 2, "rating": 5}},
              {{"player": 78, "name": null, "role": 1, "rating": 5}}],
            "items": [{{"player": 9, "name": "asks", "role": 0, "rating": 1, "id": "4", "imhere": 1700000000}}],
            "wars": [{{"s0": 3, "s1": "x", "name1": "Blue", "sname1": "BLU", "r0": 1, "r1": 2, "other": 8}}]}})",
        Clan(5))));
    ASSERT_TRUE(answer && answer->info);
    const ClanInfo& clan = *answer->info;
    // The entry with a null name is dropped, which leaves only player 77. His role 2 is stored as
    // memberType 1 and read back as officer.
    ASSERT_EQ(clan.members.size(), 1u);
    EXPECT_EQ(clan.members[0].memberType, 1);
    EXPECT_FALSE(clan.members[0].imhere);
    EXPECT_EQ(clan.myRole(), ClanRole::officer);
    EXPECT_TRUE(clan.isMember());
    EXPECT_FALSE(clan.isRequestMembership());
    EXPECT_EQ((*clan.requests)[0].index, 4);
    EXPECT_EQ((*clan.requests)[0].imhere, 1700000000);
    EXPECT_EQ((*clan.wars)[0].rivals, "Blue [BLU]");
    EXPECT_EQ((*clan.wars)[0].s1, 0);

    // Without "info" the answer still counts as read; only its clan is null, so callers must test
    // both.
    std::optional<ClanAnswer> none = Clans::parseClanAnswer(Json(R"({"price": 10})"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->info);
}

TEST_F(ClansTest, TagsAreCheckedAgainstTheLastListInAnyCase) {
    EXPECT_TRUE(Clans::checkShortName("rfx"));
    ASSERT_TRUE(Clans::parse(Json(fmt::format("[{}, {}]", Clan(1), Clan(2)))));
    EXPECT_FALSE(Clans::checkShortName("rfx"));
    EXPECT_TRUE(Clans::checkShortName("abc"));
}

TEST_F(ClansTest, ANewClanRecordEmptiesTheOwnClanCache) {
    Clans::Cache("{}");
    int served = 0;
    Clans::Refresh([&](const std::string&) { ++served; }, false);
    EXPECT_EQ(served, 1);
    // The second Refresh finds no cached text and has to load, so its callback is not run and
    // served stays 1.
    profile->SetClan(Clans::parseClan(Json(Clan(5))));
    Clans::Refresh([&](const std::string&) { ++served; }, false);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(TakeErrors().size(), 1u);  // with no backend client to load from
}

TEST_F(ClansTest, AnUpgradePaysForTheNextLevelAtOnce) {
    EXPECT_FALSE(profile->UpgradeClan());
    profile->SetClan(Clans::parseClan(Json(Clan(5))));
    profile->clanConfig = std::make_shared<ClanConfig>();
    profile->clanConfig->clanUpgrades = {100, 200, 300, 400};
    profile->playerMoney = 1000;
    // At level 3 the price is the entry at index 3, 400, so 1000 becomes 600. At level 4 the four
    // prices hold no index 4, and the next try is refused without a charge.
    EXPECT_TRUE(profile->UpgradeClan());
    EXPECT_EQ(profile->clan()->level, 4);
    EXPECT_EQ(profile->playerMoney, 600);
    EXPECT_FALSE(profile->UpgradeClan());
    EXPECT_EQ(profile->playerMoney, 600);
    // Two refusals, and the one request without a backend client.
    EXPECT_EQ(TakeErrors().size(), 3u);
}

}  // namespace
}  // namespace velk::data
