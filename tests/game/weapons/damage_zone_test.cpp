/*
 * Stands tagged bodies in a trigger box and counts the damage records the zone sends them as
 * simulated time runs. The fixture builds the zone first, then each test adds its bodies and lets
 * seconds pass, since the zone acts on its own timer. Counts are checked as ranges because the
 * first hit may fall a little early or late.
 */
#include "game/weapons/damage_if_collision.h"

#include "game/weapons/damage_message.h"
#include "tests/engine/physics/physics_fixture.h"

namespace velk {
namespace {

struct Victim : engine::Component {
    static void Describe(engine::Type<Victim>& type) {
        type.Base<engine::Component>().Message("ApplyDamage", &Victim::ApplyDamage);
    }
    void ApplyDamage(std::shared_ptr<DamageMessage> record) { hits.push_back(*record); }

    std::vector<DamageMessage> hits;
};

class DamageZoneTest : public PhysicsTest {
protected:
    DamageZoneTest() {
        engine::Ref<engine::BoxCollider> volume = Box("zone", {}, engine::Vec3(4));
        volume->SetTrigger(true);
        zone = volume->object()->Add<DamageIfCollision>();
    }

    /// A body standing in the zone, with a hit box below its root.
    engine::Ref<Victim> Stand(const std::string& name, const std::string& tag, engine::Vec3 position) {
        engine::Ref<engine::Object> root = Place(name, position);
        root->SetTag(tag);
        root->Add<engine::RigidBody>()->SetKinematic(true);
        // The box is untagged and has no recorder, so the zone has to get from this collider to
        // the root for a hit to be counted.
        Box(name + "/box", {}, engine::Vec3(1))->object()->SetParent(root, false);
        return root->Add<Victim>();
    }

    engine::Ref<DamageIfCollision> zone;
};

TEST_F(DamageZoneTest, APlayerTakesTwelveEveryQuarterSecond) {
    engine::Ref<Victim> player = Stand("player", "Player", {});
    RunSeconds(2.01);
    // A quarter second fits eight times into 2.01 seconds; seven allows for a late start.
    ASSERT_GE(player->hits.size(), 7u);
    EXPECT_LE(player->hits.size(), 8u);
    for (const DamageMessage& hit : player->hits) {
        EXPECT_EQ(hit.damage, 12);
        EXPECT_EQ(hit.id_killer, -1);
        EXPECT_EQ(hit.team, -1);
        EXPECT_EQ(hit.weaponType, static_cast<int>(WeaponType::Generic));
        EXPECT_FALSE(hit.attacker);
    }
}

TEST_F(DamageZoneTest, TwoPlayersShareOneTimer) {
    // Both boxes lie wholly inside the zone, which reaches 2 units each way. Separate timers would
    // give about sixteen hits together, not eight.
    engine::Ref<Victim> first = Stand("first", "Player", {-1, 0, 0});
    engine::Ref<Victim> second = Stand("second", "Player", {1, 0, 0});
    RunSeconds(2.01);
    std::size_t hits = first->hits.size() + second->hits.size();
    EXPECT_GE(hits, 7u);
    EXPECT_LE(hits, 8u);
}

TEST_F(DamageZoneTest, OnlyPlayersAreHurt) {
    engine::Ref<Victim> monster = Stand("monster", "Monster", {0, 0, 1});
    RunSeconds(1.01);
    EXPECT_TRUE(monster->hits.empty());
}

TEST_F(DamageZoneTest, APlayerWithoutAReceiverIsReported) {
    engine::Ref<Victim> player = Stand("player", "Player", {});
    // Takes away the recorder while the tagged body stays in the zone, so the next hit finds
    // nobody to receive it. The 0.3 seconds after it cover one quarter-second step.
    Destroy(player);
    RunSeconds(0.3);
    EXPECT_FALSE(TakeErrors().empty());
}

}  // namespace
}  // namespace velk
