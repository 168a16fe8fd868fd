#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/signal.h"

namespace engine {

/// A rectangle of the desktop, in pixels from its top left.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The thickness of a window's decoration on each side, in pixels.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

/// Where a window whose inside is `wanted` pixels goes on a desktop whose usable area (without its panels) is
/// `usable`: centred there with its decoration, and shrunk to fit, in its own proportions, where it would not.
ScreenArea PlaceWindow(Vec2Int wanted, ScreenArea usable, WindowFrame frame);

/// The one window and its GL ES 3 context. Without a display it can still make an off-screen context, so that the
/// game draws pictures with no window at all.
class Window {
public:
    enum class Mode { Shown, OffScreen };
    enum class Event { FocusGained, FocusLost, Resized, CloseRequested };

    static Window& Instance();

    /// Logs one clear line and answers false when there is no display or no context.
    bool Open(const std::string& title, Vec2Int size, Mode mode);
    void Close();
    bool isOpen() const;
    Mode mode() const;

    /// In pixels, the interface's and the picture's.
    Vec2Int size() const;
    void SetSize(Vec2Int size);
    bool focused() const;
    bool fullscreen() const;
    /// The choice is stored in the preferences, for the next run to take up with RememberedFullscreen.
    void SetFullscreen(bool fullscreen);
    static bool RememberedFullscreen();
    /// Shows what the last frame drew.
    void Present();
    /// Grows with every context that Open makes, so that GL names of an older one are known to be gone.
    std::uint32_t contextGeneration() const;

    /// The input layer hands over what the system says of the window.
    void Handle(Event event, Vec2Int newSize = {});

    Signal<bool> focusChanged;
    Signal<Vec2Int> resized;
    Signal<> closeRequested;
};

}  // namespace engine
