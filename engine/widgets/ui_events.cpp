/*
 * Routes pointer, wheel and key input to the listeners of objects found by hit testing. A press
 * stores its target under the pointer's id; the release goes back to that object wherever the
 * pointer is by then, while movement past a threshold goes to a drag target and rules out a click.
 * Hover, selection and the last event sit in one static State, which is cleared together with the
 * global hooks. Listeners run inside these calls and may call back in, so state is generally
 * updated before they are told.
 */
#include "engine/widgets/ui_events.h"

#include "engine/scene/frame.h"
#include "engine/scene/guard.h"
#include "engine/widgets/ui_root.h"

namespace engine::UiEvents {
namespace {

struct Pointer {
    bool down = false;
    Vec2 position{};
    Vec2 pressedAt{};
    Ref<Object> pressed;
    bool dragging = false;
    Ref<Object> dragTarget;
    std::uint64_t screen = 0;  // the latest showing among the panels above the pressed object
};

struct State {
    std::map<int, Pointer> pointers;
    Vec2 mouse{};
    Ref<Object> hovered;
    Ref<Object> selected;
    Vec2 last{};
    int touchId = kLeftMouse;
    bool enabled = true;
    // A depth rather than a flag, since a listener may itself send a press or a release.
    int delivering = 0;
};

State& Current() {
    static State state;
    return state;
}

Signal<Ref<Object>, bool>& PressHook() {
    static Signal<Ref<Object>, bool> hook;
    return hook;
}
Signal<Ref<Object>>& ClickHook() {
    static Signal<Ref<Object>> hook;
    return hook;
}
Signal<Ref<Object>>& DragHook() {
    static Signal<Ref<Object>> hook;
    return hook;
}

template <class Function>
void Deliver(const Ref<Object>& object, Function&& function) {
    if (!object || !object->active()) return;
    // Copied because a listener may add or remove components while the list is walked.
    std::vector<Ref<Component>> components(object->componentList().begin(), object->componentList().end());
    for (const Ref<Component>& component : components) {
        // Tested just before each turn, as an earlier listener may have switched this component
        // off.
        if (!component || !component->live()) continue;
        if (auto* listener = dynamic_cast<PointerListener*>(component.get())) {
            Guard("a pointer event", [&] { function(*listener); });
        }
    }
}

bool WantsDrag(const Object& object) {
    for (Component* component : object.componentList()) {
        auto* listener = dynamic_cast<PointerListener*>(component);
        if (listener && component->live() && listener->WantsDrag()) return true;
    }
    return false;
}

// The nearest taker wins, starting with the object itself, so pressing a child that wants no drag
// can still drag an ancestor that does.
Ref<Object> DragTargetOf(Ref<Object> object) {
    for (; object; object = object->parent()) {
        if (WantsDrag(*object)) return object;
    }
    return {};
}

float PixelsPerUnit() {
    // Takes the scale of the last root, the one ObjectAt asks first, and 1 when there is none.
    std::vector<Ref<UiRoot>> roots = UiRoot::roots();
    return roots.empty() ? 1 : roots.back()->pixelScale();
}

void SetHovered(const Ref<Object>& object) {
    State& state = Current();
    if (state.hovered == object) return;
    // Replaced before delivery, so hovered() already gives the new object inside both OnHover
    // calls.
    Ref<Object> previous = std::exchange(state.hovered, object);
    Deliver(previous, [](PointerListener& listener) { listener.OnHover(false); });
    Deliver(object, [](PointerListener& listener) { listener.OnHover(true); });
}

bool AnyMouseButtonDown() {
    const auto& pointers = Current().pointers;
    // Mouse buttons have negative ids; a held touch does not count.
    return std::ranges::any_of(pointers, [](const auto& entry) { return entry.first < 0 && entry.second.down; });
}

// The screens that an object lies on are the panels at and above it; the latest of their showings tells whether one
// of them showed again since.
template <class Function>
void ForPanelsAbove(const Object* object, Function&& function) {
    for (; object; object = object->parent().get()) {
        for (const Ref<Panel>& panel : object->GetAll<Panel>()) function(*panel);
    }
}

std::uint64_t ScreenOf(const Ref<Object>& object) {
    // Stays 0 for an object with no panel at or above it.
    std::uint64_t latest = 0;
    ForPanelsAbove(object.get(), [&](const Panel& panel) { latest = std::max(latest, panel.showing()); });
    return latest;
}

/// While a pointer's event is handed out, what shows is the pointer's doing.
struct Delivering {
    Delivering() { ++Current().delivering; }
    ~Delivering() { Current().delivering = std::max(0, Current().delivering - 1); }  // a reset may come between
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;
};

void Forget() {
    // Also switches input back on and drops the delivery depth to 0.
    Current() = {};
    PressHook().Clear();
    ClickHook().Clear();
    DragHook().Clear();
}

FrameHook reset(FramePhase::Reset, &Forget);

}  // namespace

void PointerDown(int id, Vec2 pixels) {
    State& state = Current();
    Pointer& pointer = state.pointers[id];
    // A second press with an id that is still down is ignored, which keeps the first press's
    // target.
    if (!state.enabled || pointer.down) return;
    if (id < 0) state.mouse = pixels;
    state.last = pixels;
    // Set before anything is delivered, because listeners such as Toggle::OnClick ask which
    // pointer is acting.
    state.touchId = id;
    Delivering delivering;
    Ref<Object> target = ObjectAt(pixels);
    // A screen that showed by itself a moment ago takes no press, nor lets one through to what lies below.
    if (target && GraceLeft(*target) > 0) target = {};
    // The screen's showing is noted now and compared at release, so a panel that was shown again
    // in between gets no click from the old press.
    pointer = {true, pixels, pixels, target, false, {}, ScreenOf(target)};
    PressHook()(target, true);
    // The old object hears that it lost the selection before the new one hears its press. An empty
    // target clears the selection.
    Select(target);
    Deliver(target, [](PointerListener& listener) { listener.OnPress(true); });
}

void PointerMove(int id, Vec2 pixels) {
    State& state = Current();
    auto found = state.pointers.find(id);
    if (found == state.pointers.end() || !found->second.down) return;
    Pointer& pointer = found->second;
    Vec2 delta = pixels - pointer.position;
    if (delta == Vec2{} && pointer.dragging) return;
    pointer.position = pixels;
    state.last = pixels;
    state.touchId = id;
    // The right and middle buttons never drag, so their release can still click after a long
    // movement, provided it ends on the pressed object.
    bool mayDrag = id >= kLeftMouse;
    // Measured from the press, not from the last move, so slow movement adds up. At 2 pixels per
    // unit it takes more than 12 pixels.
    if (!pointer.dragging && mayDrag && glm::length(pixels - pointer.pressedAt) > kDragThreshold * PixelsPerUnit()) {
        pointer.dragging = true;
        pointer.dragTarget = DragTargetOf(pointer.pressed);
        // The first step covers the whole way from the press: at 1 pixel per unit, a press at x
        // 100 moved to 104 and then 110 starts with 10, not 6, so the content does not lag behind
        // the pointer.
        delta = pixels - pointer.pressedAt;
        DragHook()(pointer.pressed);
        Deliver(pointer.dragTarget, [](PointerListener& listener) {
            if (listener.WantsDrag()) listener.OnDragStart();
        });
    }
    if (!pointer.dragging) return;
    Vec2 units = delta / PixelsPerUnit();
    Deliver(pointer.dragTarget, [units](PointerListener& listener) {
        if (listener.WantsDrag()) listener.OnDrag(units);
    });
}

void PointerUp(int id, Vec2 pixels) {
    State& state = Current();
    auto found = state.pointers.find(id);
    if (found == state.pointers.end() || !found->second.down) return;
    // Takes in the last stretch of movement first; it may turn the press into a drag and so rule
    // out the click.
    PointerMove(id, pixels);
    // The entry is emptied before listeners run, and the copy serves the rest, so a listener
    // already finds this pointer up.
    Pointer pointer = std::exchange(state.pointers[id], {});
    // Touch entries are removed so that they do not pile up; the mouse buttons keep theirs, idle.
    if (id >= 0) state.pointers.erase(id);
    state.last = pixels;
    state.touchId = id;
    Delivering delivering;
    Deliver(pointer.pressed, [](PointerListener& listener) { listener.OnPress(false); });
    PressHook()(pointer.pressed, false);
    if (pointer.dragging) {
        Deliver(pointer.dragTarget, [](PointerListener& listener) {
            if (listener.WantsDrag()) listener.OnDragEnd();
        });
    } else if (pointer.pressed && ObjectAt(pixels) == pointer.pressed && ScreenOf(pointer.pressed) == pointer.screen) {
        // Reached only without a drag, with the pressed object still the one hit here, and with no
        // later showing of a panel above it.
        ClickHook()(pointer.pressed);
        Deliver(pointer.pressed, [](PointerListener& listener) { listener.OnClick(); });
    }
    // Hover stands still while a mouse button is held, so it catches up once the last one is
    // released.
    if (id < 0 && !AnyMouseButtonDown()) SetHovered(ObjectAt(pixels));
}

void MouseMove(Vec2 pixels) {
    State& state = Current();
    if (state.mouse == pixels) return;
    state.mouse = pixels;
    // Buttons that are not down are ignored by PointerMove.
    for (int button : {-1, -2, -3}) PointerMove(button, pixels);
    if (!AnyMouseButtonDown()) SetHovered(ObjectAt(pixels));
}

void Wheel(Vec2 pixels, float steps) {
    if (steps == 0) return;
    Current().last = pixels;
    // Climbs from the object under the pointer until a listener takes the step, so an inner one
    // goes before those around it.
    for (Ref<Object> object = ObjectAt(pixels); object; object = object->parent()) {
        bool taken = false;
        // Once one listener has taken the step, the others on the same object are not asked.
        Deliver(object, [&](PointerListener& listener) { taken = taken || listener.OnScroll(steps); });
        if (taken) return;
    }
}

void TypeText(std::string_view text) {
    if (!text.empty()) Deliver(Current().selected, [text](PointerListener& listener) { listener.OnText(text); });
}

void PressKey(std::string_view key) {
    // Enter in a text input clears `selected` during this call; Deliver reads the object only
    // before its first listener runs.
    Deliver(Current().selected, [key](PointerListener& listener) { listener.OnKey(key); });
}

void Refresh() {
    State& state = Current();
    if (!AnyMouseButtonDown()) SetHovered(ObjectAt(state.mouse));
}

float GraceLeft(const Object& object) {
    float left = 0;
    // The longest grace among the panels counts, so a fresh outer panel also holds back the older
    // ones inside it.
    ForPanelsAbove(&object, [&](const Panel& panel) { left = std::max(left, panel.graceLeft()); });
    return left;
}

bool delivering() { return Current().delivering > 0; }

Ref<Object> hovered() { return Current().hovered; }
Ref<Object> selected() { return Current().selected; }

void Select(const Ref<Object>& object) {
    State& state = Current();
    if (state.selected == object) return;
    // Replaced before delivery, since TextInput redraws in OnSelect and asks selected() whether to
    // show its caret.
    Ref<Object> previous = std::exchange(state.selected, object);
    Deliver(previous, [](PointerListener& listener) { listener.OnSelect(false); });
    Deliver(object, [](PointerListener& listener) { listener.OnSelect(true); });
}

Vec2 lastEventPosition() { return Current().last; }
int currentTouchId() { return Current().touchId; }

Ref<Object> ObjectAt(Vec2 pixels) {
    if (!Current().enabled) return {};
    std::vector<Ref<UiRoot>> roots = UiRoot::roots();
    // The last root is asked first and the first hit ends the search, so later roots cover earlier
    // ones.
    for (const Ref<UiRoot>& root : std::views::reverse(roots)) {
        if (Ref<Widget> hit = root->HitTest(root->ToUnits(pixels))) return hit->object();
    }
    return {};
}

void SetEnabled(bool enabled) {
    Current().enabled = enabled;
    // Ends hover at once. A pointer already down still gets its release, but no click, since
    // ObjectAt finds nothing while input is off.
    if (!enabled) SetHovered({});
}
bool enabled() { return Current().enabled; }

// Listeners added to these three signals last until Forget clears them, and have to be added again
// after that.
Signal<Ref<Object>, bool>& onPress() { return PressHook(); }
Signal<Ref<Object>>& onClick() { return ClickHook(); }
Signal<Ref<Object>>& onDragStart() { return DragHook(); }

}  // namespace engine::UiEvents
