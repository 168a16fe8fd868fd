/*
 * Drains SDL's event queue and turns what it holds into the engine's own events, with positions in
 * window pixels and small numbers for buttons and fingers. PumpSystemEvents polls, Translate picks
 * a handler by the SDL type, and the handler calls Queue; window events go to the Window instead.
 * A request to close is only noted in a flag passed by reference and is handed over after the last
 * event. The table of finger ids in TouchId is the state kept here from one call to the next.
 */
#include <SDL.h>

#include <map>

#include "engine/base/text.h"
#include "engine/host/window.h"
#include "engine/input/input.h"
#include "engine/input/system_events.h"

namespace engine::Input::detail {
namespace {

bool VideoIsUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// SDL's finger ids are large and arbitrary; the game's are the smallest free numbers.
int TouchId(SDL_FingerID finger, bool ending) {
    // With fingers 0 and 1 down, lifting the first frees 0, and the next finger to land gets 0
    // while the other keeps 1.
    static std::map<SDL_FingerID, int> ids;
    auto found = ids.find(finger);
    int id = 0;
    if (found != ids.end()) {
        id = found->second;
    } else {
        while (std::ranges::any_of(ids, [id](const auto& entry) { return entry.second == id; })) ++id;
        ids.emplace(finger, id);
    }
    // Erased after the lookup, so the event that ends a touch still carries the touch's number.
    if (ending) ids.erase(finger);
    return id;
}

// SDL speaks of points of the screen, the game of the window's pixels, which differ on a dense display.
Vec2 PixelsPerPoint(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    Vec2Int points{}, pixels{};
    if (window) {
        SDL_GetWindowSize(window, &points.x, &points.y);
        SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
    }
    // A window of 800 by 600 points with 1600 by 1200 pixels gives 2 each way; a missing or empty
    // window gives 1, which also avoids a division by zero.
    return points.x > 0 && points.y > 0 ? Vec2(pixels) / Vec2(points) : Vec2(1);
}

Vec2 WindowPixels(const SDL_TouchFingerEvent& finger) {
    SDL_Window* window = SDL_GetWindowFromID(finger.windowID);
    Vec2Int pixels{};
    if (window) SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
    // SDL gives finger positions as fractions of the window, so 0.5 across 1600 pixels becomes
    // 800.
    return Vec2(finger.x, finger.y) * Vec2(pixels);
}

int ButtonNumber(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // SDL counts from 1 with the middle button second, hence the cases above; the first extra
        // button, SDL's 4, becomes 3.
        default: return button - 1;
    }
}

void QueueKey(const SDL_KeyboardEvent& key) {
    // A held key gives one down event, however long the system repeats it.
    if (key.repeat) return;
    std::string name = ToLower(SDL_GetKeyName(key.keysym.sym));
    if (!name.empty()) Queue({.kind = Event::Kind::Key, .key = std::move(name), .down = key.state == SDL_PRESSED});
}

void QueueMotion(const SDL_MouseMotionEvent& motion) {
    // SDL also reports touches as mouse events under this id; they reach the queue as touches and
    // would otherwise count twice.
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    Vec2 scale = PixelsPerPoint(motion.windowID);
    Queue({.kind = Event::Kind::MouseMove,
           .position = Vec2(motion.x, motion.y) * scale,
           .delta = Vec2(motion.xrel, motion.yrel) * scale});
}

void QueueButton(const SDL_MouseButtonEvent& button) {
    if (button.which == SDL_TOUCH_MOUSEID) return;
    Queue({.kind = Event::Kind::MouseButton,
           .down = button.state == SDL_PRESSED,
           .button = ButtonNumber(button.button),
           .position = Vec2(button.x, button.y) * PixelsPerPoint(button.windowID)});
}

void QueueTouch(const SDL_TouchFingerEvent& finger, bool down) {
    Queue({.kind = Event::Kind::Touch,
           .down = down,
           .touchId = TouchId(finger.fingerId, !down),
           .position = WindowPixels(finger)});
}

void QueueWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) return;
    // A system with reversed scrolling flips the sign; this turns it back, so that y stays up.
    float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
    Queue({.kind = Event::Kind::Wheel, .delta = Vec2(wheel.preciseX, wheel.preciseY) * sign});
}

void HandleWindowEvent(const SDL_WindowEvent& event, bool& closeRequested) {
    Window& window = Window::Instance();
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: return window.Handle(Window::Event::FocusGained);
        case SDL_WINDOWEVENT_FOCUS_LOST: return window.Handle(Window::Event::FocusLost);
        // SDL sends this for a change of size made by the program as well as by the user, so
        // SDL_WINDOWEVENT_RESIZED can fall to the default.
        case SDL_WINDOWEVENT_SIZE_CHANGED: return window.Handle(Window::Event::Resized, {event.data1, event.data2});
        case SDL_WINDOWEVENT_CLOSE: closeRequested = true; return;
        default: return;
    }
}

void Translate(const SDL_Event& event, bool& closeRequested) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return QueueKey(event.key);
        case SDL_MOUSEMOTION: return QueueMotion(event.motion);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return QueueButton(event.button);
        case SDL_MOUSEWHEEL: return QueueWheel(event.wheel);
        case SDL_FINGERDOWN:
        // A finger that moves is queued as down again, under the number it got when it landed.
        case SDL_FINGERMOTION: return QueueTouch(event.tfinger, true);
        case SDL_FINGERUP: return QueueTouch(event.tfinger, false);
        // The text is copied into a string here, because the next poll overwrites the SDL event.
        case SDL_TEXTINPUT: return Queue({.kind = Event::Kind::Text, .text = event.text.text});
        case SDL_WINDOWEVENT: return HandleWindowEvent(event.window, closeRequested);
        case SDL_QUIT: closeRequested = true; return;
        default: return;
    }
}

}  // namespace

void PumpSystemEvents() {
    if (!VideoIsUp()) return;
    // A closed window also says that the program should quit; the game hears it once.
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, closeRequested);
    if (closeRequested) Window::Instance().Handle(Window::Event::CloseRequested);
}

void CapturePointer(bool captured) {
    if (VideoIsUp()) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

}  // namespace engine::Input::detail
