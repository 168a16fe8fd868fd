#include "engine/host/window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/render/frame_target.h"

namespace engine {
namespace {

struct WindowState {
    Window::Mode mode = Window::Mode::OffScreen;
    bool open = false;
    bool focused = false;
    bool fullscreen = false;
    Vec2Int size{};
    std::uint32_t generation = 0;
    bool startedVideo = false;  // SDL counts its starts; only this window's own is ended with it
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
} state;

constexpr Vec2Int kSmallestSize{1, 1};
constexpr std::string_view kFullscreenKey = "window.fullscreen";
constexpr int kFrameWaitMs = 200;  // how long the window manager may take to give the shown window its frame

// Sizes the hidden window to the usable area of its display, decoration included, then shows it there. The off-screen
// driver has no desktop, only a made-up display size, so there the window keeps the size that it asked for.
void PlaceOnDesktop(SDL_Window* window, Vec2Int wanted) {
    SDL_Rect usable;
    int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    const char* driver = SDL_GetCurrentVideoDriver();
    bool desktop = driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
    if (!desktop || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_ShowWindow(window);
        return;
    }
    SDL_ShowWindow(window);
    // The frame is known once the window manager has framed the shown window; without one there is none.
    WindowFrame frame;
    for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < kFrameWaitMs;) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0) break;
        SDL_Delay(10);
    }
    ScreenArea placed = PlaceWindow(wanted, {usable.x, usable.y, usable.w, usable.h}, frame);
    SDL_SetWindowSize(window, placed.width, placed.height);
    SDL_SetWindowPosition(window, placed.x, placed.y);
}

// Mesa's surfaceless platform needs neither a display server nor a GPU; the picture lives in a framebuffer object.
bool OpenOffScreen(std::string& failure) {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    state.display = getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                               : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (state.display == EGL_NO_DISPLAY || !eglInitialize(state.display, nullptr, nullptr)) {
        failure = "EGL has no display";
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    state.eglContext = eglCreateContext(state.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (state.eglContext == EGL_NO_CONTEXT ||
        !eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, state.eglContext)) {
        failure = fmt::format("EGL made no GL ES 3 context (error {:#x})", eglGetError());
        return false;
    }
    return true;
}

bool OpenShown(const std::string& title, Vec2Int size, std::string& failure) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        failure = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SDL would otherwise fall back to its invisible drivers; those only serve when SDL_VIDEODRIVER asks for them.
    // Wayland is tried only where it runs, since probing for it prints a complaint of its own.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = fmt::format("there is no display ({})", SDL_GetError());
        return false;
    }
    state.startedVideo = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the picture is drawn into a framebuffer object and copied
    // Without high-DPI, window pixels and the picture's pixels are the same, as input and the canvas take them.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    state.window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!state.window) {
        failure = fmt::format("no window could be opened ({})", SDL_GetError());
        return false;
    }
    state.sdlContext = SDL_GL_CreateContext(state.window);
    if (!state.sdlContext) {
        failure = fmt::format("no GL ES 3 context could be made ({})", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    PlaceOnDesktop(state.window, size);
    SDL_GL_GetDrawableSize(state.window, &state.size.x, &state.size.y);
    state.focused = (SDL_GetWindowFlags(state.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return true;
}

void ReleaseEverything() {
    if (state.sdlContext) SDL_GL_DeleteContext(state.sdlContext);
    if (state.window) SDL_DestroyWindow(state.window);
    if (state.eglContext != EGL_NO_CONTEXT) {
        eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(state.display, state.eglContext);
    }
    // The display stays initialised: terminating it unloads the driver, which strands what the driver keeps.
    if (state.startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::uint32_t generation = state.generation;
    state = {};
    state.generation = generation;
}

}  // namespace

ScreenArea PlaceWindow(Vec2Int wanted, ScreenArea usable, WindowFrame frame) {
    wanted = glm::max(wanted, kSmallestSize);
    int roomX = std::max(usable.width - frame.left - frame.right, 1);
    int roomY = std::max(usable.height - frame.top - frame.bottom, 1);
    double shrink = std::min({1.0, static_cast<double>(roomX) / wanted.x, static_cast<double>(roomY) / wanted.y});
    int width = std::max(static_cast<int>(wanted.x * shrink), 1);
    int height = std::max(static_cast<int>(wanted.y * shrink), 1);
    int outerWidth = width + frame.left + frame.right;
    int outerHeight = height + frame.top + frame.bottom;
    // The position is that of the inside, as the window system takes it.
    return {usable.x + (usable.width - outerWidth) / 2 + frame.left,
            usable.y + (usable.height - outerHeight) / 2 + frame.top, width, height};
}

Window& Window::Instance() {
    static Window window;
    return window;
}

bool Window::Open(const std::string& title, Vec2Int size, Mode mode) {
    if (state.open) Close();
    std::string failure;
    state.mode = mode;
    state.size = glm::max(size, kSmallestSize);
    bool opened = mode == Mode::OffScreen ? OpenOffScreen(failure) : OpenShown(title, state.size, failure);
    if (!opened) {
        LogError("Cannot draw: {}", failure);
        ReleaseEverything();
        return false;
    }
    state.open = true;
    ++state.generation;
    return true;
}

void Window::Close() {
    if (!state.open) return;
    render::ReleaseFrameTargets();
    ReleaseEverything();
}

bool Window::isOpen() const { return state.open; }
Window::Mode Window::mode() const { return state.mode; }
Vec2Int Window::size() const { return state.size; }
bool Window::focused() const { return state.focused; }
bool Window::fullscreen() const { return state.fullscreen; }
std::uint32_t Window::contextGeneration() const { return state.open ? state.generation : 0; }

void Window::SetSize(Vec2Int size) {
    size = glm::max(size, kSmallestSize);
    if (state.window && !state.fullscreen) {
        SDL_SetWindowSize(state.window, size.x, size.y);
        SDL_GL_GetDrawableSize(state.window, &size.x, &size.y);
    }
    if (size == state.size) return;
    state.size = size;
    resized(size);
}

void Window::SetFullscreen(bool fullscreen) {
    if (!state.window || fullscreen == state.fullscreen) return;
    if (SDL_SetWindowFullscreen(state.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return LogWarning("The window cannot change to full screen: {}", SDL_GetError());
    }
    state.fullscreen = fullscreen;
    Preferences::SetInt(kFullscreenKey, fullscreen ? 1 : 0);
    Vec2Int drawable;
    SDL_GL_GetDrawableSize(state.window, &drawable.x, &drawable.y);
    Handle(Event::Resized, drawable);
}

bool Window::RememberedFullscreen() { return Preferences::GetInt(kFullscreenKey, 0) == 1; }

void Window::Present() {
    if (!state.open) return;
    render::FinishFrame();
    if (!state.window) return;
    render::CopyFrameToScreen(state.size);
    SDL_GL_SwapWindow(state.window);
}

void Window::Handle(Event event, Vec2Int newSize) {
    switch (event) {
        case Event::FocusGained:
        case Event::FocusLost:
            if (state.focused == (event == Event::FocusGained)) return;
            state.focused = event == Event::FocusGained;
            return focusChanged(state.focused);
        case Event::Resized:
            if (state.window) SDL_GL_GetDrawableSize(state.window, &newSize.x, &newSize.y);
            newSize = glm::max(newSize, kSmallestSize);
            if (newSize == state.size) return;
            state.size = newSize;
            return resized(newSize);
        case Event::CloseRequested: return closeRequested();
    }
}

}  // namespace engine
