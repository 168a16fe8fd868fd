/*
 * Loads a scene of links and checks that a good link leads to its target scene, while a link
 * without one cannot be found.
 */
#include "apps/launcher/demo/scene_link.h"

#include "engine/scene/scene.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using SceneLinkTest = SceneTest;

TEST_F(SceneLinkTest, ALinkOpensItsSceneAndOneToNowhereIsHidden) {
    engine::LoadScene("demo/links");
    RunFrames();
    EXPECT_FALSE(engine::FindObject("nowhere"));
    ASSERT_TRUE(engine::FindObject("there"));
    engine::FindObject("there")->Get<SceneLink>()->Open();
    // The scene's name is checked only after frames have run.
    RunFrames();
    EXPECT_EQ(engine::SceneName(), "demo/links_target");
    EXPECT_TRUE(engine::FindObject("arrived"));
}

}  // namespace
}  // namespace velk
