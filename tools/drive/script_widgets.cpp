#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_root.h"
#include "tools/drive/drive.h"
#include "tools/drive/script.h"
#include "tools/drive/script_calls.h"

namespace velk::drive {
namespace {

using Event = engine::Input::Event;

// A drag moves the pointer over this many frames, so that the interface sees it travel.
constexpr int kDragFrames = 8;

/// The window pixels of a widget's rectangle, as it was last laid out.
engine::Rect PixelRect(const engine::Widget& widget) {
    engine::Ref<engine::UiRoot> root = engine::FindAbove<engine::UiRoot>(widget.object());
    float scale = root ? root->pixelScale() : 1;
    const engine::Rect& units = widget.screenRect();
    return {units.x * scale, units.y * scale, units.width * scale, units.height * scale};
}

engine::Widget& CheckWidget(lua_State* state, int index) {
    const char* path = luaL_checkstring(state, index);
    engine::Ref<engine::Object> object = engine::FindObject(path);
    engine::Ref<engine::Widget> widget = object ? object->Get<engine::Widget>() : nullptr;
    if (!widget) luaL_error(state, "no active widget at %s", path);
    return *widget;
}

void MovePointer(engine::Vec2 to) {
    engine::Vec2& pointer = Script::Current().drive().pointer;
    engine::Input::Queue({.kind = Event::Kind::MouseMove, .position = to, .delta = to - pointer});
    pointer = to;
}

void PressLeft(bool down) {
    engine::Input::Queue(
        {.kind = Event::Kind::MouseButton, .down = down, .button = 0, .position = Script::Current().drive().pointer});
}

/// Presses the left button over the widget's centre and lets go a frame later. What lies above it gets the press.
int ClickCall(lua_State* state) {
    MovePointer(PixelRect(CheckWidget(state, 1)).center());
    PressLeft(true);
    Script::Current().Frame(state);
    PressLeft(false);
    Script::Current().Frame(state);
    return 0;
}

/// Presses over the widget's centre, moves by dx, dy window pixels over a few frames and lets go.
int DragCall(lua_State* state) {
    engine::Vec2 start = PixelRect(CheckWidget(state, 1)).center();
    engine::Vec2 delta{luaL_checknumber(state, 2), luaL_checknumber(state, 3)};
    MovePointer(start);
    PressLeft(true);
    Script::Current().Frame(state);
    for (int step = 1; step <= kDragFrames; ++step) {
        MovePointer(start + delta * (static_cast<float>(step) / kDragFrames));
        Script::Current().Frame(state);
    }
    PressLeft(false);
    Script::Current().Frame(state);
    return 0;
}

int TextCall(lua_State* state) {
    engine::Widget& widget = CheckWidget(state, 1);
    auto* label = dynamic_cast<engine::Label*>(&widget);
    if (!label) label = widget.object()->Get<engine::Label>().get();
    if (!label) return luaL_error(state, "%s has no label", widget.object()->path().c_str());
    lua_pushstring(state, label->text().c_str());
    return 1;
}

/// The widget's rectangle in window pixels, as a table {x=, y=, width=, height=}.
int RectCall(lua_State* state) {
    engine::Rect rect = PixelRect(CheckWidget(state, 1));
    lua_createtable(state, 0, 4);
    for (auto [key, value] : {std::pair{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}}) {
        lua_pushnumber(state, value);
        lua_setfield(state, -2, key);
    }
    return 1;
}

/// Shown, and not wholly clipped away by the panels above it.
bool Visible(const engine::Widget& widget) {
    if (!widget.live() || widget.finalAlpha() <= 0) return false;
    engine::Ref<engine::Panel> panel = engine::FindAbove<engine::Panel>(widget.object());
    const std::optional<engine::Rect>& clip = panel ? panel->screenClip() : std::nullopt;
    const engine::Rect& rect = widget.screenRect();
    return !clip || (rect.x < clip->x + clip->width && clip->x < rect.x + rect.width &&
                     rect.y < clip->y + clip->height && clip->y < rect.y + rect.height);
}

void DumpWidgets(engine::Object& object, std::string& out) {
    if (!object.active()) return;
    for (engine::Component* component : object.componentList()) {
        auto* widget = dynamic_cast<engine::Widget*>(component);
        if (!widget || !Visible(*widget)) continue;
        auto* label = dynamic_cast<engine::Label*>(widget);
        engine::Rect rect = PixelRect(*widget);
        out += fmt::format("{}  {}  [{:.0f}, {:.0f}, {:.0f}, {:.0f}]\n", object.path(),
                           label ? "\"" + label->text() + "\"" : "-", rect.x, rect.y, rect.width, rect.height);
        break;
    }
    for (engine::Object* child : object.childList()) DumpWidgets(*child, out);
}

/// Prints every visible widget, with its path, its text and its rectangle in window pixels.
int DumpCall(lua_State*) {
    std::string out;
    for (const engine::Ref<engine::UiRoot>& root : engine::UiRoot::roots()) DumpWidgets(*root->object(), out);
    fmt::print("{}", out);
    return 0;
}

}  // namespace

void AddWidgetCalls(lua_State* state) {
    AddCall<ClickCall>(state, "click");
    AddCall<DragCall>(state, "drag");
    AddCall<TextCall>(state, "text");
    AddCall<RectCall>(state, "rect");
    AddCall<DumpCall>(state, "dump");
}

}  // namespace velk::drive
