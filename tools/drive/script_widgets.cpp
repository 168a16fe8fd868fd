#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_events.h"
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

/// The seconds for which the widget still lies on a screen in its opening grace, which a press does not reach.
int GraceCall(lua_State* state) {
    lua_pushnumber(state, engine::UiEvents::GraceLeft(*CheckWidget(state, 1).object()));
    return 1;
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

/// What a pointer target does, as a script tells it, and whether it takes a click now.
struct TargetKind {
    const char* name = nullptr;
    bool enabled = true;
};

std::optional<TargetKind> KindOf(const engine::Object& object) {
    std::optional<TargetKind> kind;
    for (engine::Component* component : object.componentList()) {
        if (!component->live() || !dynamic_cast<engine::PointerListener*>(component)) continue;
        if (auto* button = dynamic_cast<engine::Button*>(component)) return TargetKind{"button", button->isEnabled()};
        if (auto* toggle = dynamic_cast<engine::Toggle*>(component)) return TargetKind{"toggle", toggle->isEnabled};
        if (dynamic_cast<engine::TextInput*>(component)) return TargetKind{"input"};
        if (dynamic_cast<engine::Slider*>(component)) return TargetKind{"slider"};
        if (dynamic_cast<engine::ScrollView*>(component)) {
            kind = TargetKind{"scroll"};
        } else if (!kind) {
            kind = TargetKind{"other"};
        }
    }
    return kind;
}

void CollectTargets(engine::Object& object, lua_State* state, int& count) {
    if (!object.active()) return;
    engine::Ref<engine::Widget> widget = object.Get<engine::Widget>();
    std::optional<TargetKind> kind = widget && Visible(*widget) ? KindOf(object) : std::nullopt;
    engine::Rect rect = widget ? PixelRect(*widget) : engine::Rect{};
    // Only what a press at its centre would reach: a covered or clipped target, or one outside the window, is left out.
    engine::Vec2 window = engine::UiRoot::windowSize();
    engine::Vec2 centre = rect.center();
    bool inside = centre.x >= 0 && centre.y >= 0 && centre.x < window.x && centre.y < window.y;
    if (kind && inside && engine::UiEvents::ObjectAt(centre).get() == &object) {
        lua_createtable(state, 0, 8);
        lua_pushstring(state, object.path().c_str());
        lua_setfield(state, -2, "path");
        lua_pushstring(state, kind->name);
        lua_setfield(state, -2, "kind");
        lua_pushboolean(state, kind->enabled);
        lua_setfield(state, -2, "enabled");
        if (auto* label = dynamic_cast<engine::Label*>(widget.get())) {
            lua_pushstring(state, label->text().c_str());
            lua_setfield(state, -2, "text");
        }
        const std::pair<const char*, float> numbers[] = {
            {"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
        for (const auto& [name, number] : numbers) {
            lua_pushnumber(state, number);
            lua_setfield(state, -2, name);
        }
        lua_rawseti(state, -2, ++count);
    }
    for (engine::Object* child : object.childList()) CollectTargets(*child, state, count);
}

/// The widgets that a press at their centre reaches now, topmost interface last: `.path`, `.kind` ("button",
/// "toggle", "input", "slider", "scroll" or "other"), `.enabled`, `.text` of a label, and the window pixels
/// `.x`, `.y`, `.width`, `.height`.
int TargetsCall(lua_State* state) {
    lua_newtable(state);
    int count = 0;
    for (const engine::Ref<engine::UiRoot>& root : engine::UiRoot::roots())
        CollectTargets(*root->object(), state, count);
    return 1;
}

/// Moves the pointer to a point in window pixels, as a mouse moved there would.
int PointCall(lua_State* state) {
    MovePointer({static_cast<float>(luaL_checknumber(state, 1)), static_cast<float>(luaL_checknumber(state, 2))});
    return 0;
}

}  // namespace

void AddWidgetCalls(lua_State* state) {
    AddCall<ClickCall>(state, "click");
    AddCall<DragCall>(state, "drag");
    AddCall<GraceCall>(state, "grace");
    AddCall<TextCall>(state, "text");
    AddCall<RectCall>(state, "rect");
    AddCall<DumpCall>(state, "dump");
    AddCall<TargetsCall>(state, "targets");
    AddCall<PointCall>(state, "point");
}

}  // namespace velk::drive
