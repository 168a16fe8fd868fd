/*
 * Pins the level curve from both sides: the total experience at which a level starts, and the
 * level that a total reaches. The last test checks the progress bar derived from them, as a
 * length, a filled part and their ratio. The functions are static and take what they need as
 * arguments, so no scene is set up.
 */
#include "game/core/level_curve.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(LevelCurveTest, LevelsStartWhereTheCurveSays) {
    struct Case {
        int level, exp;
    };
    for (Case c : {Case{-3, 0},
                   {0, 0},
                   {1, 700},
                   {2, 1400},
                   {3, 2400},
                   {4, 4000},
                   {5, 6200},
                   {10, 26200},
                   {19, 100000},
                   {20, 111200},
                   {21, 125000},
                   {30, 456200},
                   {39, 1160000},
                   {40, 1261200},
                   {41, 1371000},
                   {50, 2926200},
                   {100, 30151200}}) {
        EXPECT_EQ(LevelCurve::GetExp(c.level), c.exp) << c.level;
    }
    // A level far up the curve saturates at the largest int instead of overflowing.
    EXPECT_EQ(LevelCurve::GetExp(1000000), std::numeric_limits<int>::max());
}

TEST(LevelCurveTest, ExperienceReachesALevelUpToTheHighestAllowed) {
    struct Case {
        int exp, current, max, level;
    };
    // The ceiling is the larger of max and current: 99999999 from level 60 with max 50 stays at
    // 60. Below it the total decides, so the level may also fall: 700 from level 30 gives 1.
    for (Case c : {Case{0, 0, 100, 0},
                   {699, 0, 100, 0},
                   {700, 0, 100, 1},
                   {-5, 0, 100, 0},
                   {2926199, 0, 100, 49},
                   {2926200, 0, 50, 50},
                   {99999999, 0, 50, 50},
                   {99999999, 0, 100, 100},
                   {125000, 20, 100, 21},
                   {700, 30, 100, 1},
                   {456300, 30, 100, 30},
                   {1000000, 60, 50, 37},
                   {99999999, 60, 50, 60},
                   {5000, 3, 0, 3}}) {
        EXPECT_EQ(LevelCurve::GetLevel(c.exp, c.current, c.max), c.level) << c.exp << " from " << c.current;
    }
}

TEST(LevelCurveTest, TheBarOfTheCurrentLevel) {
    // Level 3 runs from 2400 to 4000, a length of 1600, and a total of 3000 fills 600 / 1600 =
    // 0.375 of it.
    EXPECT_EQ(LevelCurve::GetExpToLevelUp(3, 2400), 1600);
    EXPECT_EQ(LevelCurve::GetExpFromLevelUp(3, 3000), 600);
    EXPECT_FLOAT_EQ(LevelCurve::GetExpToLevelUpAlpha(3, 3000), 0.375f);
    // A total below the level's own start is measured from zero to the start of level 4 instead:
    // 1000 / 4000 = 0.25.
    EXPECT_EQ(LevelCurve::GetExpFromLevelUp(3, 1000), 1000);
    EXPECT_EQ(LevelCurve::GetExpToLevelUp(3, 1000), 4000);
    EXPECT_FLOAT_EQ(LevelCurve::GetExpToLevelUpAlpha(3, 1000), 0.25f);
}

}  // namespace
}  // namespace velk
