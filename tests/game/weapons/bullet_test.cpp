/*
 * Fires bullets, shotgun shells, a rocket, grenades, blasts and a fire at pawns built of plain
 * boxes, then compares the damage records that arrive with worked numbers. A recorder on a pawn's
 * root keeps what reaches it, so a test can count records as well as read them. The bullet helper
 * only readies a shot: the test then calls the trace or the pellets itself, while the fire and the
 * explosive round work as frames run. Who fires matters as much as where, since the same round
 * hurts from this client's pawn and not from another's.
 */
#include "game/weapons/bullets/bullet_script.h"

#include <limits>

#include "game/net/kelvor_player.h"
#include "game/net/kelvor_view.h"
#include "game/player/pawn.h"
#include "game/player/player_script.h"
#include "game/weapons/bullets/special_bullets.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/weapons/projectiles/fire.h"
#include "game/weapons/projectiles/net_grenade.h"
#include "tests/engine/physics/physics_fixture.h"

namespace velk {
namespace {

// Layer numbers for the boxes. The choice between the first two also decides in Pawn() which
// component the root gets, and so whose shots count as this client's.
constexpr int kThisPlayer = 9;
constexpr int kPlayer = 10;
constexpr int kCubes = 8;
constexpr int kBones = 17;

/// Writes down the damage records that reach it.
struct Target : engine::Component {
    static void Describe(engine::Type<Target>& type) {
        type.Base<engine::Component>().Message("ApplyDamage", &Target::ApplyDamage);
    }
    // Stores a copy, so a record that is shared or changed after the call leaves the stored hits
    // as they arrived.
    void ApplyDamage(std::shared_ptr<DamageMessage> record) { hits.push_back(*record); }
    std::vector<DamageMessage> hits;
};

class BulletTest : public PhysicsTest {
protected:
    /// A pawn of boxes: its root takes the damage, its hit box lies below it.
    engine::Ref<Target> Pawn(const std::string& name, engine::Vec3 position, int layer = kPlayer) {
        engine::Ref<engine::Object> root = Box(name, position, {1, 2, 1}, layer)->object();
        root->SetTag("Player");
        if (layer == kThisPlayer) {
            // The own player's pawn, which plays nothing here.
            engine::Ref<PlayerScript> own = root->Add<PlayerScript>();
            own->SetEnabled(false);
            own->type = 0;
        } else {
            // The namespace is needed because inside this class the plain name finds the helper
            // method, not the component type.
            root->Add<velk::Pawn>();
        }
        // Tests look the hit box up by this suffix, to widen it or to check what the ray struck.
        // It has no recorder, so an entry in hits shows that the record got as far as the root.
        Box(name + "_box", position, engine::Vec3(1), kBones)->object()->SetParent(root);
        return root->Add<Target>();
    }

    /// A bullet at `from` that aims at `to`, fired by `shooter`.
    template <class Bullet = BulletScript>
    engine::Ref<Bullet> Shoot(engine::Vec3 from, engine::Vec3 to, int damage,
                              const engine::Ref<engine::Object>& shooter, float fatal = 1000) {
        // Nothing is fired here, so a test may still change the bullet before it calls
        // DoTraceDamage() or FirePellets(). The default fatal distance of 1000 lies far beyond the
        // ranges used, which keeps falloff out of the expected damage.
        engine::Ref<engine::Object> object = Place("bullet", from);
        object->LookAt(to);
        engine::Ref<Bullet> bullet = object->Add<Bullet>();
        bullet->owner = shooter;
        bullet->shotPoint = to;
        bullet->fatalDistance = fatal;
        auto record = std::make_shared<DamageMessage>();
        record->damage = static_cast<std::int16_t>(damage);
        record->id_killer = 7;
        bullet->SetDamageParam(record);
        return bullet;
    }

