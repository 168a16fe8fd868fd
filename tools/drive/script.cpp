/*
 * Runs a Lua script against the game and judges the run by the errors logged. The constructor
 * registers the driver's calls as globals; Run then starts the game, loads the script and calls
 * it. Calls that need time to pass go through Frame, which runs one frame and raises unexpected
 * errors inside the script. Expectations and log lines meet in CheckLog, where each match uses up
 * one pattern, and Finish fails the run for whatever is left on either side.
 */
#include "tools/drive/script.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "tools/drive/drive.h"
#include "tools/drive/script_calls.h"

namespace velk::drive {
namespace {

// Functions called from Lua get just a lua_State, so they reach the script through this.
Script* current = nullptr;

// Runs as the message handler of lua_pcall, before the stack unwinds, so the traceback still shows
// where the error arose. The message is null when the script raised something other than a string
// or number.
int AddTraceback(lua_State* state) {
    const char* message = lua_tostring(state, 1);
    luaL_traceback(state, state, message ? message : "a script error without a message", 1);
    return 1;
}

void SetModulePath(lua_State* state, const std::filesystem::path& script) {
    std::filesystem::path own = std::filesystem::absolute(script).parent_path();
    // Replaces Lua's default path. For a script in /a/b it ends in "/a/b/?.lua", and a module of
    // the same name in the program's lua folder wins, as that comes first.
    std::string path = (engine::ProgramFolder() / "lua/?.lua;").string() + (own / "?.lua").string();
    lua_getglobal(state, "package");
    lua_pushstring(state, path.c_str());
    lua_setfield(state, -2, "path");
    lua_pop(state, 1);
}

/// As the standalone interpreter does: arg[0] is the script, arg[1]... its arguments.
void SetArguments(lua_State* state, const DriveOptions& options) {
    lua_createtable(state, static_cast<int>(options.arguments.size()), 1);
    lua_pushstring(state, options.script.c_str());
    lua_rawseti(state, -2, 0);
    for (std::size_t index = 0; index < options.arguments.size(); ++index) {
        lua_pushstring(state, options.arguments[index].c_str());
        lua_rawseti(state, -2, static_cast<lua_Integer>(index + 1));
    }
    lua_setglobal(state, "arg");
}

int ExpectErrorCall(lua_State* state) {
    std::string pattern = luaL_checkstring(state, 1);
    // A malformed pattern fails here, with the script's line, and not silently at each error line.
    lua_getglobal(state, "string");
    lua_getfield(state, -1, "find");
    lua_pushstring(state, "");
    lua_pushstring(state, pattern.c_str());
    lua_call(state, 2, 0);
    Script::Current().ExpectError(std::move(pattern));
    return 0;
}

}  // namespace

Script::Script(Drive& drive) : drive_(drive), state(luaL_newstate()) {
    current = this;
    luaL_openlibs(state);
    AddTimeCalls(state);
    AddSceneCalls(state);
    AddInputCalls(state);
    AddWidgetCalls(state);
    AddBackendCalls(state);
    AddCall<ExpectErrorCall>(state, "expect_error");
}

Script::~Script() {
    // Closing runs the finalizers of Lua objects, so `current` is cleared after it.
    lua_close(state);
    current = nullptr;
}

Script& Script::Current() { return *current; }

bool Script::Run() {
    const DriveOptions& options = drive_.options();
    if (!drive_.Start()) return Finish(false);
    SetModulePath(state, options.script);
    SetArguments(state, options);

    // Pushed first, so that it sits at index 1, which the last argument of lua_pcall names.
    lua_pushcfunction(state, &AddTraceback);
    if (luaL_loadfile(state, options.script.c_str()) != LUA_OK) {
        fmt::print(stderr, "velk-drive: {}\n", lua_tostring(state, -1));
        return Finish(false);
    }
    // The script also gets its arguments as "...". They must lie right above the loaded chunk, and
    // the count passed to lua_pcall must match them.
    for (const std::string& argument : options.arguments) lua_pushstring(state, argument.c_str());
    if (lua_pcall(state, static_cast<int>(options.arguments.size()), 0, 1) != LUA_OK) {
        fmt::print(stderr, "velk-drive: {}\n", lua_tostring(state, -1));
        return Finish(false);
    }
    return Finish(true);
}

// Every way out of Run ends here, so errors are printed even when the start failed. The result can
// turn from true to false, never back.
bool Script::Finish(bool ran) {
    engine::ResetWorld();  // so that what objects log as they go is checked too
    bool sound = ran;
    for (const std::string& line : CheckLog(state)) {
        fmt::print(stderr, "velk-drive: unexpected error: {}\n", line);
        sound = false;
    }
    for (const std::string& pattern : expected) {
        fmt::print(stderr, "velk-drive: no error matched expect_error(\"{}\")\n", pattern);
        sound = false;
    }
    return sound;
}

void Script::Frame(lua_State* caller) {
    drive_.Frame();
    std::vector<std::string> unexpected = CheckLog(caller);
    if (unexpected.empty()) return;
    std::string message = "unexpected error: " + unexpected.front();
    for (std::size_t more = 1; more < unexpected.size(); ++more) message += "\nand: " + unexpected[more];
    // Raised on the thread that called, maybe a coroutine, so the script's own pcall can catch it.
    // The "%s" keeps percent signs in a log line from being read as a format.
    luaL_error(caller, "%s", message.c_str());
}

std::vector<std::string> Script::CheckLog(lua_State* running) {
    std::vector<std::string> unexpected;
    for (std::string& line : drive_.TakeErrors()) {
        // The first pattern that matches, in the order they were added, is spent on this line. Two
        // equal error lines thus need two expect_error calls; with one, the second line is
        // unexpected.
        auto allowing =
            std::ranges::find_if(expected, [&](const std::string& pattern) { return Matches(running, line, pattern); });
        if (allowing == expected.end()) {
            unexpected.push_back(std::move(line));
        } else {
            expected.erase(allowing);
        }
    }
    return unexpected;
}

bool Script::Matches(lua_State* running, const std::string& line, const std::string& pattern) {
    lua_getglobal(running, "string");
    lua_getfield(running, -1, "find");
    lua_pushlstring(running, line.data(), line.size());
    lua_pushlstring(running, pattern.data(), pattern.size());
    // The protected call makes a pattern that fails on this line count as no match. Success or
    // failure leaves one value above the string table, so popping two restores the stack.
    bool found = lua_pcall(running, 2, 1, 0) == LUA_OK && !lua_isnil(running, -1);
    lua_pop(running, 2);
    return found;
}

}  // namespace velk::drive
