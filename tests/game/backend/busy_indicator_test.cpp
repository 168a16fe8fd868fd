/*
 * Draws a small screen and reads single pixels to learn whether the client's waiting picture is on
 * it. The scripted server holds each answer back for 20 ms, which leaves time to catch a frame
 * while a request is open. A request sent at once is tried first, then a queued one.
 */
#include "engine/base/clock.h"
#include "engine/host/window.h"
#include "engine/render/texture.h"
#include "game/backend/server_script.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

using engine::Color;
using engine::Picture;

class BusyIndicatorTest : public engine::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::Window::Instance().SetSize({128, 128});
        server = engine::Object::Create("App")->Add<ServerScript>();
        ASSERT_TRUE(server->SetSigningKey(kClientKey));
        server->phpServer = backend.address();
        // Two plain one-pixel pictures. Either colour counts as the indicator, so the test does
        // not depend on which of them is showing.
        server->waitingTex = {engine::Texture::FromPixels({1, 1}, {255, 0, 0, 255}),
                              engine::Texture::FromPixels({1, 1}, {0, 255, 0, 255})};
    }

    static bool IsIndicator(Color color) { return color == kRed || color == kGreen; }

    static constexpr Color kRed = Color::FromBytes(255, 0, 0);
    static constexpr Color kGreen = Color::FromBytes(0, 255, 0);

    ScriptedBackend backend;
    engine::Ref<ServerScript> server;
};

TEST_F(BusyIndicatorTest, ShowsInTheTopRightCornerOnlyWhileAQueuedRequestIsUnderWay) {
    EXPECT_FALSE(IsIndicator(Draw().At(100, 10)));

    // A request sent at once shows nothing.
    server->Request(14, {}, ServerCallback(), true);
    Picture picture = Draw();
    EXPECT_FALSE(IsIndicator(picture.At(100, 10)));
    // Lets the first request finish, so that it cannot overlap the queued one.
    engine::Clock::WaitUntilIdle();
    Draw();

    server->Request(14, {}, ServerCallback(), false);
    // Keeps the frame after which the request was first seen under way. The limit of 20 turns a
    // request that never starts into a failure instead of a hang.
    for (int frame = 0; frame < 20 && !server->waitingForAnswer(); ++frame) picture = Draw();
    ASSERT_TRUE(server->waitingForAnswer());
    // On the 128 by 128 screen these three points lie inside the corner square, while 62,10 is
    // left of it and 100,66 below it.
    EXPECT_TRUE(IsIndicator(picture.At(100, 10)));
    EXPECT_TRUE(IsIndicator(picture.At(127, 0)));
    EXPECT_TRUE(IsIndicator(picture.At(64, 63)));
    EXPECT_FALSE(IsIndicator(picture.At(62, 10)));
    EXPECT_FALSE(IsIndicator(picture.At(100, 66)));

    for (int frame = 0; frame < 20 && server->waitingForAnswer(); ++frame) {
        engine::Clock::WaitUntilIdle();
        Draw();
    }
    ASSERT_FALSE(server->waitingForAnswer());
    EXPECT_FALSE(IsIndicator(Draw().At(100, 10)));
}

}  // namespace
}  // namespace velk
