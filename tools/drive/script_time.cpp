#include "engine/base/clock.h"
#include "tools/drive/drive.h"
#include "tools/drive/script.h"
#include "tools/drive/script_calls.h"

namespace velk::drive {
namespace {

// Frames of a virtual clock add up 1/60 at a time; this keeps the sum's rounding from costing a frame.
constexpr double kTimeSlack = 1e-6;  // seconds

int FrameCall(lua_State* state) {
    Script::Current().Frame(state);
    return 0;
}

int WaitCall(lua_State* state) {
    Drive& drive = Script::Current().drive();
    double end = drive.Now() + luaL_checknumber(state, 1);
    while (drive.Now() < end - kTimeSlack) Script::Current().Frame(state);
    return 0;
}

/// Answers what the function answered first that was neither nil nor false.
int WaitUntilCall(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    double seconds = luaL_checknumber(state, 2);
    Drive& drive = Script::Current().drive();
    double end = drive.Now() + seconds;
    while (true) {
        lua_pushvalue(state, 1);
        lua_call(state, 0, 1);
        if (lua_toboolean(state, -1)) return 1;
        lua_pop(state, 1);
        if (drive.Now() >= end - kTimeSlack) return luaL_error(state, "wait_until: still false after %f s", seconds);
        Script::Current().Frame(state);
    }
}

/// Moves a virtual clock on at once, as a game left open that long would find it, runs a frame, and answers the
/// clock's Unix seconds.
int SkipCall(lua_State* state) {
    double seconds = luaL_checknumber(state, 1);
    if (!engine::Clock::IsVirtual()) return luaL_error(state, "skip: the clock is not virtual");
    if (seconds < 0) return luaL_error(state, "skip: time only moves on");
    Script::Current().drive().Skip(seconds);
    Script::Current().Frame(state);
    lua_pushnumber(state, engine::Clock::Unix());
    return 1;
}

int WallCall(lua_State* state) {
    lua_pushnumber(state, engine::Clock::Wall());
    return 1;
}

/// The seed of the game's random numbers that this run was started with.
int SeedCall(lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(Script::Current().drive().options().seed));
    return 1;
}

int FrameWorkCall(lua_State* state) {
    lua_pushnumber(state, Script::Current().drive().lastFrameWork());
    return 1;
}

}  // namespace

void AddTimeCalls(lua_State* state) {
    AddCall<FrameCall>(state, "frame");
    AddCall<WaitCall>(state, "wait");
    AddCall<WaitUntilCall>(state, "wait_until");
    AddCall<SkipCall>(state, "skip");
    AddCall<WallCall>(state, "wall");
    AddCall<SeedCall>(state, "seed");
    AddCall<FrameWorkCall>(state, "frame_work");
}

}  // namespace velk::drive
