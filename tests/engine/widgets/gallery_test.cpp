#include "engine/input/input.h"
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
    /// Through the device's queue, as the host and the driver hand input over.
    void Click(std::string_view path) {
        using Input::Event;
        Vec2 at = Centre(path);
        Input::Queue({.kind = Event::Kind::MouseMove, .position = at});
        Input::Queue({.kind = Event::Kind::MouseButton, .down = true, .position = at});
        RunFrames();
        Input::Queue({.kind = Event::Kind::MouseButton, .down = false, .position = at});
        RunFrames();
    }
    void Type(std::string text) {
        Input::Queue({.kind = Input::Event::Kind::Text, .text = std::move(text)});
        RunFrames();
    }
    void Press(std::string key) {
        Input::Queue({.kind = Input::Event::Kind::Key, .key = key, .down = true});
        RunFrames();
        Input::Queue({.kind = Input::Event::Kind::Key, .key = std::move(key), .down = false});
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
    // A tap of a finger.
    Input::Queue(
        {.kind = Input::Event::Kind::Touch, .down = true, .touchId = 0, .position = Centre("ui/forms/normal")});
    Input::Queue(
        {.kind = Input::Event::Kind::Touch, .down = false, .touchId = 0, .position = Centre("ui/forms/normal")});
    RunFrames(3);
    EXPECT_TRUE(FindObject("ui/forms/normal")->Get<Toggle>()->value());
    EXPECT_FALSE(FindObject("ui/forms/hard")->Get<Toggle>()->value());
    Click("ui/tabs/tab_bar/tabs/third");
    EXPECT_FALSE(FindObject("ui/tabs/tab_bar/tabs/first")->Get<Toggle>()->value());

    Click("ui/forms/name");
    Type("Adb");
    Press("backspace");
    Type("a");
    Press("return");
    EXPECT_EQ(FindObject("ui/forms/name")->Get<TextInput>()->value(), "Ada");
    EXPECT_EQ(Text("ui/buttons/status"), "Name submitted");

    Ref<Object> window = FindObject("ui/lists/list/window");
    float start = window->localPosition().y;
    Input::Queue({.kind = Input::Event::Kind::MouseMove, .position = Centre("ui/lists/list/window")});
    Input::Queue({.kind = Input::Event::Kind::Wheel, .delta = {0, -2}});
    RunFrames();
    EXPECT_NEAR(window->localPosition().y, start - 96, 0.01f);
    Click("ui/lists/list/window/rows/row3");
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace engine
