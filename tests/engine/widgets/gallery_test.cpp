#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine {
namespace {

/// The gallery scene, driven as a player would.
class GalleryTest : public SceneTest {
protected:
    GalleryTest() {
        UiRoot::SetWindowSize({1280, 720});
        LoadScene("widget_gallery");
        RunFrames(2);
    }

    Vec2 Centre(std::string_view path) {
        Ref<Object> object = FindObject(path);
        EXPECT_TRUE(object) << path;
        return object ? object->Get<Widget>()->screenRect().center() * UiRoot::roots().back()->pixelScale() : Vec2{};
    }
    void Click(std::string_view path) {
        Vec2 at = Centre(path);
        UiEvents::MouseMove(at);
        UiEvents::PointerDown(UiEvents::kLeftMouse, at);
        RunFrames();
        UiEvents::PointerUp(UiEvents::kLeftMouse, at);
        RunFrames();
    }
    std::string Text(std::string_view path) { return FindObject(path)->Get<Label>()->text(); }
};

TEST_F(GalleryTest, ItsWidgetsAnswerClicksTypingAndTheWheel) {
    Click("ui/buttons/play");
    EXPECT_EQ(Text("ui/buttons/status"), "Play clicked");
    Click("ui/buttons/shop");
    EXPECT_EQ(Text("ui/buttons/status"), "Play clicked");

    EXPECT_TRUE(FindObject("ui/forms/easy")->Get<Toggle>()->value());
    Click("ui/forms/hard");
    EXPECT_FALSE(FindObject("ui/forms/easy")->Get<Toggle>()->value());
    EXPECT_TRUE(FindObject("ui/forms/hard")->Get<Toggle>()->value());
    Click("ui/tabs/tab_bar/tabs/third");
    EXPECT_FALSE(FindObject("ui/tabs/tab_bar/tabs/first")->Get<Toggle>()->value());

    Click("ui/forms/name");
    UiEvents::TypeText("Ada");
    UiEvents::PressKey("return");
    RunFrames();
    EXPECT_EQ(FindObject("ui/forms/name")->Get<TextInput>()->value(), "Ada");
    EXPECT_EQ(Text("ui/buttons/status"), "Name submitted");

    Ref<Object> window = FindObject("ui/lists/list/window");
    float start = window->localPosition().y;
    UiEvents::Wheel(Centre("ui/lists/list/window"), -2);
    RunFrames();
    EXPECT_NEAR(window->localPosition().y, start - 96, 0.01f);
    Click("ui/lists/list/window/rows/row3");
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace engine