    engine::Ref<engine::Object> LocalShooter() {
        engine::Ref<Target> self = Pawn("self", {0, 0, 0}, kThisPlayer);
        return self->object();
    }
};

struct FalloffCase {
    float distance;
    int damage;
};

TEST_F(BulletTest, DamageFallsOffBeyondTheFatalDistanceButNeverGrows) {
    // 40 units of fatal distance and 30 damage.
    for (FalloffCase c : {FalloffCase{10, 30}, FalloffCase{40, 30}, FalloffCase{40.5f, 30}, FalloffCase{41, 30},
                          FalloffCase{42, 15}, FalloffCase{50, 3}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(BulletScript::Falloff(30, c.distance, 40), c.damage);
    }
    // A record holds its damage in 16 bits, so a larger number must stop at 32767 instead of
    // wrapping round.
    EXPECT_EQ(BulletScript::Falloff(100000, 10, 40), std::numeric_limits<std::int16_t>::max());
}

TEST_F(BulletTest, TheShootersOwnHitBoxesArePassedOverAndTheNextOneIsHit) {
    engine::Ref<engine::Object> self = LocalShooter();
    engine::Ref<Target> enemy = Pawn("enemy", {0, 0, 10});
    // The shot starts at z -2, behind the shooter, whose boxes reach from -0.5 to 0.5, so the ray
    // must cross them before it gets to the enemy.
    Shoot({0, 0, -2}, {0, 0, 10}, 25, self)->DoTraceDamage();
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].damage, 25);
    EXPECT_EQ(enemy->hits[0].id_killer, 7);
    // The enemy's boxes are one unit deep around z 10, so their front face is at 9.5. Root and hit
    // box share that face, and only the struck object's name tells them apart.
    EXPECT_NEAR(enemy->hits[0].damagePos.z, 9.5f, 1e-3);
    EXPECT_TRUE(enemy->hits[0].tr && enemy->hits[0].tr->name() == "enemy_box");
    EXPECT_TRUE(self->Get<Target>()->hits.empty());
}

TEST_F(BulletTest, AnotherClientsBulletDrawsButDealsNoDamage) {
    LocalShooter();
    engine::Ref<Target> remote = Pawn("remote", {5, 0, 0});
    engine::Ref<Target> enemy = Pawn("enemy", {5, 0, 10});
    // The line from z 1 to the enemy is clear and the pose is like that of a shot that would hurt,
    // which leaves the shooter as the reason for the missing record.
    Shoot({5, 0, 1}, {5, 0, 10}, 25, remote->object())->DoTraceDamage();
    EXPECT_TRUE(enemy->hits.empty());
}

TEST_F(BulletTest, AWallStopsTheShotAndTakesNoRecord) {
    engine::Ref<engine::Object> self = LocalShooter();
    Box("wall", {0, 0, 5}, {4, 4, 1}, kCubes);
    engine::Ref<Target> enemy = Pawn("enemy", {0, 0, 10});
    Shoot({0, 0, 1}, {0, 0, 10}, 25, self)->DoTraceDamage();
    EXPECT_TRUE(enemy->hits.empty());
}

TEST_F(BulletTest, ShotsPassThroughTriggerBoxesOnTheItemLayerButADoorStopsThem) {
    constexpr int kItem = 13;
    engine::Ref<engine::Object> self = LocalShooter();
    engine::Ref<engine::BoxCollider> item = Box("item", {0, 0, 5}, {4, 4, 1}, kItem);
    engine::Ref<Target> itemHits = item->object()->Add<Target>();
    engine::Ref<Target> enemy = Pawn("enemy", {0, 0, 10});
    // The wide hit box catches pellets that stray from the aim line, so the shotgun cases don't
    // depend on spread.
    enemy->object()->FindDescendant("enemy_box")->Get<engine::BoxCollider>()->SetSize({6, 6, 1});
    struct Case {
        bool trigger;
        bool shotgun;
    };
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "trigger " << c.trigger << " shotgun " << c.shotgun);
        item->SetTrigger(c.trigger);
        // The four cases share one item and one enemy, so both lists are emptied before each shot.
        enemy->hits.clear();
        itemHits->hits.clear();
        if (c.shotgun) {
            Shoot<ShotgunBulletScript>({0, 0, 1}, {0, 0, 10}, 80, self)->FirePellets();
        } else {
            Shoot({0, 0, 1}, {0, 0, 10}, 25, self)->DoTraceDamage();
        }
        // A solid box takes the record in the enemy's place. One record is expected from the
        // shotgun too, since its pellets are summed for each receiver.
        EXPECT_EQ(enemy->hits.size(), c.trigger ? 1u : 0u);
        EXPECT_EQ(itemHits->hits.empty(), c.trigger);
    }
}

