#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/signal.h"

namespace engine {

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
    void SetFullscreen(bool fullscreen);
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
