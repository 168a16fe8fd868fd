/*
 * Exercises the BattlePass rules on a profile: cards reached, what can be collected on either
 * line, the season's window, experience per battle and the backend's collect answer. The tests
 * change the profile's fields and ask the pass again; RefreshBattlepassCards runs before the calls
 * that pass false. Collecting is tracked as experience rather than card numbers, so a counter of
 * 200 means card 2 was collected last.
 */
#include "game/economy/battle_pass.h"

#include "engine/base/clock.h"
#include "engine/base/date.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/ui/framework/hot_marker.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// The wall seconds already include the local offset, so formatting them as UTC prints local time
// without shifting it twice.
std::string Stamp(std::int64_t wallSeconds) {
    return engine::Date::Utc(static_cast<double>(wallSeconds)).ToString("yyyy-MM-dd HH:mm:ss");
}

/// A season of four cards at 0, 100, 200 and 300, each with a free reward, the VIP line on cards 1 and 3.
class BattlePassTest : public SceneTest {
protected:
    BattlePassTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->Init();
        auto season = std::make_shared<SeasonConfigObj>();
        for (int experience : {0, 100, 200, 300}) {
            auto card = std::make_shared<BPCardParamsObj>();
            card->experience = experience;
            card->item = {InventarType::Money, 0, 50};
            if (experience == 100 || experience == 300) card->itemVIP = {InventarType::Coin, 0, 5};
            season->cards.push_back(card);
        }
        season->NumberCards();
        profile->seasonItems = {season};
        // A season of 30 days that ends in ten days.
        profile->nextBP = Stamp(BattlePass::LocalNow() + 10 * 86400);
        profile->daysBP = 30;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(BattlePassTest, CardsReachedAndLevels) {
    BattlePass pass(*profile);
    profile->battlepassExp = 250;
    // 250 reaches cards 0 to 2, so 3 is next. Indexes out of range are accepted: 7 reads the last
    // card's 300 and -1 reads 0.
    EXPECT_EQ(pass.GetNextBattlepassCard(true), 3);
    EXPECT_EQ(pass.BPCardExp(3), 300);
    EXPECT_EQ(pass.BPCardExp(7), 300);
    EXPECT_EQ(pass.BPCardExp(-1), 0);
    for (auto [exp, level] : {std::pair{50, 0}, {100, 1}, {299, 2}, {5000, 3}, {0, 0}}) {
        EXPECT_EQ(pass.GetBattlepassLevelFromExp(exp), level) << exp;
    }
}

TEST_F(BattlePassTest, EachLineIsCollectedInTurn) {
    BattlePass pass(*profile);
    profile->battlepassExp = 250;
    EXPECT_EQ(pass.GetCollectableFreeCard(true), 1);
    profile->bonusCollected = 100;
    EXPECT_EQ(pass.GetCollectableFreeCard(true), 2);
    profile->bonusCollected = 200;
    // Card 3 needs 300, more than the 250 reached, so nothing is left; 0 means none.
    EXPECT_EQ(pass.GetCollectableFreeCard(true), 0);

    // Bought: the smaller of the two lines, or the one that has something.
    profile->bonusCollected = 200;
    profile->inventarSpecItems[BattlePass::kPassItem] = static_cast<int>(engine::Clock::Unix());
    ASSERT_TRUE(pass.IsBattlepassBought());
    profile->battlepassExp = 300;
    pass.RefreshBattlepassCards();
    EXPECT_EQ(pass.GetCollectableFreeCard(false), 3);
    EXPECT_EQ(pass.GetCollectableVipCard(false), 1);
    EXPECT_EQ(pass.GetNextCollectableBattlepassCard(), 1);
    // The VIP line now has nothing left, so the smaller number no longer decides and card 3 of the
    // free line is next.
    profile->bonusCollectedVip = 300;
    pass.RefreshBattlepassCards();
    EXPECT_EQ(pass.GetNextCollectableBattlepassCard(), 3);
    pass.ToggleBattlepassMarker();
    EXPECT_TRUE(HotMarker::IsMarked("BattlePass_marker"));
    // Marks outlive the pass object, so this one is taken back for later tests.
    HotMarker::ToggleMark("BattlePass_marker", false);
}

TEST_F(BattlePassTest, TheSeasonWindowAndThePassPrice) {
    BattlePass pass(*profile);
    EXPECT_TRUE(pass.IsBattlepassActive());
    std::int64_t end = *pass.SeasonEnd();
    EXPECT_EQ(*pass.BattlepassStartTime(), end - 30 * 86400);
    // Season dates are local time while a purchase is stored in Unix time; this difference
    // converts between them.
    std::int64_t offset = BattlePass::LocalNow() - static_cast<std::int64_t>(engine::Clock::Unix());
    auto boughtAt = [&](std::int64_t wall) {
        profile->inventarSpecItems[BattlePass::kPassItem] = static_cast<int>(wall - offset);
        return pass.IsBattlepassBought();
    };
    EXPECT_TRUE(boughtAt(end));
    EXPECT_TRUE(boughtAt(end - 30 * 86400));
    // Both ends of the window belong to it; a purchase one second before the start does not count
    // for this season.
    EXPECT_FALSE(boughtAt(end - 30 * 86400 - 1));

    // 430 experience: 9 points, or 12 with the pass; never more than 20.
    profile->inventarSpecItems[BattlePass::kPassItem] = 0;
    EXPECT_EQ(pass.PassExpForBattle(430), 9);
    EXPECT_EQ(pass.PassExpForBattle(1000), 20);
    boughtAt(end);
    EXPECT_FLOAT_EQ(pass.CurrentSeason()->MatchExpDivider(), 37.5f);
    // 430 / 37.5 is 11.47, rounded up to 12.
    EXPECT_EQ(pass.PassExpForBattle(430), 12);
}

TEST_F(BattlePassTest, ARefusedCollectChangesNothing) {
    BattlePass pass(*profile);
    EXPECT_FALSE(pass.ApplyCollectAnswer("100^0^0^$0;50"));
    EXPECT_FALSE(pass.ApplyCollectAnswer("garbage"));
    EXPECT_EQ(profile->bonusCollected, 0);
    // Field two is 1 for the VIP line, so only its counter moves; an empty reward is accepted.
    EXPECT_TRUE(pass.ApplyCollectAnswer("100^1^1^"));
    EXPECT_EQ(profile->bonusCollectedVip, 100);
    EXPECT_EQ(profile->bonusCollected, 0);
}

}  // namespace
}  // namespace velk
