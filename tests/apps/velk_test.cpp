#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

TEST(VelkProgramTest, WithoutADisplayItSaysSoInOneLineAndFails) {
    ProgramRun run = RunProgram("velk", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.errors, testing::HasSubstr("no display"));
    EXPECT_EQ(std::ranges::count(run.errors, '\n'), 1) << run.errors;
}

TEST(VelkProgramTest, AWrongCommandLineFailsBeforeAnyWindow) {
    ProgramRun run = RunProgram("velk", {"--server", "nowhere"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.errors, testing::HasSubstr("--server: expected HOST:PORT"));
    EXPECT_THAT(run.errors, testing::Not(testing::HasSubstr("display")));
}

}  // namespace
