/*
 * Checks that a content folder loads as a bundle whose files and pictures are looked up by bare
 * name, and that a missing folder or one outside the content gives none.
 */
#include "engine/assets/bundle.h"

#include <gtest/gtest.h>

#include "engine/assets/content.h"
#include "engine/base/files.h"

namespace engine {
namespace {

TEST(BundleTest, AFolderAnswersForItsFilesByTheirBareNames) {
    std::shared_ptr<Bundle> bundle = Bundle::Load("templates/test");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Find("Assets/Guns/probe_pair.asset"), "templates/test/probe_pair");
    EXPECT_EQ(bundle->Find("lamp"), "templates/test/lamp");
    // A file absent from this folder gives an empty result.
    EXPECT_FALSE(bundle->Find("wide_probe"));
    EXPECT_FALSE(Bundle::Load("no_such_folder"));
    EXPECT_FALSE(Bundle::Load("../tests"));
}

TEST(BundleTest, AFolderOfPicturesAloneIsABundleAndKeepsThemApartFromItsFiles) {
    TemporaryFolder folder;
    WriteFile(folder.path() / "pictures/weapons/rifle.png", "png");
    WriteFile(folder.path() / "pictures/lamp.yaml", "name: lamp\n");
    WriteFile(folder.path() / "only_pictures/star.png", "png");
    // Declared after the folder, so it is destroyed first, while the folder still exists.
    Subscription seeing = IncludeContentFolder(folder.path());

    std::shared_ptr<Bundle> bundle = Bundle::Load("pictures");
    ASSERT_TRUE(bundle);
    // Directory and extension are dropped from the question, so icons/rifle.png matches
    // weapons/rifle.
    EXPECT_EQ(bundle->FindPicture("Assets/icons/rifle.png"), "pictures/weapons/rifle");
    EXPECT_FALSE(bundle->Find("rifle"));
    EXPECT_FALSE(bundle->FindPicture("lamp"));
    std::shared_ptr<Bundle> pictures = Bundle::Load("only_pictures");
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->FindPicture("star"), "only_pictures/star");
}

}  // namespace
}  // namespace engine
