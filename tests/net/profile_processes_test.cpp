// Profiles between real processes: two players on one velk-server, the second of whom opens the first one's profile
// from a row of the top lists. Each runs tests/net/profile_role.lua; the roles tell one another how far they are
// through marker files.
#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 300;

class ProfileProcessesTest : public ServerProcessesTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(shots);
        ServerProcessesTest::SetUp();
    }

    engine::TemporaryFolder first, second;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-profile-shots";
};

TEST_F(ProfileProcessesTest, ARowOfTheTopListsOpensThatPlayersProfile) {
    std::string script = TestScript("net/profile_role.lua");
    auto a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    auto b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_TRUE(marks.Has("b.done")) << "a:\n" << a->Output() << "\nb:\n" << b->Output();
}

}  // namespace
}  // namespace velk
