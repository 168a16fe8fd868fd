// A private room between real processes: two players, each the whole game under velk-drive, against one velk-server.
// The first makes a room with a password in the room browser; the second gives up a quick match under its wait popup,
// then finds the room in his browser, is refused with a wrong password and let in with the right one. Each runs
// tests/net/room_role.lua, and the roles tell one another how far they are through marker files in a shared
// folder.
#include <filesystem>
#include <memory>

#include "tests/support/program_run.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 300;

class RoomProcessesTest : public ServerProcessesTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(shots);
        ServerProcessesTest::SetUp();
    }
    /// Both players through the flow, to its end.
    void Play(const char* flow) {
        std::string script = TestScript("net/room_role.lua");
        a = Drive(script, {"a", flow, marks.path().string(), shots.string()}, first);
        b = Drive(script, {"b", flow, marks.path().string(), shots.string()}, second);
        EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
        EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
        EXPECT_TRUE(marks.Has("a.done") && marks.Has("b.done")) << "a:\n" << a->Output() << "\nb:\n" << b->Output();
    }

    engine::TemporaryFolder first, second;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-room-shots";
    std::unique_ptr<BackgroundProgram> a, b;
};

TEST_F(RoomProcessesTest, AMatchGivenUpEndsInNoRoomAndAPrivateRoomAdmitsTheRightPasswordOnly) { Play("private"); }

TEST_F(RoomProcessesTest, TwoPlayersWhoPressTheSameTileMeetInItsBattle) { Play("tile"); }

}  // namespace
}  // namespace velk
