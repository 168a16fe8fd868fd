/*
 * Puts events on SDL's own queue and checks what Input and Window make of them once a frame has
 * run. This covers the translation from SDL's terms: key names, button numbers, the wheel's
 * direction, finger ids and window fractions. The fixture starts SDL's video on its dummy driver
 * and makes a window whose id the mouse, touch and window events carry. The helpers only queue an
 * event, so a test must run a frame before it looks.
 */
#include <SDL.h>

#include "engine/host/window.h"
#include "engine/input/input.h"
#include "tests/support/scene_test.h"

namespace {

using namespace engine;

constexpr Vec2Int kWindowSize{320, 200};

/// SDL's video on its dummy driver, with a window, so that events can be put on its queue as the system would.
class SystemEventsTest : public SceneTest {
protected:
    SystemEventsTest() {
        // The hint has to come before the video subsystem starts, as that is when SDL chooses its
        // driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("events", 0, 0, kWindowSize.x, kWindowSize.y, 0);
        EXPECT_TRUE(window) << SDL_GetError();
        // Making a window can queue events of its own; they are dropped so that a test sees only
        // what it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~SystemEventsTest() override {
        // The window instance outlives the test, while the listeners hold references to locals of
        // a test body that has already returned.
        Window::Instance().closeRequested.Clear();
        Window::Instance().focusChanged.Clear();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Only the key code is filled in and the scan code stays zero, so the name has to come from
    // the key code.
    void Key(SDL_Keycode key, bool down) {
        SDL_Event event{.type = static_cast<Uint32>(down ? SDL_KEYDOWN : SDL_KEYUP)};
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        Push(event);
    }
    void Button(Uint8 button, Sint32 x, Sint32 y, Uint32 which = 0) {
        SDL_Event event{.type = SDL_MOUSEBUTTONDOWN};
        event.button = {.type = SDL_MOUSEBUTTONDOWN,
                        .windowID = SDL_GetWindowID(window),
                        .which = which,
                        .button = button,
                        .state = SDL_PRESSED,
                        .x = x,
                        .y = y};
        Push(event);
    }
    // The position is a fraction of the window's size from 0 to 1, as SDL reports touches.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{.type = type};
        event.tfinger = {.type = type, .fingerId = finger, .x = x, .y = y, .windowID = SDL_GetWindowID(window)};
        Push(event);
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event event{.type = SDL_WINDOWEVENT};
        event.window = {.type = SDL_WINDOWEVENT, .windowID = SDL_GetWindowID(window), .event = static_cast<Uint8>(id)};
        Push(event);
    }

    SDL_Window* window = nullptr;
};

TEST_F(SystemEventsTest, KeysGoByTheirLowerCaseNames) {
    for (SDL_Keycode key : {SDLK_a, SDLK_LSHIFT, SDLK_RETURN, SDLK_F11, SDLK_SPACE, SDLK_1}) Key(key, true);
    RunFrames(1);
    for (std::string_view name : {"a", "left shift", "return", "f11", "space", "1"}) {
        EXPECT_TRUE(Input::KeyDown(name)) << name;
    }
    Key(SDLK_a, false);
    RunFrames(1);
    EXPECT_TRUE(Input::KeyUp("a"));
    // Left shift was never released, so it is still held a frame later.
    EXPECT_TRUE(Input::Key("left shift"));
}

TEST_F(SystemEventsTest, PointerWheelAndText) {
    Button(SDL_BUTTON_RIGHT, 10, 20);
    Button(SDL_BUTTON_LEFT, 30, 40, SDL_TOUCH_MOUSEID);  // made up by SDL from a touch, which comes on its own
    SDL_Event wheel{.type = SDL_MOUSEWHEEL};
    // A flipped wheel reports its steps with the opposite sign, so 1 has to arrive as -1.
    wheel.wheel = {.type = SDL_MOUSEWHEEL, .direction = SDL_MOUSEWHEEL_FLIPPED, .preciseX = 0, .preciseY = 1};
    Push(wheel);
    SDL_Event text{.type = SDL_TEXTINPUT};
    std::strcpy(text.text.text, "h\xc3\xa9");
    Push(text);
    RunFrames(1);

    // The right button is number 1 for Input, though SDL counts it as 3.
    EXPECT_TRUE(Input::MouseButtonDown(1));
    EXPECT_FALSE(Input::MouseButton(0));
    // The made-up left click at (30,40) moves nothing either; the position is still that of the
    // right button.
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    EXPECT_EQ(Input::wheel(), Vec2(0, -1));
    EXPECT_EQ(Input::text(), "h\xc3\xa9");
}

TEST_F(SystemEventsTest, FingersBecomeTouchesInWindowPixels) {
    constexpr SDL_FingerID kFinger = 987654321, kOther = 55;
    Finger(SDL_FINGERDOWN, kFinger, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, kOther, 0.1f, 0.1f);
    RunFrames(1);
    ASSERT_EQ(Input::touches().size(), 2u);
    // SDL's finger ids can be any number; touches are numbered from 0 as they come.
    EXPECT_EQ(Input::touches()[0].id, 0);
    // Half of 320 is 160 and a quarter of 200 is 50.
    EXPECT_EQ(Input::touches()[0].position, Vec2(160, 50));
    EXPECT_EQ(Input::touches()[1].id, 1);

    Finger(SDL_FINGERUP, kFinger, 0.5f, 0.5f);
    RunFrames(1);
    EXPECT_EQ(Input::touches()[0].phase, Input::Touch::Phase::Ended);
    EXPECT_EQ(Input::touches()[0].position, Vec2(160, 100));
    // The number of a lifted finger is free for the next one.
    Finger(SDL_FINGERDOWN, 12, 0, 0);
    RunFrames(1);
    // The other finger is still down and stays first in the list, so the new one comes second
    // although it has number 0.
    ASSERT_EQ(Input::touches().size(), 2u);
    EXPECT_EQ(Input::touches()[1].id, 0);
}

TEST_F(SystemEventsTest, WindowEventsGoToTheWindowAndACloseIsHeardOnce) {
    int closes = 0;
    std::vector<bool> focus;
    Window::Instance().closeRequested.Add([&] { ++closes; });
    Window::Instance().focusChanged.Add([&](bool focused) { focus.push_back(focused); });
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    Push({.type = SDL_QUIT});
    RunFrames(1);
    EXPECT_THAT(focus, testing::ElementsAre(true, false));
    // SDL sends both a window close and a quit when the last window is closed; together in one
    // frame they count as one request.
    EXPECT_EQ(closes, 1);
}

}  // namespace
