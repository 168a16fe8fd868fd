/*
 * Runs the velk-drive program as a process of its own and judges it from outside, by its exit
 * status, its error output and the files it leaves. Drive puts a Lua script into a temporary
 * folder and starts the program on it. A table of cases covers what scripts can do and how they
 * fail, while the tests after it look at where preferences are stored and what remains of a
 * temporary data folder.
 */
#include "engine/base/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scene_test.h"

namespace {

/// Runs velk-drive on a script, which gets two arguments.
ProgramRun Drive(const std::string& script, std::vector<std::string> options = {},
                 const std::map<std::string, std::string>& environment = {}) {
    // Lives until Drive returns, so the script file is there for the whole of the RunProgram call
    // and is cleaned up after it.
    engine::TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "script.lua";
    engine::WriteFile(file, script);
    // The program's own options come before the script's path. What follows the path belongs to
    // the script, which sees it both as arg[1], arg[2] and as `...`.
    options.insert(options.end(), {file.string(), "first", "second"});
    return RunProgram("velk-drive", options, environment);
}

// One script with the exit status it must end with and the text its error output must contain. The
// name only labels a failure.
struct Case {
    const char* name;
    const char* script;
    int status;
    const char* printed;  // a part of standard error
};

const Case kCases[] = {
    {"a sound script passes",
     R"(assert(scene() == "", scene())
        load_scene("demo")
        frame()
        assert(scene() == "demo", scene())
        local demo = find("demo")
        assert(demo and demo.name == "demo" and find("no such object") == nil)
        demo.position = {x = 1, y = 2, z = 3}
        assert(find("demo").position.y == 2)
        assert(arg[1] == "first" and select(2, ...) == "second")
        local calls = 0
        assert(wait_until(function() calls = calls + 1; return calls == 3 and "done" end, 1) == "done")
        assert(type(require("steps")) == "table")
        local walker = all("DemoWalker")[1]
        assert(#all("DemoWalker") == 1 and walker.object == find("player"))
        assert(walker.position.z == find("player").position.z)
        walker.speed = 2.5
        assert(all("DemoWalker")[1].speed == 2.5 and #all("Component") > 10))",
     0, ""},
    {"a failing script fails", "frame()\nerror('on purpose')", 1, "script.lua:2: on purpose"},
    {"an unexpected error line fails", "load_scene('nowhere')\nframe()\nerror('not reached')", 1,
     "unexpected error: There is no scene \"nowhere\""},
    {"an expected error line passes", "expect_error('no scene')\nload_scene('nowhere')\nframe()", 0, ""},
    {"an expectation allows one line", "expect_error('no scene')\nload_scene('a')\nload_scene('b')\nframe()", 1,
     "unexpected error: There is no scene \"b\""},
    {"an expected error that never comes fails", "expect_error('never')\nwait(1)", 1,
     "no error matched expect_error(\"never\")"},
    {"a malformed pattern fails at once", "expect_error('[')", 1, "malformed pattern"},
    {"wait_until fails on time-out", "wait_until(function() return false end, 0.5)", 1,
     "wait_until: still false after 0.5 s"},
    {"a field that does not fit fails", "load_scene('demo')\nframe()\nall('DemoWalker')[1].speed = 'fast'", 1,
     "DemoWalker.speed cannot take"},
    {"a walk over a map's navigation mesh runs between its ends, and without a mesh there is none",
     R"(assert(nav_path({25, 3, 30}, {38, 3, 30}) == nil)
        local path = assert(nav_path({25, 3, 30}, {38, 3, 30}, "oasis"))
        assert(#path >= 2 and math.abs(path[1].x - 25) < 0.5 and math.abs(path[#path].x - 38) < 0.5))",
     0, ""},
    {"an unknown field fails", "load_scene('demo')\nframe()\nall('DemoWalker')[1].sped = 1", 1,
     "DemoWalker has no field sped"},
    {"an unknown type fails", "all('Nothing')", 1, "no component type is called Nothing"},
    {"a widget that is not shown cannot be clicked", "load_scene('demo')\nframe()\nclick('demo/course/beacon')", 1,
     "no active widget at demo/course/beacon"},
    {"a set that does not fit fails", "load_scene('demo')\nframe()\nfind('demo').position = 'up'", 1,
     "expected a vector"},
};

TEST(DriveTest, TheExitStatusSaysWhetherTheScriptAndTheLogWereSound) {
    for (const Case& test : kCases) {
        // A new process for each case, so no scene, expectation or changed field carries over to
        // the next.
        ProgramRun outcome = Drive(test.script);
        // The program's error output goes into the failure message, since the status alone would
        // not tell which assertion in the script failed.
        EXPECT_EQ(outcome.status, test.status) << test.name << "\n" << outcome.errors;
        EXPECT_THAT(outcome.errors, testing::HasSubstr(test.printed)) << test.name;
    }
}

TEST(DriveTest, PreferencesGoToTheDataFolderThatItIsGiven) {
    engine::TemporaryFolder data;
    // A text, a whole number and a fraction, to cover the kinds of value a preference can be given
    // here. The one frame follows the calls.
    ProgramRun outcome = Drive("pref('name', 'Ada')\npref('volume', 3)\npref('gamma', 0.5)\nframe()",
                               {"--data-dir", data.path().string()});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    // A file that was not written becomes an empty text, so the check below fails with a readable
    // message instead of dereferencing an empty optional.
    std::string stored = engine::ReadFile(data.path() / "preferences.json").value_or("");
    EXPECT_THAT(stored,
                testing::AllOf(testing::HasSubstr("Ada"), testing::HasSubstr("volume"), testing::HasSubstr("0.5")));
}

TEST(DriveTest, ATemporaryDataFolderIsGoneAfterwardsEvenWithPreferencesStillToWrite) {
    engine::TemporaryFolder temporary;
    // TMPDIR points the program's temporary files at a folder that this test owns and can inspect.
    // No --data-dir is given, and the preference is set after the last frame, so nothing but the
    // shutdown is left to deal with it. The script itself lies elsewhere, in the folder that Drive
    // makes in the test's own process.
    ProgramRun outcome = Drive("frame()\npref('late', 1)", {}, {{"TMPDIR", temporary.path().string()}});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    // Fails both when the data folder was not removed and when a late write brought it back.
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

}  // namespace
