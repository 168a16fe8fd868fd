// Three players on one velk-server around the battle's jeep: one drives, two ask for the gunner's place at once and
// the server's order seats one of them, and every client sees the same car, riders, gun and the gunner's shots. Each
// player runs tests/net/vehicle_role.lua; the roles tell one another how far they are through the marks.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/server_processes.h"

namespace velk {
namespace {

constexpr double kRoleSeconds = 480;

struct View {
    float x = 0, z = 0, heat = -1;
    int driver = -1, gunner = -1;
    std::string driverIn, gunnerIn, shot;
};

View ReadView(const std::string& line) {
    View view;
    char driverIn[8] = {}, gunnerIn[8] = {}, shot[8] = {};
    std::sscanf(line.c_str(), "%f %f %d %d %f %7s %7s %7s", &view.x, &view.z, &view.driver, &view.gunner, &view.heat,
                driverIn, gunnerIn, shot);
    view.driverIn = driverIn;
    view.gunnerIn = gunnerIn;
    view.shot = shot;
    return view;
}

class VehicleProcessesTest : public ServerProcessesTest {};

TEST_F(VehicleProcessesTest, ADriverAndAGunnerRideTheJeepAndAThirdClientSeesThemAsTheyDo) {
    engine::TemporaryFolder first, second, third;
    std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-vehicle-shots";
    std::filesystem::create_directories(shots);
    std::string script = TestScript("net/vehicle_role.lua");
    auto a = Drive(script, {"a", marks.path().string(), shots.string()}, first);
    auto b = Drive(script, {"b", marks.path().string(), shots.string()}, second);
    auto c = Drive(script, {"c", marks.path().string(), shots.string()}, third);
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_EQ(c->Wait(kRoleSeconds), 0) << c->Output();
    ASSERT_TRUE(marks.Has("a.done") && marks.Has("b.done") && marks.Has("c.done"));

    // The seat asked for by two at once went to one; the other was told there was none.
    std::string bSeat = marks.Read("b.seat"), cSeat = marks.Read("c.seat");
    EXPECT_TRUE((bSeat == "gunner" && cSeat == "no free seat") || (cSeat == "gunner" && bSeat == "no free seat"))
        << bSeat << " / " << cSeat;
    const char* gunner = bSeat == "gunner" ? "b" : "c";
    int driverId = std::stoi(marks.Read("a.id")), gunnerId = std::stoi(marks.Read(std::string(gunner) + ".id"));

    View views[3] = {ReadView(marks.Read("a.view")), ReadView(marks.Read("b.view")), ReadView(marks.Read("c.view"))};
    for (const View& view : views) {
        EXPECT_EQ(view.driver, driverId);
        EXPECT_EQ(view.gunner, gunnerId);
        EXPECT_EQ(view.driverIn, "true");
        EXPECT_EQ(view.gunnerIn, "true");
        EXPECT_GT(view.heat, 0) << "the gun's burst did not show";
        EXPECT_EQ(view.shot, "true") << "the gunner's shot did not reach every client";
        // Driven off from its spawn point beside the middle lane, to the same place on every screen.
        EXPECT_GT(std::abs(view.z - 46), 6);
        EXPECT_NEAR(view.x, views[0].x, 1.5f);
        EXPECT_NEAR(view.z, views[0].z, 1.5f);
    }
    for (const char* role : {"a", "b", "c"}) EXPECT_EQ(marks.Read(std::string(role) + ".out"), "false false") << role;
}

}  // namespace
}  // namespace velk
