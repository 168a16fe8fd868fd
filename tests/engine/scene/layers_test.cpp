/*
 * Checks layer lookup both ways: a number without a name gives an empty string and logs nothing,
 * while an unknown name, matched by case, logs an error.
 */
#include "engine/scene/layers.h"

#include "tests/support/scene_test.h"

namespace engine {
namespace {

using LayersTest = SceneTest;

TEST_F(LayersTest, LayersAreNamedByTheirTable) {
    EXPECT_EQ(LayerNamed("Cubes"), 8);
    EXPECT_EQ(LayerNamed("FPSWeapon"), 21);
    EXPECT_EQ(LayerName(10), "Player");
    EXPECT_EQ(LayerName(15), "Transport");
    EXPECT_EQ(LayerName(16), "");
    EXPECT_EQ(LayerName(-1), "");
    EXPECT_EQ(LayerNamed("cubes"), std::nullopt);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("There is no layer called \"cubes\" in config/layers.yaml"));
}

}  // namespace
}  // namespace engine
