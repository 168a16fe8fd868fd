#pragma once

#include <exception>
#include <string>

#include <lua.hpp>

/// The globals of a driving script, by topic, and what their C functions share.
namespace velk::drive {

void AddTimeCalls(lua_State* state);
void AddSceneCalls(lua_State* state);
void AddInputCalls(lua_State* state);
void AddWidgetCalls(lua_State* state);
void AddBackendCalls(lua_State* state);

/// Turns a C++ exception into a Lua error, which Lua can unwind and report with the script's line.
template <lua_CFunction Function>
int Guarded(lua_State* state) {
    std::string message;
    try {
        return Function(state);
    } catch (const std::exception& failure) {
        message = failure.what();
    }
    return luaL_error(state, "%s", message.c_str());
}

template <lua_CFunction Function>
void AddCall(lua_State* state, const char* name) {
    lua_pushcfunction(state, &Guarded<Function>);
    lua_setglobal(state, name);
}

}  // namespace velk::drive
