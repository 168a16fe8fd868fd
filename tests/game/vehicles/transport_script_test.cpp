#include "game/vehicles/transport_script.h"

#include <memory>

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_type_controller_base.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/vehicles/mounted_gun.h"
#include "game/vehicles/simple_car.h"
#include "game/weapons/damage_message.h"
#include "game/world/items/spawn_points.h"
#include "game/world/world_holder.h"
#include "tests/game/vehicles/vehicle_battle_fixture.h"

namespace velk {
namespace {

using engine::Vec3;

/// The vehicles' battle with two other players' pawns and the battle's jeep, made as the room's object.
class TransportTest : public VehicleBattleTest {
protected:
    TransportTest() {
        rider = OtherPawn(2001, {4, 0.1f, -4});
        third = OtherPawn(3001, {-4, 0.1f, -4});
        jeep = OrdaneNetwork::InstantiateSceneObject("vehicles/jeep", {0, 0.7f, 0}, {1, 0, 0, 0}, 0, {})
                   ->Get<SimpleCarScript>();
        RunSeconds(1);
    }

    /// As the peer of actor 2 sends it.
    KelvorMessageInfo FromPeer() const { return {0, KelvorPlayer::Find(2), jeep->kelvorView()}; }
    KelvorMessageInfo FromHere() const { return KelvorMessageInfo::ForView(jeep->kelvorView()); }
    std::vector<int> Seats() const { return jeep->driversId; }
    static std::size_t Printed() { return Velk::GPS ? Velk::GPS->MessagesStrs.all().size() : 0; }

