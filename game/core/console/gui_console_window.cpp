/*
 * Handles the console's work in each frame: Update follows the swipe that sets `show`, and
 * LateUpdate draws the window while it is set. The window is immediate-mode, so it is laid out
 * anew at each draw and its buttons act on the spot. Drawing works on the copy that Entries
 * returns, which leaves the lock free when a typed line runs Execute. The buttons write `stop` and
 * `collapse`, which HandleLog reads on the logging threads.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.h"
#include "engine/host/device.h"
#include "engine/host/window.h"
#include "engine/input/input.h"
#include "engine/widgets/immediate.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/ui_events.h"
#include "game/core/console/gui_console.h"
#include "game/core/text/localize.h"

namespace velk {
namespace {

constexpr float kDesignHeight = 600;  // units of the interface's height
constexpr float kLineHeight = 20;
constexpr float kBottomRow = 60;
const engine::Color kBackdrop{0.055f, 0.078f, 0.125f, 0.92f};
const engine::Color kErrorColor{1, 0.32f, 0.32f, 1};
const engine::Color kWarningColor{1, 0.85f, 0.2f, 1};

// The opening swipe, as fractions of the screen.
constexpr float kOpenFromTop = 0.2f;
constexpr float kOpenLength = 0.6f;
constexpr float kCloseLength = 0.2f;
constexpr float kSideways = 0.1f;
constexpr float kHeldSideways = 0.2f;
// The release must fall in the middle half of the width: between 250 and 750 on a screen 1000
// wide.
constexpr float kOffMiddle = 0.25f;

engine::Vec2 ScreenSize() {
    engine::Vec2Int size = engine::Window::Instance().size();
    if (size.x <= 0 || size.y <= 0) size = engine::Device::screenSize();
    // At least 1 each way, since the swipe and the window's scale divide by these sizes.
    return {std::max(size.x, 1), std::max(size.y, 1)};
}

bool TypingInTheInterface() {
    engine::Ref<engine::Object> selected = engine::UiEvents::selected();
    engine::Ref<engine::TextInput> input = selected ? selected->Get<engine::TextInput>() : nullptr;
    return input && input->focused();
}

engine::Color ColorOf(GUIConsole::LogType type) {
    switch (type) {
        case GUIConsole::LogType::Error:
        case GUIConsole::LogType::Exception: return kErrorColor;
        case GUIConsole::LogType::Warning: return kWarningColor;
        default: return engine::kWhite;
    }
}

}  // namespace

// Tested at every Update, so a capture made while the window is open is undone at the next one.
void GUIConsole::Update() {
    // The window waits for clicks, so the pointer is free while it is open.
    if (show && engine::Input::pointerCaptured()) engine::Input::SetPointerCaptured(false);
    FollowSwipe();
}

void GUIConsole::LateUpdate() {
    if (show) DrawWindow();
}

namespace {

/// The primary button, or the first finger on a touch screen.
struct PrimaryPointer {
    bool down = false, held = false, up = false;
    engine::Vec2 point;
};

// Any touch takes precedence over the mouse. A finger that has just landed is both down and held;
// one that has ended is only up, and its last position is the release point.
PrimaryPointer Primary() {
    const std::vector<engine::Input::Touch>& touches = engine::Input::touches();
    if (!touches.empty()) {
        const engine::Input::Touch& finger = touches.front();
        using Phase = engine::Input::Touch::Phase;
        return {.down = finger.phase == Phase::Began,
                .held = finger.phase != Phase::Ended,
                .up = finger.phase == Phase::Ended,
                .point = finger.position};
    }
    return {.down = engine::Input::MouseButtonDown(0),
            .held = engine::Input::MouseButton(0),
            .up = engine::Input::MouseButtonUp(0),
            .point = engine::Input::mousePosition()};
}

}  // namespace

/// Screen y grows downward here: a swipe down from the top edge opens the window, one up closes it.
void GUIConsole::FollowSwipe() {
    if (!canOpen || TypingInTheInterface()) return;
    engine::Vec2 screen = ScreenSize();
    PrimaryPointer pointer = Primary();
    engine::Vec2 point = pointer.point;
    // A swipe is judged once, at its release, against the point stored at the press. On a screen
    // 1000 high, a swipe from y 150 to 760 opens: it covers 0.61 of the height and starts within
    // the top fifth. Closing needs more than 200 upward, from any starting height.
    if (waitForUp && pointer.up) {
        waitForUp = false;
        float dx = (point.x - waitDownPos.x) / screen.x;
        float down = (point.y - waitDownPos.y) / screen.y;
        bool offMiddle = std::abs(point.x - screen.x / 2) >= screen.x * kOffMiddle;
        if (dx > kSideways || offMiddle) return;
        if (-down > kCloseLength) {
            show = false;
        } else if (down >= kOpenLength && waitDownPos.y / screen.y < kOpenFromTop) {
            show = true;
        }
        return;
    }
    if (pointer.down) {
        waitDownPos = point;
        waitForUp = true;
    } else if (waitForUp && pointer.held && point.x - waitDownPos.x > screen.x * kHeldSideways) {
        // Gives the swipe up while the finger is still down; only a new press can start another.
        waitForUp = false;
    }
}

void GUIConsole::DrawWindow() {
    engine::Vec2 screen = ScreenSize();
    // The layout is 600 units high on every screen and only its width varies: 1920 by 1080 gives a
    // scale of 1.8 and about 1067 units across.
    float scale = screen.y / kDesignHeight;
    float width = screen.x / scale;
    namespace ui = engine::Immediate;
    ui::Begin(scale);
    ui::Box({0, 0, width, kDesignHeight}, kBackdrop);

    std::vector<ConsoleMessage> shown;
    for (const ConsoleMessage& entry : Entries()) {
        if (!filter.empty() && !engine::Contains(entry.message, filter)) continue;
        // Compared with the last line shown, not the last one stored, so repeats that the filter
        // brings together are hidden too, as are those stored while `collapse` was off.
        if (collapse && !shown.empty() && shown.back().message == entry.message) continue;
        shown.push_back(entry);
    }
    float viewHeight = kDesignHeight - kBottomRow;
    float lines = 0;
    // Must count rows exactly as the drawing loop below lays them out, two for a failure with a
    // stack trace, or the end of the list could not be scrolled to correctly.
    for (const ConsoleMessage& entry : shown) lines += entry.stackTrace.empty() || !IsFailureType(entry.type) ? 1 : 2;
    float maxScroll = std::max(0.f, lines * kLineHeight - viewHeight);
    // A new line jumps to the end and overrides the wheel for that draw. Otherwise a wheel unit
    // moves three lines, and the clamp pulls the position back when the filter shortens the list.
    // 40 rows take 800 units in a view of 540, so the furthest scroll is 260.
    scrollPos = scrollToEnd ? maxScroll : std::clamp(scrollPos - ui::wheel() * kLineHeight * 3, 0.f, maxScroll);
    scrollToEnd = false;

    ui::BeginArea({0, 0, width, viewHeight}, {0, -scrollPos});
    float y = 0;
    for (const ConsoleMessage& entry : shown) {
        if (IsFailureType(entry.type) && !entry.stackTrace.empty()) {
            ui::Text({8, y, width - 16, kLineHeight}, entry.stackTrace, ColorOf(entry.type), 13);
            y += kLineHeight;
        }
        ui::Text({8, y, width - 16, kLineHeight}, entry.message, ColorOf(entry.type), 13);
        y += kLineHeight;
    }
    ui::EndArea();

    float row = kDesignHeight - kBottomRow + 10;
    if (ui::TextField({8, row, width - 160, 40}, typed)) {
        // The field is emptied before the command runs. Its echo appears at the next draw, because
        // the lines above are already laid out.
        std::string line = std::exchange(typed, {});
        if (!line.empty()) Execute(line);
    }
    // Switching this off brings back only repeats that were stored; those HandleLog dropped in the
    // meantime are gone.
    if (ui::Button({width - 144, row, 136, 40}, collapse ? "Collapse: on" : "Collapse: off")) collapse = !collapse;

    // No early return after closing: End must still match Begin, and `show` is read again at the
    // next LateUpdate.
    if (ui::Button({width - 120, 20, 100, 40}, Localize::T("ui_close"))) show = false;
    // Lines logged while stopped are dropped, not held back, so "Play" resumes with new ones only.
    if (ui::Button({width - 120, 80, 64, 40}, stop ? "Play" : "Stop")) stop = !stop;
    if (ui::Button({width - 240, 20, 100, 40}, "save")) SaveLastLogs(maxLinesConsoleSave);
    ui::End();
}

}  // namespace velk
