#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

/// The device's input as one frame sees it. Everything arrives as events on one queue, from the system or from a
/// driving script, and is taken in the frame's Input phase; positions are in window pixels from the top left.
namespace engine::Input {

/// Keys by SDL's names: "a", "space", "left shift", "escape", "tab", "1", "f11".
struct Event {
    enum class Kind { Key, MouseMove, MouseButton, Wheel, Touch, Text };

    Kind kind = Kind::Key;
    std::string key;      // Key: the key's name
    bool down = false;    // Key, MouseButton, Touch
    int button = 0;       // MouseButton: 0 left, 1 right, 2 middle
    int touchId = 0;      // Touch
    Vec2 position{};      // MouseMove, MouseButton, Touch
    Vec2 delta{};         // MouseMove: relative motion; Wheel: steps, y up
    std::string text;     // Text
};

void Queue(Event event);

bool Key(std::string_view name);
bool KeyDown(std::string_view name);
bool KeyUp(std::string_view name);

Vec2 mousePosition();
/// Relative motion in this frame, also while the pointer is captured.
Vec2 mouseDelta();
Vec2 wheel();
bool MouseButton(int button);
bool MouseButtonDown(int button);
bool MouseButtonUp(int button);
/// While captured the pointer is hidden and only its motion counts.
void SetPointerCaptured(bool captured);
bool pointerCaptured();

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int id = 0;
    Vec2 position{};
    Vec2 delta{};
    Phase phase = Phase::Began;
};
const std::vector<Touch>& touches();

/// Text typed in this frame.
const std::string& text();

}  // namespace engine::Input