    engine::Ref<PlayerScript> rider, third;
    engine::Ref<SimpleCarScript> jeep;
};

TEST_F(TransportTest, SeatsGoInTheOrderAskedAndAFullVehicleTellsOnlyTheOneWhoAsked) {
    ASSERT_TRUE(pawn && rider && jeep);
    jeep->TryToDrive(pawn->onlineId);
    jeep->TryToDrive(rider->onlineId);
    EXPECT_EQ(Seats(), (std::vector<int>{pawn->onlineId, 2001}));
    EXPECT_TRUE(pawn->isDriveTransport && rider->isDriveTransport);
    EXPECT_EQ(rider->transportToDrivePlace, 1);
    RunFrames(2);
    EXPECT_LT(glm::distance(pawn->object()->position(), jeep->GetDriveTransform(0)->position()), 0.01f);
    EXPECT_FALSE(pawn->controller->enabled());

    // The third finds no seat, which only his own client is told; a second request of a seated player is no second
    // seat.
    std::size_t before = Printed();
    jeep->TryToDrive(third->onlineId);
    jeep->TryToDrive(pawn->onlineId);
    EXPECT_EQ(Printed(), before);
    EXPECT_FALSE(third->isDriveTransport);
    EXPECT_EQ(Seats(), (std::vector<int>{pawn->onlineId, 2001}));
    // A taken seat, and one the jeep does not have, tell the own player so.
    for (int taken : {1, 3}) {
        Velk::GPS->ClearMessages();
        jeep->TryChangePlace(0, taken);
        ASSERT_EQ(Printed(), 1u) << taken;
        EXPECT_EQ(Velk::GPS->MessagesStrs.all().back().message, Localize::T("no_place_to_drive"));
    }

    // Out on the left of the car, in its own axes, whichever way it faces.
    jeep->object()->SetRotation(engine::Euler(0, 90, 0));
    RunFrames(2);
    Vec3 seat = pawn->object()->position();
    jeep->ExitDrive(pawn->onlineId);
    EXPECT_FALSE(pawn->isDriveTransport);
    EXPECT_TRUE(pawn->controller->enabled());
    EXPECT_LT(glm::distance(pawn->object()->position(), seat + Vec3{0, 0, 2.2f}), 0.05f);
    EXPECT_EQ(Seats(), (std::vector<int>{0, 2001}));
    jeep->TryChangePlace(1, 0);
    EXPECT_EQ(Seats(), (std::vector<int>{2001, 0}));
    EXPECT_EQ(rider->transportToDrivePlace, 0);
}

TEST_F(TransportTest, TheWayOutKeepsClearOfWallsBesideTheCarOnTheOtherSideOrOverIt) {
    // Walls 6 high and 2 thick along the car; the driver's way out runs 2.2 units to the left of his seat.
    struct Case {
        const char* name;
        std::vector<float> wallFaces;  // x of each wall's face toward the car
        float lowX, highX;             // where the driver stands once out
        bool onTheCar;
    };
    const Case cases[] = {
        {"open", {}, -2.7f, -2.6f, false},
        {"room before a wall", {-2.7f}, -2.4f, -1.3f, false},
        {"a wall at the car", {-1.4f}, 1.7f, 1.8f, false},
        {"walls at both sides", {-1.4f, 1.4f}, -1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Ref<engine::Object>> walls;
        for (float face : c.wallFaces) {
            auto wall = engine::Object::Create("wall");
            wall->Add<engine::BoxCollider>()->SetSize({2, 6, 8});
            wall->SetPosition({face + (face < 0 ? -1.f : 1.f), 3, 0});
            walls.push_back(wall);
        }
        jeep->TryToDrive(pawn->onlineId);
        RunFrames(2);
        jeep->ExitDrive(pawn->onlineId);
        Vec3 out = pawn->object()->position();
        EXPECT_GT(out.x, c.lowX);
        EXPECT_LT(out.x, c.highX);
        RunSeconds(1);
        Vec3 standing = pawn->object()->position();
        EXPECT_NEAR(standing.x, out.x, 0.1f);
        if (c.onTheCar) {
            EXPECT_GT(standing.y, jeep->object()->position().y + 0.5f);
        } else {
            EXPECT_NEAR(standing.y, 0, 0.1f);
        }
        for (auto& wall : walls) engine::Destroy(wall);
        pawn->object()->SetPosition({0, 0.1f, -6});
        RunFrames(2);
    }
}

TEST_F(TransportTest, CallsWithSeatsOutOfRangeOrFromTheWrongClientChangeNothing) {
    jeep->TryToDrive(pawn->onlineId);
    const std::vector<int> seated{pawn->onlineId, 0};
    // Seat numbers a peer sent that index no seat; grants from one who is not the master; another's way out.
    jeep->_GetInTransport(2001, 2, FromHere());
    jeep->_GetInTransport(2001, -1, FromHere());
    jeep->_ChangePlace(0, 7, pawn->onlineId, FromHere());
    jeep->_ChangePlace(-2, 1, pawn->onlineId, FromHere());
    jeep->_TryChangePlace(5, 1, FromHere());
    jeep->_TryChangePlace(-1, 1, FromHere());
    jeep->_GetInTransport(2001, 1, FromPeer());
    jeep->_ChangePlace(0, 1, pawn->onlineId, FromPeer());
    jeep->_ExitDrive(pawn->onlineId, FromPeer());
    jeep->_TryToDrive(3001, FromPeer());  // actor 2 asks a seat for another player's pawn
    jeep->_SendNoPlaceToDrive(pawn->onlineId, FromPeer());
    EXPECT_EQ(Seats(), seated);
    EXPECT_TRUE(pawn->isDriveTransport);
    EXPECT_FALSE(rider->isDriveTransport || third->isDriveTransport);
    EXPECT_TRUE(Velk::GPS->MessagesStrs.all().empty());
    // The peer's own pawn may ask, and leave; his client may not move the car that the own player drives.
    jeep->_TryToDrive(2001, FromPeer());
    EXPECT_EQ(Seats(), (std::vector<int>{pawn->onlineId, 2001}));
    Vec3 at = jeep->object()->position();
    jeep->_NS(at + Vec3{30, 0, 0}, {1, 0, 0, 0}, {}, {}, 0, 0, 0, FromPeer());
    jeep->_ExitDrive(2001, FromPeer());
    EXPECT_EQ(Seats(), seated);
    EXPECT_FALSE(rider->isDriveTransport);
    RunFrames(5);
    EXPECT_LT(glm::distance(jeep->object()->position(), at), 0.5f);
    float health = jeep->health;
    jeep->_ApplyDamage(-500, 2001, 0, 0, FromPeer());
    EXPECT_EQ(jeep->health, health);
}

TEST_F(TransportTest, AHitWearsTheVehicleDownAndAThirdOfItReachesItsRiders) {
    RunSeconds(6);  // past the spawn protection
    jeep->TryToDrive(pawn->onlineId);
    int before = pawn->health;
    auto hit = std::make_shared<DamageMessage>();
    hit->damage = 100;
    hit->id_killer = 2001;
    hit->team = 1;
    jeep->ApplyDamage(hit);
    RunFrames(2);
    EXPECT_EQ(jeep->health, 1100);
    EXPECT_EQ(pawn->health, before - 33);
}

TEST_F(TransportTest, AtItsLastPointsItBurnsOutOnceLetsItsRidersOutAndGoes) {
    jeep->TryToDrive(pawn->onlineId);
    auto hit = std::make_shared<DamageMessage>();
    hit->damage = 1199;
    hit->id_killer = pawn->onlineId;
    jeep->ApplyDamage(hit);
    EXPECT_FALSE(jeep->isDead());
    hit->damage = 1;
    jeep->ApplyDamage(hit);
    EXPECT_TRUE(jeep->isDead());
    EXPECT_FALSE(pawn->isDriveTransport);
    EXPECT_EQ(Seats(), (std::vector<int>{0, 0}));
    EXPECT_EQ(battle->bonusCounters.transportKilled, 1);  // the own player's kill
    jeep->Die(pawn->onlineId, 100);
    jeep->_Die(pawn->onlineId, 100, FromHere());
    EXPECT_EQ(battle->bonusCounters.transportKilled, 1);
    EXPECT_TRUE(engine::FindObject("jeep_wreck"));
    jeep->TryToDrive(pawn->onlineId);
    EXPECT_FALSE(pawn->isDriveTransport);
    RunSeconds(2.5f);
    EXPECT_FALSE(jeep);
}

// A point's first vehicle comes with the battle, however briefly the game has run: counted from the game's start, the
// first battle after launch had it only once the point's delay had passed.
TEST_F(TransportTest, ASpawnPointOrdersItsKindAtOnceAndAgainOnceItsDelayHasPassedAfterADeath) {
    engine::Destroy(jeep->object());
    engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    auto point = engine::Instantiate(engine::LoadTemplate("items/vehicle_spawn"), Vec3{10, 0.7f, 0}, {});
    auto spawn = point->Get<TransportRespawnScript>();
    spawn->type = 1;
    spawn->respawnTime = 0;  // ten seconds
    // The world lists the spawn points as it starts.
    auto world = engine::Object::Create("world")->Add<WorldHolderScript>();
    RunFrames(2);
    TakeErrors();  // no map to build here
    ASSERT_EQ(world->transportRespawnS.size(), 1u);
    GameTypeControllerBase* mode = battle->controller();
    ASSERT_NE(mode, nullptr);
    RunSeconds(1);  // the master's first look, a few seconds into the game's run and short of the point's delay
    auto buggies = [] { return engine::FindAll<SimpleCarScript>().size(); };
    mode->TransportRespawnTick();
    RunFrames(2);
    ASSERT_EQ(buggies(), 1u);
    engine::Ref<SimpleCarScript> buggy = engine::FindAll<SimpleCarScript>().front();
    EXPECT_EQ(buggy->object()->name(), "buggy");
    EXPECT_EQ(buggy->transportId, 0);
    // While it lives no other comes, however often the master looks.
    for (int i = 0; i < 3; ++i) {
        RunSeconds(2.1f);
        mode->TransportRespawnTick();
    }
    EXPECT_EQ(buggies(), 1u);
    buggy->Die(-1, 0);
    RunSeconds(3);
    EXPECT_EQ(buggies(), 0u);
    mode->TransportRespawnTick();
    RunFrames(2);
    EXPECT_EQ(buggies(), 0u);  // not before its ten seconds
    RunSeconds(8);
    mode->TransportRespawnTick();
    RunFrames(2);
    EXPECT_EQ(buggies(), 1u);
}

// A point's vehicle dies by the word of the client that runs it, and the master alone asks for the next one and marks
// the point taken. Another client (actor 2) can neither bring the next vehicle before its delay nor hold it back by
// telling of a death.
TEST_F(TransportTest, APeerNeitherHastensNorHoldsBackAPointsNextVehicle) {
    engine::Destroy(jeep->object());
    engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    auto point = engine::Instantiate(engine::LoadTemplate("items/vehicle_spawn"), Vec3{10, 0.7f, 0}, {});
    point->Get<TransportRespawnScript>()->respawnTime = 0;  // ten seconds
    auto world = engine::Object::Create("world")->Add<WorldHolderScript>();
    RunFrames(2);
    TakeErrors();  // no map to build here
    GameTypeControllerBase* mode = battle->controller();
    ASSERT_TRUE(mode && world->transportRespawnS.size() == 1u);
    auto vehicles = [] { return engine::FindAll<TransportScript>().size(); };
    auto look = [&](float after) {
        RunSeconds(after);
        mode->TransportRespawnTick();
        RunFrames(2);
        return vehicles();
    };
    auto fromPeer = [&](std::string_view call) {
        battle->NO->ExecuteRpc(engine::Array{battle->NO->IndexOf(call), engine::Value(engine::Array{0})}, 2);
    };
    ASSERT_EQ(look(10), 1u);
    engine::FindAll<TransportScript>().front()->Die(-1, 0);
    float died = world->transportLastDieTime[0];
    RunSeconds(2.5f);  // the wreck is gone
    for (std::string_view call : {"_RequestToRespawnTransport", "_TransportAlifeYet"}) {
        fromPeer(call);
        EXPECT_EQ(look(2.1f), 0u) << call << " brought the vehicle before its delay";
    }
    fromPeer("_TransportDead");
    EXPECT_EQ(world->transportLastDieTime[0], died);
    EXPECT_EQ(look(4), 1u) << "a peer's word of a death held the vehicle back";
}

TEST(TransportSeatsTest, SeatsAreFoundAndCheckedInTheirTable) {
    std::vector<int> seats{1001, 0, 2001, 0};
    EXPECT_EQ(FirstFreeSeat(seats), 1);
    EXPECT_EQ(SeatOf(seats, 2001), 2);
    EXPECT_EQ(SeatOf(seats, 3001), -1);
    EXPECT_EQ(FirstFreeSeat(std::vector<int>{1001, 2001}), -1);
    for (int seat : {-1, 4, 1000}) EXPECT_FALSE(IsSeat(seats, seat)) << seat;
    EXPECT_TRUE(IsSeat(seats, 3));
}

}  // namespace
}  // namespace velk
