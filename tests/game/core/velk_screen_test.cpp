#include "game/core/velk_screen.h"

#include "engine/host/preferences.h"
#include "engine/render/quality.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using VelkScreenTest = SceneTest;

TEST_F(VelkScreenTest, StepsScaleThePictureAndGoBackDownToo) {
    engine::Preferences::DeleteAll();
    VelkScreen::SetResolutionIndex(0);  // the step is kept for the run, whatever ran before
    VelkScreen::SetResolutionIndex(3);
    EXPECT_FLOAT_EQ(engine::Quality::pictureScale(), 0.8f);
    EXPECT_TRUE(engine::Preferences::Has("DeviceScreenResolution_wigth"));
    // Back to step 1 from above the two entries, and the entry is the nearest one meanwhile.
    EXPECT_EQ(VelkScreen::screenResolution(), VelkScreen::screenResolutions()[1]);
    VelkScreen::SetResolutionIndex(1);
    EXPECT_FLOAT_EQ(engine::Quality::pictureScale(), 0.6f);
    VelkScreen::SetResolutionIndex(5);
    EXPECT_FLOAT_EQ(engine::Quality::pictureScale(), 1);
    EXPECT_EQ(VelkScreen::resolution_index(), 5);
}

}  // namespace
}  // namespace velk
