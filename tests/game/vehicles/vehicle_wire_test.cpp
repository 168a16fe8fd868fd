// A room's master, another client of the server, sends the vehicle's calls with seats that the vehicle does
// not have: each is ignored, and nothing indexes past the seat table.
#include "engine/assets/templates.h"
#include "game/vehicles/simple_car.h"
#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

using VehicleWireTest = RealtimePeerTest;

TEST_F(VehicleWireTest, SeatNumbersFromTheMasterThatIndexNoSeatAreIgnored) {
    // The other client made the room, so it is the master whose grants count.
    Member& master = Join("8");
    ConnectAndJoin();
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    ASSERT_FALSE(OrdaneNetwork::isMasterClient());
    Ref<Object> made = engine::Instantiate(engine::LoadTemplate("vehicles/jeep"), engine::Vec3{0, 5, 0}, {});
    made->Get<KelvorView>()->SetViewID(5);
    Ref<SimpleCarScript> jeep = made->Get<SimpleCarScript>();
    RunFrames(2);
    Heard();
    ASSERT_EQ(jeep->driversId, (std::vector<int>{0, 0}));

    Ref<Object> pinged = Object::Create("pinged");
    pinged->Add<KelvorView>()->SetViewID(6);
    pinged->Add<NetGunner>();
    auto call = [&](const char* name, Array arguments, int view = 5) {
        master.Send(OrdEvent::RPC, Value(Table{{Key(0), view}, {Key(3), name}, {Key(4), Value(std::move(arguments))}}));
    };
    Heard();
    call("_GetInTransport", {2001, 2});
    call("_GetInTransport", {2001, -1});
    call("_GetInTransport", {2001, 1000000});
    call("_ChangePlace", {0, 40, 2001});
    call("_ChangePlace", {-3, 1, 2001});
    Array many;
    for (int i = 0; i < 50; ++i) many.emplace_back(2001 + i);
    call("_HereAreMyParams", {3, 0, 1.0f, Value(many)});
    call("_Ping", {}, 6);  // heard once the calls before it have been handled
    ASSERT_TRUE(Until([&] { return !HeardWith("pinged: ping").empty(); }));
    EXPECT_EQ(jeep->driversId, (std::vector<int>{0, 0}));
    EXPECT_EQ(jeep->driversGO.size(), 2u);
    EXPECT_EQ(jeep->transportId, 3);  // the master's number for the car, which a joiner takes
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace velk
