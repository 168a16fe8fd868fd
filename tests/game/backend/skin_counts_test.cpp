/*
 * Checks how SkinArray keeps counts and weapon marks by skin id, grows for high ids and refuses
 * negative ones.
 */
#include "game/backend/skin_counts.h"

#include "tests/support/scene_test.h"

namespace velk {
namespace {

using SkinArrayTest = SceneTest;

TEST_F(SkinArrayTest, MarksCountForTheirWeaponUntilTheCountDropsToZeroAndIdsPastTheTableGrowIt) {
    SkinArray skins;
    skins.Mark(40, 5);
    EXPECT_EQ(skins.Get(40, 5), 1);
    EXPECT_EQ(skins.Get(40, 6), 0);
    skins.Set(40, 3);
    EXPECT_EQ(skins.Get(40, 6), 3);
    skins.Set(40, 0);
    EXPECT_EQ(skins.Get(40, 5), 0);

    skins.Set(300, 2);  // a registry id past the first table
    skins.Mark(301, 1);
    EXPECT_EQ(skins[300], 2);
    EXPECT_EQ(skins.Get(301, 1), 1);
    // The highest id written is 301, so the length is 302; reading beyond it gives 0.
    EXPECT_EQ(skins.Length(), 302u);
    EXPECT_EQ(skins[5000], 0);
    skins.Set(-1, 1);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("weapon skins: there is no skin -1"));
}

}  // namespace
}  // namespace velk
