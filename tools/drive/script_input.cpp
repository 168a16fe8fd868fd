/*
 * Gives scripts raw input: each function checks its Lua arguments, queues one event with
 * engine::Input and returns nothing to the script. None of them runs a frame itself. The mouse and
 * button functions share the drive's pointer, which the first moves and the second reads, while a
 * touch brings its own position.
 */
#include "engine/input/input.h"
#include "tools/drive/drive.h"
#include "tools/drive/script.h"
#include "tools/drive/script_calls.h"

namespace velk::drive {
namespace {

using Event = engine::Input::Event;

// Insists on a real boolean, because Lua counts 0 as true and key("a", 0) would otherwise press.
bool CheckDown(lua_State* state, int index) {
    luaL_checktype(state, index, LUA_TBOOLEAN);
    return lua_toboolean(state, index);
}

int KeyCall(lua_State* state) {
    engine::Input::Queue({.kind = Event::Kind::Key, .key = luaL_checkstring(state, 1), .down = CheckDown(state, 2)});
    return 0;
}

/// 0 left, 1 right, 2 middle, pressed where the pointer is.
int ButtonCall(lua_State* state) {
    lua_Integer button = luaL_checkinteger(state, 1);
    // Checked before the cast to int, which could turn a huge number into a valid button.
    luaL_argcheck(state, button >= 0 && button <= 2, 1, "0 left, 1 right or 2 middle");
    engine::Input::Queue({.kind = Event::Kind::MouseButton,
                          .down = CheckDown(state, 2),
                          .button = static_cast<int>(button),
                          .position = Script::Current().drive().pointer});
    return 0;
}

/// Moves the pointer by pixels; while it is captured, only the motion counts.
int MouseCall(lua_State* state) {
    engine::Vec2 delta{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    // A reference, so the sum is kept for later calls: from (100, 50), mouse(5, -10) leaves (105,
    // 40) and queues that position with the delta (5, -10).
    engine::Vec2& pointer = Script::Current().drive().pointer;
    pointer += delta;
    engine::Input::Queue({.kind = Event::Kind::MouseMove, .position = pointer, .delta = delta});
    return 0;
}

int TouchCall(lua_State* state) {
    lua_Integer id = luaL_checkinteger(state, 1);
    engine::Vec2 position{luaL_checknumber(state, 2), luaL_checknumber(state, 3)};
    engine::Input::Queue({.kind = Event::Kind::Touch,
                          .down = CheckDown(state, 4),
                          .touchId = static_cast<int>(id),
                          .position = position});
    return 0;
}

int TypeTextCall(lua_State* state) {
    engine::Input::Queue({.kind = Event::Kind::Text, .text = luaL_checkstring(state, 1)});
    return 0;
}

}  // namespace

void AddInputCalls(lua_State* state) {
    AddCall<KeyCall>(state, "key");
    AddCall<ButtonCall>(state, "button");
    AddCall<MouseCall>(state, "mouse");
    AddCall<TouchCall>(state, "touch");
    AddCall<TypeTextCall>(state, "type_text");
}

}  // namespace velk::drive