TEST_F(BulletTest, ATriggerBoxAtTheAimPointLeavesANearMissToThePawnBehindIt) {
    // The aim point lies half a unit ahead, so the ray of a quarter unit ends short and the sphere there decides.
    constexpr int kItem = 13;
    engine::Ref<engine::Object> self = LocalShooter();
    engine::Ref<engine::BoxCollider> item = Box("item", {0, 0, 1.6f}, engine::Vec3(0.2f), kItem);
    item->SetTrigger(true);
    engine::Ref<Target> itemHits = item->object()->Add<Target>();
    // The enemy's boxes begin at z 1.4, past the ray's end at 1.25, and the item begins at 1.5,
    // right at the aim point. Both are thus in reach of the sphere, and the trigger must not take
    // the hit.
    engine::Ref<Target> enemy = Pawn("enemy", {0, 0, 1.9f});
    struct Case {
        bool shotgun;
        int damage;
    };
    for (Case c : {Case{false, 25}, Case{true, 80}}) {
        SCOPED_TRACE(testing::Message() << "shotgun " << c.shotgun);
        enemy->hits.clear();
        if (c.shotgun) {
            Shoot<ShotgunBulletScript>({0, 0, 1}, {0, 0, 1.5f}, 80, self)->FirePellets();
        } else {
            Shoot({0, 0, 1}, {0, 0, 1.5f}, 25, self)->DoTraceDamage();
        }
        ASSERT_EQ(enemy->hits.size(), 1u);
        EXPECT_EQ(enemy->hits[0].damage, c.damage);
        EXPECT_TRUE(itemHits->hits.empty());
    }
}

TEST_F(BulletTest, ShotgunPelletsSendEachPawnOneSum) {
    engine::Ref<engine::Object> self = LocalShooter();
    engine::Ref<Target> enemy = Pawn("enemy", {0, 0, 3});
    enemy->object()->FindDescendant("enemy_box")->Get<engine::BoxCollider>()->SetSize({6, 6, 1});
    engine::Ref<ShotgunBulletScript> shell = Shoot<ShotgunBulletScript>({0, 0, 1}, {0, 0, 3}, 50, self);
    shell->FirePellets();
    ASSERT_EQ(enemy->hits.size(), 1u);
    // The division drops the remainder, so the sum is 48 and not 50.
    EXPECT_EQ(enemy->hits[0].damage, 8 * 6);  // 50 / 8 pellets is 6 each
    EXPECT_EQ(enemy->hits[0].id_killer, 7);
}

TEST_F(BulletTest, BlastsTakeFullDamageToSeventyPercentThenFall) {
    EXPECT_FLOAT_EQ(Explosion::Falloff(6.9f, 10), 1);
    // Past seventy percent the share is one minus distance over radius: 1 - 0.71 is 0.29. It
    // therefore drops abruptly from 1 to about 0.3 at the edge.
    EXPECT_NEAR(Explosion::Falloff(7.1f, 10), 0.29f, 1e-5);
    EXPECT_FLOAT_EQ(Explosion::Falloff(10, 10), 0);

    engine::Ref<Target> near = Pawn("near", {0, 0, 2});
    engine::Ref<engine::BoxCollider> block = Box("block", {0, 0, -2}, engine::Vec3(1), kCubes);
    // The cube stands as far off as the pawn and has a recorder as well, so its empty list comes
    // from what it is and not from its distance.
    engine::Ref<Target> cube = block->object()->Add<Target>();
    auto record = std::make_shared<DamageMessage>();
    record->damage = 100;
    Explosion::Create({0, 0, 0}, 10, record, nullptr);
    ASSERT_EQ(near->hits.size(), 1u);  // the hit box, on the bones' layer, takes nothing
    EXPECT_EQ(near->hits[0].damage, 100);
    EXPECT_TRUE(cube->hits.empty());
}

TEST_F(BulletTest, AGuidedRocketBurstsOnlyAtItsFirstContact) {
    engine::Ref<Target> enemy = Pawn("enemy", {0, 0, 1});
    engine::Ref<engine::Object> rocket = Place("rocket", {0, 0, 0});
    engine::Ref<NetRocketScript> script = rocket->Add<NetRocketScript>();
    auto record = std::make_shared<DamageMessage>();
    record->damage = 100;
    script->SetDamageParam(record);
    script->radius = 4;
    script->OnCollisionEnter({});
    // The second contact must add nothing: another burst would bring the count below to four.
    script->OnCollisionEnter({});
    // The root and its hit box both lie in the sphere, and each collider's record goes to the root.
    EXPECT_EQ(enemy->hits.size(), 2u);
    RunFrames(10);
}

