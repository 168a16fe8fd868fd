/*
 * Keeps the whole interface in one State that input functions and widget calls share. Input
 * gathers in `pending` until Begin moves it to `frame`, which the widgets then read while they
 * append quads to the draw list. Widgets are numbered in call order, and `active` and `focused`
 * carry those numbers from one frame to the next. Open areas form a stack that shifts and clips
 * what is asked for inside them.
 */
#include "engine/widgets/immediate.h"

#include "engine/base/text.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"
#include "engine/widgets/text_layout.h"

namespace engine::Immediate {
namespace {

constexpr float kPadding = 6;  // units between a box's edge and its text
const Color kField{0.08f, 0.11f, 0.16f, 1};
const Color kButton{0.18f, 0.24f, 0.33f, 1};
const Color kButtonPressed{0.11f, 0.15f, 0.21f, 1};
const Color kLine{0.95f, 0.96f, 0.98f, 1};

// One frame's worth of input. An empty `down` or `up` means that no press or release came.
struct Pending {
    std::optional<Vec2> down, up;
    std::string text;
    std::vector<std::string> keys;
    float wheel = 0;
};

struct State {
    float scale = 1;
    bool held = false;
    // `pending` is still filling, while `frame` stays fixed during the calls, so that every widget
    // sees the same input.
    Pending pending, frame;
    int nextId = 0;
    int active = -1;                           // the button or field pressed and not yet let go
    int focused = -1;                          // the field that gets typing
    std::vector<std::pair<Rect, Vec2>> areas;  // clips in units, and their offsets
    DrawList list;
    int builtInFrame = -1;
};

State& Current() {
    static State state;
    return state;
}

// Adds the offsets of all open areas: inside offsets of -40 and 10 units, a y of 100 becomes 70.
// Fill, Write, Press and Inside expect an area that has been through this.
Rect Moved(Rect area) {
    for (const auto& [clip, offset] : Current().areas) area.x += offset.x, area.y += offset.y;
    return area;
}

// The innermost clip is enough, since BeginArea has already cut it to the areas around it.
std::optional<Rect> ClipPixels() {
    State& state = Current();
    if (state.areas.empty()) return std::nullopt;
    const Rect& clip = state.areas.back().first;
    return Rect{clip.x * state.scale, clip.y * state.scale, clip.width * state.scale, clip.height * state.scale};
}

// Pointer positions come in window pixels and areas in units: at scale 2, pixel 300 is unit 150. A
// point outside the current clip hits nothing, even where a widget's area reaches beyond it.
bool Inside(Rect area, Vec2 pixels) {
    State& state = Current();
    Vec2 units = pixels / state.scale;
    bool clipped = !state.areas.empty() && !state.areas.back().first.Contains(units);
    return !clipped && area.Contains(units);
}

void Fill(Rect area, Color color) {
    State& state = Current();
    Rect pixels{area.x * state.scale, area.y * state.scale, area.width * state.scale, area.height * state.scale};
    state.list.AddQuad({}, ClipPixels(), pixels, {0, 0, 1, 1}, color);
}

void Write(Rect area, std::string_view text, Color color, int fontSize) {
    std::shared_ptr<Font> font = Font::Get(FontFace::Regular);
    if (!font) return;
    State& state = Current();
    TextStyle style{.fontSize = fontSize,
                    .pixelScale = state.scale,
                    .box = area.size(),
                    .wrap = false,
                    .verticalAlign = VerticalAlign::Middle,
                    .overflow = Overflow::Clamp,
                    .markup = false,
                    .color = color};
    TextLayout layout = LayoutText(*font, text, style);
    std::optional<Rect> clip = ClipPixels();
    Rect own{area.x * state.scale, area.y * state.scale, area.width * state.scale, area.height * state.scale};
    if (clip) {
        // `high` is never below `low`, so an area wholly outside the clip gives an empty rectangle
        // and not one of negative size.
        Vec2 low = glm::max(clip->min(), own.min()), high = glm::max(low, glm::min(clip->max(), own.max()));
        own = {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    float atlas = Font::kAtlasSize;
    for (const LaidGlyph& glyph : layout.glyphs) {
        // Glyph rectangles are relative to the area, in units: a glyph at 5 in an area at 10 lands
        // on pixel 30 at scale 2.
        Rect pixels{(area.x + glyph.rect.x) * state.scale, (area.y + glyph.rect.y) * state.scale,
                    glyph.rect.width * state.scale, glyph.rect.height * state.scale};
        // Divided by the atlas size here, which `normalized` tells the drawing code, so that it
        // does not divide again.
        Rect uv{glyph.atlas.x / atlas, glyph.atlas.y / atlas, glyph.atlas.width / atlas, glyph.atlas.height / atlas};
        state.list.AddQuad({.font = font.get(), .normalized = true}, own, pixels, uv, glyph.color);
    }
}

// Whether this call's widget was pressed and let go inside in this frame; `down` when it is held.
bool Press(int id, Rect area, bool& down) {
    State& state = Current();
    const Pending& frame = state.frame;
    // The press is handled before the release, so a quick tap whose press and release fall into
    // one frame still counts as a click.
    if (frame.down && Inside(area, *frame.down)) state.active = id;
    bool clicked = state.active == id && frame.up && Inside(area, *frame.up);
    // Any release ends the press, also one outside the area, where it gives no click.
    if (state.active == id && frame.up) state.active = -1;
    down = state.active == id && state.held;
    return clicked;
}

void Forget() { Current() = {}; }

// Input that no caller took in its frame is gone, so that a window that opens later does not get it.
void DropUntaken() { Current().pending = {}; }

FrameHook settle(FramePhase::Settle, &DropUntaken);
FrameHook reset(FramePhase::Reset, &Forget);

}  // namespace

void Begin(float scale) {
    State& state = Current();
    // Inside divides by the scale, so zero or less falls back to 1.
    state.scale = scale > 0 ? scale : 1;
    // Leaves `pending` empty, so the input taken here is not lost when the Settle hook clears what
    // is left over. `active` and `focused` are not reset, as a press or typing may last many
    // frames.
    state.frame = std::exchange(state.pending, {});
    state.nextId = 0;
    state.areas.clear();
    state.list.Clear();
    state.builtInFrame = Time::frame();
}

void End() { Current().areas.clear(); }

void Box(Rect area, Color color) { Fill(Moved(area), color); }

void Text(Rect area, std::string_view text, Color color, int fontSize) { Write(Moved(area), text, color, fontSize); }

bool Button(Rect area, std::string_view text) {
    area = Moved(area);
    bool down = false;
    // The number is used up whether or not the button is visible or pressed, which keeps the
    // numbers of the later widgets steady.
    bool clicked = Press(Current().nextId++, area, down);
    Fill(area, down ? kButtonPressed : kButton);
    Write({area.x + kPadding, area.y, area.width - 2 * kPadding, area.height}, text, kLine, 16);
    return clicked;
}

bool TextField(Rect area, std::string& text) {
    State& state = Current();
    area = Moved(area);
    int id = state.nextId++;
    bool down = false;
    Press(id, area, down);
    // A press inside takes the focus; a press elsewhere removes it only if this field had it, so
    // that one field does not clear the focus another has just gained.
    if (state.frame.down)
        state.focused = Inside(area, *state.frame.down) ? id : state.focused == id ? -1 : state.focused;
    bool submitted = false;
    if (state.focused == id) {
        for (char32_t character : DecodeUtf8(state.frame.text)) {
            // Control characters below 0x20 are left out; backspace and enter are handled as keys.
            if (character >= 0x20) text += EncodeUtf8(std::u32string(1, character));
        }
        // Keys come after all of the frame's text, whatever their order was: "ab" and a backspace
        // in one frame add "a".
        for (const std::string& key : state.frame.keys) {
            if (key == "backspace" && !text.empty()) {
                // Decoded first so that a backspace removes a whole character and not one byte of
                // a longer UTF-8 sequence.
                std::u32string characters = DecodeUtf8(text);
                characters.pop_back();
                text = EncodeUtf8(characters);
            } else if (key == "return" || key == "keypad enter") {
                submitted = true;
                state.focused = -1;
            }
        }
    }
    Fill(area, kField);
    // The bar marks the focus on screen only and never enters the caller's text.
    std::string shown = state.focused == id ? text + "|" : text;
    Write({area.x + kPadding, area.y, area.width - 2 * kPadding, area.height}, shown, kLine, 16);
    return submitted;
}

void BeginArea(Rect area, Vec2 offset) {
    State& state = Current();
    // Shifted by the areas around it but not by its own offset, which moves the contents while the
    // clip stays put.
    area = Moved(area);
    if (!state.areas.empty()) {
        const Rect& outer = state.areas.back().first;
        // The overlap with the outer clip: 80 to 150 inside 0 to 100 leaves 80 to 100.
        Vec2 low = glm::max(outer.min(), area.min()), high = glm::max(low, glm::min(outer.max(), area.max()));
        area = {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    state.areas.emplace_back(area, offset);
}

void EndArea() {
    // An EndArea without an open area does nothing.
    if (!Current().areas.empty()) Current().areas.pop_back();
}

void PointerDown(Vec2 pixels) {
    State& state = Current();
    state.held = true;
    // The first press of a frame is kept, while PointerUp keeps the last release.
    if (!state.pending.down) state.pending.down = pixels;
}

void PointerUp(Vec2 pixels) {
    State& state = Current();
    state.held = false;
    state.pending.up = pixels;
}

void TypeText(std::string_view text) { Current().pending.text += text; }
void Wheel(float steps) { Current().pending.wheel += steps; }
float wheel() { return Current().frame.wheel; }
void PressKey(std::string_view key) { Current().pending.keys.emplace_back(key); }

const DrawList& drawList() {
    static const DrawList nothing;
    // The frame stamp keeps a list built in an earlier frame from being drawn again once its
    // caller stops calling Begin.
    return Current().builtInFrame == Time::frame() ? Current().list : nothing;
}

}  // namespace engine::Immediate
