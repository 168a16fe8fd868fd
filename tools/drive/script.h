#pragma once

#include <string>
#include <vector>

struct lua_State;

namespace velk::drive {

class Drive;

/// The Lua state that a driving script runs in, with the calls of the driver as globals.
class Script {
public:
    explicit Script(Drive& drive);
    Script(const Script&) = delete;
    ~Script();

    /// Starts the game, runs the script and checks the log. False, with the reason printed, when the game does not
    /// start, the script fails, an error is logged that the script did not expect, or an expected one never came.
    bool Run();

    static Script& Current();
    Drive& drive() { return drive_; }

    /// Runs one frame and raises a Lua error for an error line that no expect_error allows.
    void Frame(lua_State* state);
    /// Each pattern, a Lua pattern, allows one error line that matches it.
    void ExpectError(std::string pattern) { expected.push_back(std::move(pattern)); }

private:
    /// Error lines that no expectation took. `running` is the Lua thread that runs now, maybe a coroutine.
    std::vector<std::string> CheckLog(lua_State* running);
    static bool Matches(lua_State* running, const std::string& line, const std::string& pattern);
    bool Finish(bool ran);

    Drive& drive_;
    lua_State* state;
    std::vector<std::string> expected;
};

}  // namespace velk::drive