TEST_F(BulletTest, AGrenadeHurtsByDistanceAndNotThroughItsRecordLessPeers) {
    // Distance runs to the near face of the box, half a unit before its centre: 1.5 gives 1 unit
    // and 5.5 gives 5. Each pawn gets one record here, although it has two colliders.
    engine::Ref<Target> near = Pawn("near", {0, 0, 1.5f});
    engine::Ref<Target> far = Pawn("far", {0, 0, 5.5f});
    engine::Ref<engine::Object> object = Place("grenade", {0, 0, 0});
    engine::Ref<NetGrenadeScript> grenade = object->Add<NetGrenadeScript>();
    grenade->explosionRadius = 10;
    auto record = std::make_shared<DamageMessage>();
    record->damage = 100;
    record->team = 1;
    grenade->SetDamageParam(record);
    grenade->Detonate();
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].damage, 100);  // within 1 unit of its box
    EXPECT_EQ(near->hits[0].team, 1);
    ASSERT_EQ(far->hits.size(), 1u);
    EXPECT_EQ(far->hits[0].damage, 20);  // 5 units off: a fifth
    grenade->Detonate();                 // once only
    EXPECT_EQ(near->hits.size(), 1u);
    RunFrames(2);
}

TEST_F(BulletTest, OnlyTheGrenadesOwnerMayThrowItOrSetItOff) {
    engine::Ref<engine::Object> object = Place("grenade", {0, 0, 0});
    // Kept inactive until the view id and the blast object are set, so that nothing run on
    // activation finds them unset.
    object->SetActive(false);
    engine::Ref<KelvorView> view = object->Add<KelvorView>();
    view->SetViewID(1 * KelvorView::kMaxViewIds + 7);  // the grenade of player 1
    engine::Ref<NetGrenadeScript> grenade = object->Add<NetGrenadeScript>();
    grenade->explosion = Place("blast", {});
    object->SetActive(true);
    int explosions = 0;
    grenade->OnExplode.Add(grenade.get(), [&](engine::Ref<NetGrenadeScript>) { ++explosions; });
    auto stranger = std::make_shared<KelvorPlayer>(false, 2, "stranger");
    auto owner = std::make_shared<KelvorPlayer>(false, 1, "owner");
    // The stranger goes first because a grenade explodes only once; after the owner's call a
    // refusal would prove nothing.
    grenade->_Explode({}, KelvorMessageInfo{0, stranger, view});
    EXPECT_EQ(explosions, 0);
    grenade->_Explode({}, KelvorMessageInfo{0, owner, view});
    EXPECT_EQ(explosions, 1);
    RunFrames(2);
}

TEST_F(BulletTest, AFireHurtsEachPawnOnceADelay) {
    engine::Ref<engine::BoxCollider> volume = Box("fire", {}, engine::Vec3(4));
    volume->SetTrigger(true);
    engine::Ref<GasDamageScript> fire = volume->object()->Add<GasDamageScript>();
    fire->delay = 0.5f;
    fire->damage = 6;
    fire->killer_ID = 3;
    fire->weaponType = WeaponType::Molotov;
    engine::Ref<Target> victim = Pawn("victim", {0, 0, 0});
    // A kinematic body is not moved by gravity, so the victim stays in the fire for the whole run.
    victim->object()->Add<engine::RigidBody>()->SetKinematic(true);
    RunSeconds(2.01);
    // In 2.01 seconds a delay of 0.5 fits four times, with a fifth hit if the first comes at once.
    // The upper bound also shows that the pawn's two colliders don't double the hits.
    ASSERT_GE(victim->hits.size(), 4u);
    EXPECT_LE(victim->hits.size(), 5u);
    EXPECT_EQ(victim->hits[0].damage, 6);
    EXPECT_EQ(victim->hits[0].id_killer, 3);
    EXPECT_EQ(victim->hits[0].weaponType, static_cast<int>(WeaponType::Molotov));
}

TEST_F(BulletTest, AnExplosiveRoundHurtsOnlyFromTheShootersClient) {
    engine::Ref<engine::Object> self = LocalShooter();
    engine::Ref<Target> remote = Pawn("remote", {5, 0, 0});
    engine::Ref<Target> enemy = Pawn("enemy", {0, 0, 10});
    auto record = std::make_shared<DamageMessage>();
    record->damage = 50;
    // The other client's round goes first and both add to the same list, so any damage from it
    // would push the final count above two.
    for (engine::Ref<engine::Object> shooter : {engine::Ref<engine::Object>(remote->object()), self}) {
        engine::Ref<engine::Object> object = Place("round", {0, 0, 1});
        object->LookAt({0, 0, 10});
        engine::Ref<BulletExplosiveScript> round = object->Add<BulletExplosiveScript>();
        round->owner = shooter;
        round->SetDamageParam(record);
        RunFrames(1);
    }
    // Root and hit box are both within the blast, once, from the shooter's own round.
    EXPECT_EQ(enemy->hits.size(), 2u);
}

}  // namespace
}  // namespace velk
