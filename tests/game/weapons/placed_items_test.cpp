#include <memory>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/player/pawn.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/placed/barbed_wire.h"
#include "game/weapons/placed/heal_zone.h"
#include "game/weapons/placed/mina_script.h"
#include "game/weapons/placed/shield_script.h"
#include "game/weapons/placed/tnt_script.h"
#include "tests/engine/physics/physics_fixture.h"

namespace velk {
namespace {

constexpr int kItem = 13;
constexpr int kBones = 17;
constexpr engine::LayerMask kShotMask = 8560897;  // what a bullet of the own player's gun can hit

/// Writes down the damage records that reach the body.
struct Struck : engine::Component {
    static void Describe(engine::Type<Struck>& type) {
        type.Base<engine::Component>().Message("ApplyDamage", &Struck::ApplyDamage);
    }
    void ApplyDamage(std::shared_ptr<DamageMessage> record) { hits.push_back(*record); }
    std::vector<DamageMessage> hits;
};

std::shared_ptr<DamageMessage> Damage(int amount, WeaponType kind = WeaponType::Grenade) {
    auto record = std::make_shared<DamageMessage>();
    record->damage = static_cast<std::int16_t>(amount);
    record->SetWeaponType(kind);
    return record;
}

class PlacedItemsTest : public PhysicsTest {
protected:
    /// A body that walks: a kinematic box with a bone below it, a pawn (a player's, when asked) of that online id
    /// and a damage recorder.
    engine::Ref<Struck> Body(const std::string& name, engine::Vec3 at, int onlineId, bool player = false) {
        engine::Ref<engine::Object> root = Box(name, at, {0.6f, 1.8f, 0.6f})->object();
        root->Add<engine::RigidBody>()->SetKinematic(true);
        if (player) {
            engine::Ref<PlayerScript> own = root->Add<PlayerScript>();
            own->SetEnabled(false);
            own->onlineId = onlineId;
        } else {
            root->Add<Pawn>()->onlineId = onlineId;
        }
        Box(name + "_head", at + engine::Vec3{0, 0.7f, 0}, engine::Vec3(0.4f), kBones)->object()->SetParent(root);
        return root->Add<Struck>();
    }

    /// The owner of what is placed: a player far away.
    engine::Ref<engine::Object> Owner() {
        engine::Ref<engine::Object> root = Place("owner", {50, 0, 50});
        engine::Ref<PlayerScript> player = root->Add<PlayerScript>();
        player->SetEnabled(false);
        player->onlineId = 1;
        player->team = 0;
        return root;
    }

    engine::Ref<MinaScript> Mine(engine::Vec3 at) {
        engine::Ref<engine::BoxCollider> trigger =
            Box("mine", at + engine::Vec3{0, 0.4f, 0}, {1.1f, 0.8f, 1.1f}, kItem);
        trigger->SetTrigger(true);
        return trigger->object()->Add<MinaScript>();
    }

    static void Walk(const engine::Ref<Struck>& body, engine::Vec3 to) {
        body->object()->SetPosition(to);
        RunSeconds(0.1);
    }
};

TEST_F(PlacedItemsTest, AMineArmsAfterFiveSecondsAndHurtsInFullNearItsMiddle) {
    engine::Ref<MinaScript> mine = Mine({});
    mine->SetOwner(Owner());
    engine::Ref<Struck> walker = Body("walker", {10, 0.9f, 0}, 2);
    engine::Ref<Struck> near = Body("near", {0, 0.9f, 3}, 3);
    engine::Ref<Struck> far = Body("far", {0, 0.9f, 6}, 4);
    RunSeconds(4);
    Walk(walker, {0, 0.9f, 0});
    EXPECT_TRUE(walker->hits.empty()) << "a mine went off before it armed";
    Walk(walker, {10, 0.9f, 0});
    RunSeconds(1);
    Walk(walker, {0, 0.9f, 0});
    ASSERT_EQ(walker->hits.size(), 1u) << "one record for the body, none for its bones";
    const DamageMessage& hit = walker->hits.front();
    EXPECT_EQ(hit.damage, 60);
    EXPECT_EQ(hit.id_killer, 1);
    EXPECT_EQ(hit.team, 0);
    EXPECT_EQ(hit.weaponType, static_cast<int>(WeaponType::LandMine));
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits.front().damage, 60) << "2.7 units off, within four fifths of the radius";
    EXPECT_TRUE(far->hits.empty());
    RunFrames(2);
    EXPECT_FALSE(mine) << "the mine stays after its blast";
}

TEST_F(PlacedItemsTest, AMineWithoutAKnownOwnerIsNotSetOffButStillBlowsUpWhenHit) {
    engine::Ref<MinaScript> mine = Mine({});
    engine::Ref<Struck> walker = Body("walker", {10, 0.9f, 0}, 2);
    RunSeconds(6);
    Walk(walker, {0, 0.9f, 0});
    EXPECT_TRUE(walker->hits.empty()) << "a mine went off under someone before it knew whose it was";
    mine->object()->Send("ApplyDamage", Damage(5));
    RunFrames(1);
    EXPECT_EQ(walker->hits.size(), 1u);
}

TEST_F(PlacedItemsTest, AMineThatIsShotBeforeItArmsBlowsUp) {
    engine::Ref<MinaScript> mine = Mine({});
    mine->SetOwner(Owner());
    engine::Ref<Struck> near = Body("near", {2, 0.9f, 0}, 2);
    RunSeconds(1);
    mine->object()->Send("ApplyDamage", Damage(1));
    RunFrames(1);
    EXPECT_EQ(near->hits.size(), 1u);
}

TEST_F(PlacedItemsTest, TNTGoesOffOnceFiveSecondsAfterItIsPlaced) {
    engine::Ref<TNTScript> tnt = Place("tnt", {})->Add<TNTScript>();
    tnt->SetOwner(Owner());
    engine::Ref<Struck> near = Body("near", {1, 0.9f, 0}, 2);
    RunSeconds(4.9);
    EXPECT_TRUE(near->hits.empty());
    RunSeconds(1);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits.front().damage, 60);
    EXPECT_EQ(near->hits.front().id_killer, 1);
    RunSeconds(6);
    EXPECT_EQ(near->hits.size(), 1u);
    EXPECT_FALSE(tnt);
}

