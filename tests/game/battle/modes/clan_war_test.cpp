/*
 * Plays an offline clan war in a scene, from a player's entry into a team to the rating in the
 * result. The fixture makes the room and the profile first. A test then sets the room's
 * properties, which carry the clan ids in one string and each rating under rc plus the clan's id,
 * and Begin attaches the mode to a battle. Running frames lets the player enter, while the war's
 * own tick has to be driven by hand.
 */
#include <memory>

#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/clanwar/clan_war_controller.h"
#include "game/battle/network_object.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/social/clans.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

constexpr int kOwnClan = 9, kRival = 7;

/// An offline clan war of the local player, whose clan is 9 unless a test says otherwise.
class ClanWarTest : public SceneTest {
protected:
    ClanWarTest() {
        MakeBattleGround();
        OrdaneNetwork::SetOfflineMode(true);
        EXPECT_TRUE(OrdaneNetwork::CreateRoom("practice"));
        profile = engine::Object::Create("profile")->Add<GameParamsScript>();
        // The wait is cut to 5 s, which the 6 s run in the test of the start outlasts.
        profile->clanWarConfig->warmupTime = 5;
        SetClan(kOwnClan);
    }

    void SetClan(int id) {
        std::shared_ptr<data::ClanInfo> clan;
        // Id 0 leaves the pointer empty, so the profile holds no clan at all instead of a clan
        // numbered 0.
        if (id) {
            clan = std::make_shared<data::ClanInfo>();
            clan->id = id;
        }
        profile->SetClan(clan);
    }

    static void SetRoom(const engine::Table& properties) { OrdaneNetwork::room()->SetCustomProperties(properties); }
    static std::string Cids(int first, int second) {
        return ServerScript::GetServerCode(first, 4) + ServerScript::GetServerCode(second, 4);
    }

    /// The battle controller stands still, as no map loads: the test begins the war and runs its tick.
    engine::Ref<GTClanWar> Begin() {
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        battle->SetEnabled(false);
        battle->gameType = GameType::clanwar;
        battle->gameStartTime = static_cast<float>(engine::Time::unscaledNow());
        engine::Ref<GTClanWar> mode = battle->object()->Add<GTClanWar>();
        battle->NO->Bind(mode.get());
        mode->BeginGame();
        return mode;
    }
    static void Tick(const engine::Ref<GTClanWar>& mode, int frames) {
        for (int i = 0; i < frames; ++i) {
            mode->UpdateTick();
            RunFrames(1);
        }
    }

    engine::Ref<GameParamsScript> profile;
    engine::Ref<BattleControllerScript> battle;
};

TEST_F(ClanWarTest, EachPlayerEntersTheTeamOfHisClanOnceTheRoomNamesTheClans) {
    engine::Ref<GTClanWar> mode = Begin();
    RunFrames(20);
    EXPECT_FALSE(battle->ps) << "no war before the room names its clans";
    // The own clan stands second in the string, hence team 1. The test of the start puts it first
    // and expects team 0.
    SetRoom({{"cids", Cids(kRival, kOwnClan)}});
    RunFrames(20);
    ASSERT_TRUE(battle->ps);
    EXPECT_EQ(battle->ps->team, 1);
    EXPECT_EQ(mode->clanids(), (std::array<int, 2>{kRival, kOwnClan}));
}

TEST_F(ClanWarTest, APlayerOfNeitherClanOrOfNoneNeverEnters) {
    struct Case {
        int own;
        std::string cids;
    };
    // In the first case the player has no clan and the room's second id is the padding 0, which
    // must not count as a match. In the second, clan 5 is neither 7 nor 9.
    for (const Case& c : {Case{0, Cids(kRival, 0)}, Case{5, Cids(kRival, kOwnClan)}}) {
        SetClan(c.own);
        SetRoom({{"cids", c.cids}});
        Begin();
        RunFrames(20);
        EXPECT_FALSE(battle->ps) << c.own << " " << c.cids;
        // The battle is removed and a frame run before the next case builds its own, so the cases
        // do not share one.
        battle->object()->SetActive(false);
        engine::Destroy(battle->object());
        RunFrames(1);
    }
}

TEST_F(ClanWarTest, TheWarWaitsForBothTeamsAndThenStartsWithTheFullClock) {
    SetRoom({{"cids", Cids(kOwnClan, kRival)}});
    engine::Ref<GTClanWar> mode = Begin();
    RunFrames(20);
    ASSERT_TRUE(battle->ps);
    EXPECT_EQ(battle->ps->team, 0);
    // A score from before the start, which the start has to clear.
    battle->teamScore[0] = 3;
    Tick(mode, 30);
    EXPECT_FALSE(mode->started()) << "one team alone waits";
    // The longest wait passes: the war starts anyway, from no score and with the battle's whole length.
    RunSeconds(6);
    // Passing time does not tick the mode here, so it can act on the expired wait only now.
    Tick(mode, 2);
    EXPECT_TRUE(mode->started());
    EXPECT_EQ(battle->teamScore[0], 0);
    EXPECT_EQ(battle->gameProcess, GameProcess::game);
}

TEST_F(ClanWarTest, TheResultCarriesTheOwnClansNewRatingAndItsChange) {
    SetRoom({{"cids", Cids(kRival, kOwnClan)}, {"warid", 4}, {"rc7", 1000}, {"rc9", 1000}});
    engine::Ref<GTClanWar> mode = Begin();
    RunFrames(20);
    // The own clan is team 1, so 5 against 3 is its win. From equal ratings of 1000 that gives
    // 1015, a change of 15.
    battle->teamScore = {3, 5, 0, 0};
    EndGameStats stats = mode->CalcGameStats({});
    ASSERT_TRUE(stats.customProps);
    EXPECT_EQ((*stats.customProps)[0].AsInt(), 1015);
    EXPECT_EQ((*stats.customProps)[1].AsInt(), 15);
    EXPECT_EQ(mode->warId(), 4);
    // Without the ratings the record stays as it was.
    SetRoom({{"rc7", engine::Value()}});
    // Only the rival's rating was cleared: one missing rating is enough to leave the properties
    // out.
    EXPECT_FALSE(mode->CalcGameStats({}).customProps);
}

}  // namespace
}  // namespace velk
