// Two regions of one velk-server on loopback, each a realtime server on its own UDP port. A player under velk-drive
// finds both in the play menu's region choice with their pings, is in the better one, goes over to the other with a
// click and plays a teams battle there to its end (tests/net/region_role.lua); coming back, he is taken straight to
// the region he chose.
#include <filesystem>
#include <memory>

#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 300;

class RegionProcessesTest : public ServerProcessesTest {
protected:
    RegionProcessesTest() {
        int other = FreePort();
        while (other == port) other = FreePort();
        serverArguments = {"--region", "eu", "--region", "us=" + std::to_string(other)};
    }
    void SetUp() override {
        std::filesystem::create_directories(shots);
        ServerProcessesTest::SetUp();
    }
    /// The player through the flow, to its end.
    void Play(const char* flow) {
        std::unique_ptr<BackgroundProgram> player =
            Drive(TestScript("net/region_role.lua"), {flow, marks.path().string(), shots.string()}, folder);
        EXPECT_EQ(player->Wait(kRoleSeconds), 0) << player->Output();
    }

    engine::TemporaryFolder folder;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-region-shots";
};

TEST_F(RegionProcessesTest, TheChoiceShowsBothRegionsAndAClickTakesThePlayerToTheOtherForHisBattle) {
    Play("choose");
    ASSERT_TRUE(marks.Has("done"));
    std::string first = marks.Read("first"), second = marks.Read("second");
    EXPECT_TRUE((first == "eu" && second == "us") || (first == "us" && second == "eu")) << first << " " << second;
    Play("again");
    EXPECT_EQ(marks.Read("again"), second);
}

}  // namespace
}  // namespace velk