TEST_F(PlacedItemsTest, ATrapSpringsOnItsOwnerInADeathmatchAndBitesOnceABody) {
    engine::Ref<engine::BoxCollider> trigger = Box("trap", {0, 0.4f, 0}, {1.2f, 0.8f, 1.2f}, kItem);
    trigger->SetTrigger(true);
    engine::Ref<TrapScript> trap = trigger->object()->Add<TrapScript>();
    engine::Ref<Struck> owner = Body("owner", {10, 0.9f, 0}, 1, true);
    trap->SetOwner(owner->object());
    RunSeconds(5.1);
    Walk(owner, {0, 0.9f, 0.5f});
    RunSeconds(1.3);
    EXPECT_TRUE(owner->hits.empty()) << "the trap bit before its 1.5 s";
    RunSeconds(0.2);
    ASSERT_EQ(owner->hits.size(), 1u);
    EXPECT_GT(owner->hits.front().damage, 0);
    EXPECT_LT(owner->hits.front().damage, 60);
    RunSeconds(5.1);
    EXPECT_FALSE(trap);
}

TEST_F(PlacedItemsTest, BarbedWireStandsAtExactlyItsHealthAndIgnoresBullets) {
    engine::Ref<Barbedwire> wire = Box("wire", {}, {1.6f, 1, 0.3f}, kItem)->object()->Add<Barbedwire>();
    RunFrames(1);
    wire->ApplyDamage(Damage(500, static_cast<WeaponType>(5)));
    wire->ApplyDamage(Damage(60));
    wire->ApplyDamage(Damage(40, WeaponType::LandMine));
    RunFrames(2);
    ASSERT_TRUE(wire);
    EXPECT_FALSE(wire->dead());
    wire->ApplyDamage(Damage(1));
    RunFrames(2);
    EXPECT_FALSE(wire);
}

TEST_F(PlacedItemsTest, TheShieldStopsAShotAndBreaksAtItsHealth) {
    engine::Ref<engine::Object> placed = engine::Instantiate(engine::LoadTemplate("weapons/placed/shield"), {}, {});
    placed->SetActive(true);
    Body("behind", {0, 0.9f, 3}, 2);
    RunFrames(1);
    auto hit = engine::Physics::Raycast({{0, 1, -5}, engine::kForward}, 20, kShotMask);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->collider->object()->root()->Get<ShieldScript>())
        << "the shot went past the shield to " << hit->collider->object()->name();

    // One placed here, outside a room.
    engine::Ref<ShieldScript> shield = Box("mine", {5, 1, 0}, {1.8f, 1.7f, 0.25f})->object()->Add<ShieldScript>();
    shield->health = 300;
    RunFrames(1);
    EXPECT_EQ(ShieldScript::localCount(), 1);
    shield->ApplyDamage(Damage(299, static_cast<WeaponType>(5)));
    RunFrames(2);
    ASSERT_TRUE(shield);
    shield->ApplyDamage(Damage(1, static_cast<WeaponType>(5)));
    RunFrames(2);
    EXPECT_FALSE(shield) << "a shield at 0 health stands";
    EXPECT_EQ(ShieldScript::localCount(), 0);
}

TEST_F(PlacedItemsTest, AHealZoneGivesTenASecondUpToTheMaximumAndGoes) {
    engine::Ref<engine::BoxCollider> area = Box("zone", {}, {4, 2, 4});
    area->SetTrigger(true);
    engine::Ref<HealZone> zone = area->object()->Add<HealZone>();
    engine::Ref<engine::Object> body = Box("player", {0.5f, 0.9f, 0}, {0.6f, 1.8f, 0.6f})->object();
    body->SetTag("Player");
    body->Add<engine::RigidBody>()->SetKinematic(true);
    engine::Ref<PlayerScript> player = body->Add<PlayerScript>();
    player->SetEnabled(false);
    player->health = 50;
    RunSeconds(2.5);
    EXPECT_EQ(player->health, 80);
    RunSeconds(3);
    EXPECT_EQ(player->health, player->maxHealth());
    RunSeconds(25);
    EXPECT_FALSE(zone) << "the zone outlived its 30 s";
}

}  // namespace
}  // namespace velk
