/*
 * Checks when a clan war may be started and what the clan page shows about it. The countdown and
 * the refusal are plain functions of their arguments. The war box is a component instead: each
 * case gives the profile a clan and a window length, then calls ClanWarTick, which reads them and
 * switches the box's objects on or off.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_statistics.h"
#include "game/social/clans.h"
#include "game/social/clanwar/clan_war_clock.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

TEST(ClanWarClockTest, CountdownReadsHoursMinutesAndSeconds) {
    EXPECT_EQ(ClanWarClock::Countdown(1), "0:00:01");
    // Hours are not padded, minutes and seconds are. A negative time reads as zero.
    EXPECT_EQ(ClanWarClock::Countdown(30 * 60), "0:30:00");
    EXPECT_EQ(ClanWarClock::Countdown(5 * 3600 + 30 * 60), "5:30:00");
    EXPECT_EQ(ClanWarClock::Countdown(-4), "0:00:00");
}

TEST(ClanWarClockTest, OnlyTheMasterOfASquadOfThreeClanMatesStartsAWar) {
    auto own = std::make_shared<data::ClanInfo>();
    own->id = 7;
    auto other = std::make_shared<data::ClanInfo>();
    other->id = 8;
    auto member = [](std::shared_ptr<data::ClanInfo> clan) {
        UserStatistic statistic;
        statistic.clan = std::move(clan);
        return statistic;
    };
    // Each list breaks one condition at most. Mixed and clanless have the right number of members,
    // and the list of two is all of one clan, so the reason for a refusal is unambiguous.
    std::vector<UserStatistic> mates{member(own), member(own), member(own)};
    std::vector<UserStatistic> mixed{member(own), member(other), member(own)};
    std::vector<UserStatistic> clanless{member(own), member(nullptr), member(own)};
    std::vector<UserStatistic> two{member(own), member(own)};
    struct Case {
        bool squad, master;
        const std::vector<UserStatistic>* members;
        int ownClan;
        std::optional<std::string_view> refusal;
    };
    // The conditions are tested in a fixed order: squad, master, number of members, clan. The
    // second case has neither a squad nor the master's place and reports only the squad. Own clan
    // 0 is refused even though the three members agree with each other.
    for (const Case& c : {Case{true, true, &mates, 7, std::nullopt}, Case{false, false, &mates, 7, "No squad"},
                          Case{true, false, &mates, 7, "Not master"}, Case{true, true, &two, 7, "Not 3 players"},
                          Case{true, true, &mixed, 7, "Bad clan"}, Case{true, true, &clanless, 7, "Bad clan"},
                          Case{true, true, &mates, 0, "Bad clan"}}) {
        EXPECT_EQ(ClanWarStartRefusal(c.squad, c.master, *c.members, c.ownClan), c.refusal)
            << c.squad << c.master << c.members->size() << " " << c.ownClan;
    }
}

/// The own clan page's war box for a player of each role, with no server clock: the window of midnight.
class ClanWarControlsTest : public SceneTest {
protected:
    ClanWarControlsTest() {
        // Clans are held statically, so those of an earlier test are cleared first.
        data::Clans::Reset();
        profile = engine::Object::Create("profile")->Add<GameParamsScript>();
        profile->playerId = 7;
        controls = engine::Instantiate(engine::LoadTemplate("social/clanwar/war_controls"))->Get<ClanWarControls>();
    }
    // The member's id must equal the profile's player id, 7, for the role to count as the player's
    // own.
    void JoinAs(data::ClanRole role) {
        auto clan = std::make_shared<data::ClanInfo>();
        clan->id = 3;
        data::ClanMember me;
        me.id = 7;
        me.role = role;
        clan->members = {me};
        profile->SetClan(clan);
    }

    engine::Ref<GameParamsScript> profile;
    engine::Ref<ClanWarControls> controls;
};

TEST_F(ClanWarControlsTest, AMemberAboveThePlainOneLeadsAWarWhileTheWindowIsOpen) {
    struct Case {
        data::ClanRole role;
        int battleMinutes;
        bool open, button, blocked;
    };
    // The role old is the lowest that gets the button; a plain member sees the blocking label in
    // its place. A window of 0 minutes is closed even at its start, and then neither the button
    // nor the label shows, whatever the owner's rank.
    for (const Case& c :
         {Case{data::ClanRole::def, 30, true, false, true}, Case{data::ClanRole::old, 30, true, true, false},
          Case{data::ClanRole::owner, 30, true, true, false}, Case{data::ClanRole::owner, 0, false, false, false}}) {
        JoinAs(c.role);
        profile->clanWarConfig->BattleMinutes = c.battleMinutes;
        // The box is brought up to date by this call, so it has to follow both changes to the
        // profile.
        controls->ClanWarTick();
        EXPECT_EQ(controls->clanWarOn->active(), c.open) << static_cast<int>(c.role) << " " << c.battleMinutes;
        EXPECT_EQ(controls->clanWarOff->active(), !c.open);
        EXPECT_EQ(controls->clanWarBtn->active(), c.button) << static_cast<int>(c.role) << " " << c.battleMinutes;
        EXPECT_EQ(controls->blockClanWarLabel->active(), c.blocked) << static_cast<int>(c.role);
    }
}

}  // namespace
}  // namespace velk
