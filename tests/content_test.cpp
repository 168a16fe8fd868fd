#include "engine/assets/content_check.h"
#include "tests/support/scene_test.h"

using ContentTest = SceneTest;

TEST_F(ContentTest, AllContentLoadsWithoutAnError) {
    engine::CheckAllContent();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}
