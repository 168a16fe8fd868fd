#include "game/vehicles/simple_turel.h"

#include <memory>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/vehicles/mounted_gun.h"
#include "game/weapons/damage_message.h"
#include "tests/game/vehicles/vehicle_battle_fixture.h"

namespace velk {
namespace {

/// Writes down the damage records that reach it.
struct Struck : engine::Component {
    static void Describe(engine::Type<Struck>& type) {
        type.Base<engine::Component>().Message("ApplyDamage", &Struck::ApplyDamage);
    }
    void ApplyDamage(std::shared_ptr<DamageMessage> record) { hits.push_back(*record); }
    std::vector<DamageMessage> hits;
};

/// The vehicles' battle with the pawn of actor 2, the turret made as the room's object, and a monster's body 20 units
/// in front of the gun.
class TurretTest : public VehicleBattleTest {
protected:
    TurretTest() {
        other = OtherPawn(2001, {4, 0.1f, -4});
        turret = OrdaneNetwork::InstantiateSceneObject("vehicles/turret", {0, 0, 0}, {1, 0, 0, 0}, 0, {})
                     ->Get<SimpleTurelScript>();
        // Its root on the monsters' layer, its hit box on that of the bones, as the figures are made.
        auto body = engine::Object::Create("monster");
        body->SetLayer(GameLayer::Monster);
        body->SetPosition({0, 0, 20});
        auto box = engine::Object::Create("hit box");
        box->SetParent(body);
        box->SetLayer(GameLayer::Bones);
        box->SetPosition({0, 1.3f, 20});
        box->Add<engine::BoxCollider>()->SetSize({1.5f, 2.6f, 1.5f});
        monster = body->Add<Struck>();
        RunSeconds(1);
    }

    KelvorMessageInfo FromPeer() const { return {0, KelvorPlayer::Find(2), turret->kelvorView()}; }
    KelvorMessageInfo FromHere() const { return KelvorMessageInfo::ForView(turret->kelvorView()); }
    MountedGun& Gun() const { return *turret->gun; }
    /// A shot along the gun's line at the monster, as the gunner's aim starts behind him.
    void FireAtMonster(KelvorMessageInfo info) {
        Gun()._CreateShot({0, 1.3f, -3}, {0, 0, 1}, info);
        RunSeconds(0.5f);
    }

    engine::Ref<PlayerScript> other;
    engine::Ref<SimpleTurelScript> turret;
    engine::Ref<Struck> monster;
};

TEST_F(TurretTest, TheGunnersBurstCastsItsRayAndCarriesHisIdAndDamage) {
    ASSERT_TRUE(pawn && other && turret && turret->gun && monster);
    turret->TryToDrive(pawn->onlineId);
    ASSERT_EQ(turret->driversId, (std::vector<int>{pawn->onlineId}));
    FireAtMonster(FromHere());
    ASSERT_EQ(monster->hits.size(), 1u);
    EXPECT_EQ(monster->hits[0].damage, 20);
    EXPECT_EQ(monster->hits[0].id_killer, pawn->onlineId);
    EXPECT_EQ(monster->hits[0].team, pawn->team);
    EXPECT_EQ(monster->hits[0].weaponType, 0);
    // Nobody else works the gun from this client: a peer's shot while the own player sits there is none.
    FireAtMonster(FromPeer());
    EXPECT_EQ(monster->hits.size(), 1u);
}

TEST_F(TurretTest, AnotherClientsGunnerFiresRoundsThatGiveNoDamageHere) {
    turret->_TryToDrive(other->onlineId, FromPeer());
    ASSERT_EQ(turret->driversId, (std::vector<int>{other->onlineId}));
    FireAtMonster(FromPeer());
    float fired = Gun().lastShootTime;
    EXPECT_GT(fired, 0);  // the burst plays here too
    for (const DamageMessage& hit : monster->hits) EXPECT_EQ(hit.damage, 0);
    // With nobody at the gun there is no shot at all.
    turret->_ExitDrive(other->onlineId, FromPeer());
    FireAtMonster(FromHere());
    EXPECT_EQ(Gun().lastShootTime, fired);
    EXPECT_TRUE(monster->hits.empty() || monster->hits.back().damage == 0);
}

TEST_F(TurretTest, SeatsItDoesNotHaveAndStatesFromOthersAreIgnored) {
    turret->TryToDrive(pawn->onlineId);
    for (int seat : {1, -1, 7}) turret->_GetInTransport(other->onlineId, seat, FromHere());
    turret->_TryChangePlace(0, 3, FromHere());
    EXPECT_EQ(turret->driversId, (std::vector<int>{pawn->onlineId}));
    EXPECT_FALSE(other->isDriveTransport);
    // The peer who does not sit at the gun may not turn it.
    engine::Quat before = Gun().platform->rotation();
    Gun()._GunState(engine::Euler(0, 90, 0), 0.9f, FromPeer());
    RunFrames(10);
    EXPECT_FALSE(Gun().flagNewData);
    EXPECT_LT(glm::angle(before * glm::inverse(Gun().platform->rotation())), 0.01f);
}

TEST_F(TurretTest, ShotToPiecesItLeavesItsWreckAndLetsTheGunnerOut) {
    turret->TryToDrive(pawn->onlineId);
    auto hit = std::make_shared<DamageMessage>();
    hit->damage = 600;
    hit->id_killer = other->onlineId;
    hit->team = 1;
    turret->ApplyDamage(hit);
    EXPECT_TRUE(turret->isDead());
    EXPECT_FALSE(pawn->isDriveTransport);
    EXPECT_TRUE(engine::FindObject("turret_wreck"));
    RunSeconds(2.5f);
    EXPECT_FALSE(turret);
}

}  // namespace
}  // namespace velk
