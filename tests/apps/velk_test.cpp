/*
 * Starts the velk program with both display variables empty and judges it by exit status and error
 * text, so that its two early failures, no display and a wrong command line, stay distinct for a
 * calling script.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/launcher/launcher.h"
#include "tests/support/program_run.h"

namespace {

// ./play tells this status from other failures and plays off-screen instead.
TEST(VelkProgramTest, WithoutADisplayItSaysSoInOneLineAndExitsAsHavingNoWindow) {
    ProgramRun run = RunProgram("velk", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(run.status, velk::kExitNoWindow);
    EXPECT_THAT(run.errors, testing::HasSubstr("no display"));
    EXPECT_EQ(std::ranges::count(run.errors, '\n'), 1) << run.errors;
}

TEST(VelkProgramTest, AWrongCommandLineFailsBeforeAnyWindow) {
    ProgramRun run = RunProgram("velk", {"--server", "nowhere"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_NE(run.status, 0);
    // The display is missing here as well, so another status shows that the arguments are checked
    // first.
    EXPECT_NE(run.status, velk::kExitNoWindow);
    EXPECT_THAT(run.errors, testing::HasSubstr("--server: expected HOST:PORT"));
    EXPECT_THAT(run.errors, testing::Not(testing::HasSubstr("display")));
}

}  // namespace
