/*
 * Checks the battle arithmetic that the profile does by itself, on an object without a backend
 * client: lose points, the win history, the totals read from a report's reply and the
 * pseudo-random sequence. Each test starts from cleared preferences, because the lose points are
 * written there and would carry over.
 */
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class BattleBookkeepingTest : public SceneTest {
protected:
    BattleBookkeepingTest() {
        engine::Preferences::DeleteAll();
        profile = engine::Object::Create("App")->Add<GameParamsScript>();
    }

    engine::Ref<GameParamsScript> profile;
};

// A draw gives 0.5 and two losses stop at the maximum of 3. A win at 1.5 takes off 2.5, and the
// second win would lead to -2 but stops at 0.
TEST_F(BattleBookkeepingTest, LosePointsStayWithinTheirBounds) {
    using End = GameParamsScript::EndGameType;
    profile->EndGameLosePointAccrue = 2;
    profile->KdLosePointsAccrue = 0.5f;
    profile->MaxLosePoints = 3;
    profile->RecalcLosePoints(End::draw, 0);
    EXPECT_FLOAT_EQ(profile->CurrentLosePoints(), 0.5f);
    profile->RecalcLosePoints(End::lose, 0);
    profile->RecalcLosePoints(End::lose, 0);
    EXPECT_FLOAT_EQ(profile->CurrentLosePoints(), 3);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("playerlosepoints"), 3);
    profile->RecalcLosePoints(End::win, 1.5f);
    EXPECT_FLOAT_EQ(profile->CurrentLosePoints(), 0.5f);
    profile->RecalcLosePoints(End::win, 1.5f);
    EXPECT_FLOAT_EQ(profile->CurrentLosePoints(), 0);
}

TEST_F(BattleBookkeepingTest, TheWinHistoryKeepsSixteenBattles) {
    // The seventeenth win pushes out the first, so the sum stays 16. The loss after it replaces
    // another win, so the result is a number of wins and not a share.
    for (int i = 0; i < 17; ++i) profile->PushWinrate(true);
    EXPECT_FLOAT_EQ(profile->playerWinrate(), 16);
    profile->PushWinrate(false);
    EXPECT_FLOAT_EQ(profile->playerWinrate(), 15);
    // A second profile reads the history back, so pushing a result has to store it without a
    // separate save.
    engine::Ref<GameParamsScript> later = engine::Object::Create("Later")->Add<GameParamsScript>();
    later->LoadBattleHistory();
    EXPECT_FLOAT_EQ(later->playerWinrate(), 15);
}

TEST_F(BattleBookkeepingTest, TheReportsTotalsAndTheSequence) {
    profile->playerLevelIndex = 3;
    profile->newLevelBonus = 5;
    profile->playerMoney3 = 10;
    // The first reply begins with 1, the second with 0 but has only three fields; both are
    // refused. In the full one, counting from 0, fields 2 to 6 are the new totals, which replace
    // the old ones.
    EXPECT_FALSE(profile->SendLevelDoneDone("1^15"));
    EXPECT_FALSE(profile->SendLevelDoneDone("0^15^1"));
    EXPECT_TRUE(profile->SendLevelDoneDone("0^15^900^12^450^4^130^gifts^cards^exp"));
    EXPECT_EQ(profile->playerExp, 900);
    EXPECT_EQ(profile->playerFrags, 12);
    EXPECT_EQ(profile->playerMoney, 450);
    EXPECT_EQ(profile->playerLevelIndex, 4);
    EXPECT_EQ(profile->playerRating, 130);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 15) << "the gift of the level gained, as the backend gives it";
    EXPECT_TRUE(profile->SendLevelDoneDone("0^15^950^12^450^4^130^gifts^cards^exp"));
    EXPECT_FLOAT_EQ(profile->playerMoney3, 15) << "no gift without a level gained";

    // Outside a room every client starts from the same seed.
    EXPECT_FLOAT_EQ(profile->GetPseudoRandValue(), 0.31f);
    // The seed 33231 gave 0.31 from its last two digits. The next is 1495419 & 0xFFFF = 53627,
    // which gives 0.27.
    EXPECT_FLOAT_EQ(profile->GetPseudoRandValue(), static_cast<float>(((33231 * 45 + 24) & 0xFFFF) % 100) / 100);
}

}  // namespace
}  // namespace velk
