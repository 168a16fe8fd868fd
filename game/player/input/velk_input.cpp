/*
 * Answers input queries from one static table of virtual rows combined with the device's live
 * state. Press writes a value and a time stamp into the rows it matches; a query looks up the
 * first matching row and, where that row is native, also asks the device. A virtual press or
 * release counts as an edge only while its stamp equals the current engine time, so no pass is
 * needed to clear edges. Axis queries try the table first, then the touch controls, then the
 * desktop controls.
 */
#include "game/player/input/velk_input.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/ui_events.h"
#include "game/player/input/desktop_controls.h"
#include "game/player/input/touch_controls.h"

namespace velk {
namespace {

// The rows after "X" are the keys that the pawn reads by code but that the table had no row for: 9 and 0 choose the
// last two quick slots, t opens the team chat, y and b are the device's own keys for the HUD and the shop. All are
// native, so a desktop answers them as it answers the other letters.
std::vector<VelkKeyInput> BuildTable() {
    // Row order matters because lookups stop at the first match. "Weapons" has nine rows: a query
    // by name sees only the one with key 49, while a press by name writes all nine.
    return {
        {"Fire1", 0, 0, 0, false},    {"Fire2", 324, 0, 0, false},  {"Weapons", 49, 0, 0, false},
        {"Weapons", 50, 0, 0, false}, {"Weapons", 51, 0, 0, false}, {"Weapons", 52, 0, 0, false},
        {"Weapons", 53, 0, 0, false}, {"Weapons", 54, 0, 0, false}, {"Weapons", 55, 0, 0, false},
        {"Weapons", 56, 0, 0, false}, {"Fire3", 0, 0, 0, false},    {"Jump", 32, 0, 0, true},
        {"Down", 306, 0, 0, true},    {"Sprint", 113, 0, 0, false}, {"Use", 101, 0, 0, true},
        {"Escape", 27, 0, 0, true},   {"Weapons", 99, 0, 0, false}, {"Reload", 114, 0, 0, true},
        {"Tab", 9, 0, 0, true},       {"F", 102, 0, 0, true},       {"LeftShift", 304, 0, 0, true},
        {"Return", 13, 0, 0, true},   {"Z", 122, 0, 0, true},       {"G", 103, 0, 0, true},
        {"X", 120, 0, 0, true},       {"Alpha9", 57, 0, 0, true},   {"Alpha0", 48, 0, 0, true},
        {"T", 116, 0, 0, true},       {"Y", 121, 0, 0, true},       {"B", 98, 0, 0, true},
    };
}

// The result points into the table itself, so adding or removing rows would leave it dangling. Key
// 0 is not special here: it finds the "Fire1" row.
const VelkKeyInput* ByKey(int key) {
    auto& table = VelkInput::keyInput();
    auto found = std::ranges::find(table, key, &VelkKeyInput::key);
    return found == table.end() ? nullptr : &*found;
}

const VelkKeyInput* ByName(std::string_view name) {
    auto& table = VelkInput::keyInput();
    auto found = std::ranges::find(table, name, &VelkKeyInput::axis);
    return found == table.end() ? nullptr : &*found;
}

int MouseButtonOf(int key) { return key == 323 ? 0 : key == 324 ? 1 : -1; }

// Mouse codes are tested first because KeyName has no name for 323 and 324.
bool DeviceHeld(int key) {
    if (int button = MouseButtonOf(key); button >= 0) return engine::Input::MouseButton(button);
    return key != 0 && engine::Input::Key(VelkInput::KeyName(key));
}

bool DeviceDown(int key) {
    if (int button = MouseButtonOf(key); button >= 0) return engine::Input::MouseButtonDown(button);
    return key != 0 && engine::Input::KeyDown(VelkInput::KeyName(key));
}

bool DeviceUp(int key) {
    if (int button = MouseButtonOf(key); button >= 0) return engine::Input::MouseButtonUp(button);
    return key != 0 && engine::Input::KeyUp(VelkInput::KeyName(key));
}

bool Held(const VelkKeyInput* row) { return row && ((row->native && DeviceHeld(row->key)) || row->val == 1); }

// Set stamps the time on every call, so pressing again at a later time makes a new edge even if
// the row was already down.
bool WentDown(const VelkKeyInput* row) {
    return row && ((row->native && DeviceDown(row->key)) || (row->val == 1 && row->time == engine::Time::now()));
}

bool WentUp(const VelkKeyInput* row) {
    return row && ((row->native && DeviceUp(row->key)) || (row->val == -1 && row->time == engine::Time::now()));
}

// Down wins when both flags are set. With neither, the value becomes 0, which ends a hold without
// reporting a release.
void Set(VelkKeyInput& row, bool down, bool up) {
    row.val = down ? 1.0f : up ? -1.0f : 0.0f;
    row.time = engine::Time::now();
}

}  // namespace

std::vector<VelkKeyInput>& VelkInput::keyInput() {
    static std::vector<VelkKeyInput> table = BuildTable();
    return table;
}

void VelkInput::Press(std::string_view axis, bool down, bool up) {
    for (VelkKeyInput& row : keyInput()) {
        if (row.axis == axis) Set(row, down, up);
    }
}

// Key 0 is shared by "Fire1" and "Fire3", so Press(0, ...) writes both; press those by name to
// tell them apart.
void VelkInput::Press(int key, bool down, bool up) {
    for (VelkKeyInput& row : keyInput()) {
        if (row.key == key) Set(row, down, up);
    }
}

bool VelkInput::GetKey(int key) { return Held(ByKey(key)); }
bool VelkInput::GetButton(std::string_view name) { return Held(ByName(name)); }
bool VelkInput::GetButtonDown(std::string_view name) { return WentDown(ByName(name)); }
bool VelkInput::GetButtonUp(std::string_view name) { return WentUp(ByName(name)); }
// Text focus silences only the edges; GetKey and the GetButton family still answer while the
// player types.
bool VelkInput::GetKeyDown(int key) { return !TextFocused() && WentDown(ByKey(key)); }
bool VelkInput::GetKeyUp(int key) { return !TextFocused() && WentUp(ByKey(key)); }

bool VelkInput::ScreenTouch(bool nonUI) {
    auto counts = [nonUI](engine::Vec2 pixels) { return !nonUI || !engine::UiEvents::ObjectAt(pixels); };
    // A captured pointer aims and fires; its click is never a tap.
    bool tapped = !engine::Input::pointerCaptured() && engine::Input::MouseButtonDown(0) &&
                  counts(engine::Input::mousePosition());
    // Only the Began phase counts, so a finger that rests or drags does not tap again on later
    // frames.
    for (const engine::Input::Touch& touch : engine::Input::touches()) {
        tapped = tapped || (touch.phase == engine::Input::Touch::Phase::Began && counts(touch.position));
    }
    return tapped;
}

float VelkInput::GetAxis(std::string_view name) {
    // A row's name hides the later sources: its value is returned even when it is 0.
    if (const VelkKeyInput* row = ByName(name)) return row->val;
    // The optional separates a touch control that answers 0 from one that does not answer; only
    // the latter lets the desktop controls speak.
    if (std::optional<float> touch = TouchController::Axis(name)) return *touch;
    return DesktopControls::Axis(name);
}

std::string VelkInput::KeyName(int key) {
    switch (key) {
        case 0: return {};
        case 9: return "tab";
        case 13: return "return";
        case 27: return "escape";
        case 32: return "space";
        case 304: return "left shift";
        case 306: return "left ctrl";
        // Printable codes name themselves, so 101 gives "e"; anything else, such as 323, gives an
        // empty name.
        default: return key > 32 && key < 127 ? std::string(1, static_cast<char>(key)) : std::string();
    }
}

bool VelkInput::KeyPressed(int key) {
    if (TextFocused()) return false;
    // The device is asked whatever the row says. Key 113 has a row that is not native, so
    // GetKeyDown sees only its virtual press, but this also sees the physical key.
    return GetKeyDown(key) || engine::Input::KeyDown(KeyName(key));
}

bool VelkInput::TextFocused() {
    engine::Ref<engine::Object> selected = engine::UiEvents::selected();
    if (!selected) return false;
    engine::Ref<engine::TextInput> field = selected->Get<engine::TextInput>();
    return field && field->live();
}

}  // namespace velk
