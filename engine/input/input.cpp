#include "engine/input/input.h"

#include <set>

#include "engine/input/system_events.h"
#include "engine/scene/frame.h"

namespace engine::Input {
namespace {

using Names = std::set<std::string, std::less<>>;

template <class Id>
struct Buttons {
    std::set<Id, std::less<>> held, down, up;

    void Press(const Id& id) {
        if (held.insert(id).second) down.insert(id);
    }
    void Release(const Id& id) {
        if (held.erase(id) > 0) up.insert(id);
    }
    void StartFrame() {
        down.clear();
        up.clear();
    }
};

struct State {
    std::vector<Event> queue;
    Buttons<std::string> keys;
    Buttons<int> mouseButtons;
    Vec2 mousePosition{};
    Vec2 mouseDelta{};
    Vec2 wheel{};
    std::vector<Touch> touches;
    std::string text;
    bool captured = false;
};

State& Current() {
    static State state;
    return state;
}

Touch* FindTouch(int id) {
    auto& touches = Current().touches;
    auto found = std::ranges::find(touches, id, &Touch::id);
    return found == touches.end() ? nullptr : &*found;
}

void StartFrame(State& state) {
    state.keys.StartFrame();
    state.mouseButtons.StartFrame();
    state.mouseDelta = {};
    state.wheel = {};
    state.text.clear();
    std::erase_if(state.touches, [](const Touch& touch) { return touch.phase == Touch::Phase::Ended; });
    for (Touch& touch : state.touches) {
        touch.phase = Touch::Phase::Stationary;
        touch.delta = {};
    }
}

// A touch shows one phase a frame. One that began in this frame ends in the next, and one that ended in this
// frame begins again in the next, so that every begin and end is seen. False when the event must wait.
bool ApplyTouch(State& state, const Event& event) {
    Touch* touch = FindTouch(event.touchId);
    if (!touch) {
        if (event.down) state.touches.push_back({event.touchId, event.position, {}, Touch::Phase::Began});
        return true;
    }
    if (touch->phase == Touch::Phase::Ended || (!event.down && touch->phase == Touch::Phase::Began)) return false;
    touch->delta += event.position - touch->position;
    touch->position = event.position;
    if (!event.down) {
        touch->phase = Touch::Phase::Ended;
    } else if (touch->phase != Touch::Phase::Began) {
        touch->phase = Touch::Phase::Moved;
    }
    return true;
}

bool Apply(State& state, const Event& event) {
    switch (event.kind) {
        case Event::Kind::Key: event.down ? state.keys.Press(event.key) : state.keys.Release(event.key); return true;
        case Event::Kind::MouseMove:
            if (!state.captured) state.mousePosition = event.position;
            state.mouseDelta += event.delta;
            return true;
        case Event::Kind::MouseButton:
            state.mousePosition = event.position;
            event.down ? state.mouseButtons.Press(event.button) : state.mouseButtons.Release(event.button);
            return true;
        case Event::Kind::Wheel: state.wheel += event.delta; return true;
        case Event::Kind::Touch: return ApplyTouch(state, event);
        case Event::Kind::Text: state.text += event.text; return true;
    }
    return true;
}

void TakeEvents() {
    State& state = Current();
    StartFrame(state);
    detail::PumpSystemEvents();
    std::vector<Event> events = std::exchange(state.queue, {});
    std::set<int> waitingTouches;
    for (Event& event : events) {
        bool later = event.kind == Event::Kind::Touch && waitingTouches.contains(event.touchId);
        if (!later && Apply(state, event)) continue;
        if (event.kind == Event::Kind::Touch) waitingTouches.insert(event.touchId);
        state.queue.push_back(std::move(event));
    }
}

void Forget() {
    if (Current().captured) detail::CapturePointer(false);
    Current() = {};
}

const FrameHook taking(FramePhase::Input, &TakeEvents);
const FrameHook forgetting(FramePhase::Reset, &Forget);

}  // namespace

void Queue(Event event) { Current().queue.push_back(std::move(event)); }

bool Key(std::string_view name) { return Current().keys.held.contains(name); }
bool KeyDown(std::string_view name) { return Current().keys.down.contains(name); }
bool KeyUp(std::string_view name) { return Current().keys.up.contains(name); }

Vec2 mousePosition() { return Current().mousePosition; }
Vec2 mouseDelta() { return Current().mouseDelta; }
Vec2 wheel() { return Current().wheel; }
bool MouseButton(int button) { return Current().mouseButtons.held.contains(button); }
bool MouseButtonDown(int button) { return Current().mouseButtons.down.contains(button); }
bool MouseButtonUp(int button) { return Current().mouseButtons.up.contains(button); }

void SetPointerCaptured(bool captured) {
    Current().captured = captured;
    detail::CapturePointer(captured);
}
bool pointerCaptured() { return Current().captured; }

const std::vector<Touch>& touches() { return Current().touches; }
const std::string& text() { return Current().text; }

}  // namespace engine::Input
