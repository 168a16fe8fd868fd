#include "engine/assets/bundle.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BundleTest, AFolderAnswersForItsFilesByTheirBareNames) {
    std::shared_ptr<Bundle> bundle = Bundle::Load("templates/test");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Find("Assets/Guns/probe_pair.asset"), "templates/test/probe_pair");
    EXPECT_EQ(bundle->Find("lamp"), "templates/test/lamp");
    EXPECT_FALSE(bundle->Find("wide_probe"));
    EXPECT_FALSE(Bundle::Load("no_such_folder"));
    EXPECT_FALSE(Bundle::Load("../tests"));
}

}  // namespace
}  // namespace engine
