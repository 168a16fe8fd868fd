/*
 * Checks the screen shown for link errors, server errors and a required update, and what its
 * restart button does. The holder's error calls lead to the Empty scene, whose label and buttons
 * depend on the cause. A restart pings the backend, then either returns to the main menu or asks
 * the window to close.
 */
#include "engine/host/window.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "game/core/text/localize.h"
#include "game/ui/screens/empty.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

class ErrorScreenTest : public BackendClientTest {
protected:
    // The window is shared between tests, and the restart test's handler refers to a local
    // counter; left in place, it would outlive that counter.
    ~ErrorScreenTest() override { engine::Window::Instance().closeRequested.Clear(); }

    // The scene change takes a few frames. Fetch the screen again after each new call, since the
    // earlier reference may belong to a scene that is gone.
    engine::Ref<Empty> Screen() {
        RunFrames(3);
        EXPECT_EQ(engine::SceneName(), "Empty");
        return engine::FindFirst<Empty>();
    }
};

TEST_F(ErrorScreenTest, TheFirstLinkErrorShowsItsScreenAndLaterScreensTakeTheirOwnButton) {
    holder->LinkError("refused", "http://127.0.0.1:1/mainScript.php");
    engine::Ref<Empty> screen = Screen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->infoLabel->text(), Localize::Format("link_error", "refused"));
    EXPECT_TRUE(screen->restartButton->activeSelf());
    EXPECT_FALSE(screen->updateButton->activeSelf());

    holder->LinkError("again", "");
    holder->ServerError("broken", "");
    screen = Screen();
    // Later errors are logged but do not replace the first text.
    EXPECT_EQ(screen->infoLabel->text(), Localize::Format("link_error", "refused"));

    holder->UpdateApp();
    screen = Screen();
    EXPECT_EQ(screen->infoLabel->text(), Localize::T("update_app"));
    EXPECT_TRUE(screen->updateButton->activeSelf());
    EXPECT_FALSE(screen->restartButton->activeSelf());
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(testing::HasSubstr("Link Error: refused"), testing::HasSubstr("Link Error: again"),
                                     testing::HasSubstr("Server Error: broken")));
}

TEST_F(ErrorScreenTest, RestartGoesBackToTheMenuWhenTheBackendAnswersAndQuitsWhenItCannot) {
    int closes = 0;
    engine::Window::Instance().closeRequested.Add([&closes] { ++closes; });
    ScriptedBackend backend;
    PointAt(backend.address());
    holder->LinkError("refused", "");
    engine::Ref<Empty> screen = Screen();
    ASSERT_TRUE(screen);
    screen->onRestartClick();
    RunFrames(3);
    // The presence ping first; the main menu that it leads back to then asks for its news and its ban list.
    std::vector<httplib::Params> posts = backend.posts();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts[0].find("requestCode")->second, "32");
    for (std::size_t i = 1; i < posts.size(); ++i)
        EXPECT_THAT(posts[i].find("requestCode")->second, testing::AnyOf("1501", "1601"));
    EXPECT_EQ(closes, 0);
    // Without the main menu's scene, the logged failure to load it proves that the restart tried
    // to go there.
    if (engine::SceneExists("MainMenu")) {
        EXPECT_EQ(engine::SceneName(), "MainMenu");
    } else {
        EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("There is no scene \"MainMenu\"")));
    }

    holder->RestartApp();
    screen = Screen();
    // This backend cannot answer, so the same click must ask to close, exactly once.
    DroppingPort down;
    PointAt(down.address());
    screen->onRestartClick();
    RunFrames(10);
    EXPECT_EQ(closes, 1);
    TakeErrors();
}

}  // namespace
}  // namespace velk
