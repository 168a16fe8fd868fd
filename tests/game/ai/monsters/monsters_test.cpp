/*
 * Checks how monsters take damage, lose parts, teleport and shoot, and whose network messages they
 * obey. The first two tests call static rules with plain numbers. The others build bare monsters
 * in a scene, let a frame pass so that they start, and then apply damage messages or call their
 * methods directly. The last one plays messages from two senders against the same objects, so that
 * only the sender can explain the different outcomes.
 */
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/ai/monsters/monster_kinds.h"
#include "game/ai/monsters/monster_script.h"
#include "game/battle/modes/survival/survival.h"
#include "game/net/kelvor_player.h"
#include "game/net/kelvor_view.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"
#include "game/weapons/bullets/bullet_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/placed/ammo_car.h"
#include "game/weapons/projectiles/explosion.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

TEST(MonsterRulesTest, ABlowTakesTheWholePartOfItsFactorAndAMeleeWeaponTheSurvivalFactorRoundedUp) {
    struct Case {
        int damage;
        float factor;
        bool melee;
        float meleeMul;
        int taken;
    };
    // The first factor is applied and cut to a whole number before the melee factor: 14 x 0.2 =
    // 2.8 becomes 2, and half of that is 1. Rounding up 1.4 in a single step would give 2 instead.
    // The last case would be 36000, which is held at 32767, the largest value of a signed 16-bit
    // integer.
    for (const Case& c : {Case{10, 0.2f, false, 1, 2}, Case{10, 4, false, 1, 40}, Case{14, 0.2f, false, 1, 2},
                          Case{14, 0.2f, true, 0.5f, 1}, Case{30, 0.2f, true, 0.5f, 3}, Case{30, 4, true, 0.5f, 60},
                          Case{9000, 4, false, 1, 32767}}) {
        EXPECT_EQ(MonsterScript::BlowDamage(c.damage, c.factor, c.melee, c.meleeMul), c.taken)
            << c.damage << " x " << c.factor;
    }
}

TEST(MonsterRulesTest, AHitIsOnTheHeadOrOnTheSideItCameFrom) {
    engine::Vec3 forward{0, 0, 1};
    // The head flag wins over the direction: this offset alone would count as the right side, area
    // 3. For a body facing +z, negative x is its left, area 2, and a point straight ahead is area
    // 0.
    EXPECT_EQ(MonsterScript::HitArea(true, forward, {1, 0, 0}), 1);
    EXPECT_EQ(MonsterScript::HitArea(false, forward, {-1, 1, 0}), 2);
    EXPECT_EQ(MonsterScript::HitArea(false, forward, {1, 1, 0}), 3);
    EXPECT_EQ(MonsterScript::HitArea(false, forward, {0, 1, 2}), 0);
}

using MonsterTest = SceneTest;

TEST_F(MonsterTest, TheMeleeFactorBelongsToSurvivalAlone) {
    EXPECT_FLOAT_EQ(MonsterScript::MeleeDamageMul(), 1);
    engine::Ref<Survival> mode = engine::Object::Create("battle")->Add<Survival>();
    mode->BeginGame();
    TakeErrors();
    EXPECT_FLOAT_EQ(MonsterScript::MeleeDamageMul(), mode->config->meleeDamageMul);
    engine::Destroy(mode->object());
    RunFrames(1);
    // With the mode destroyed the factor is 1 again, so a value remembered from the last battle
    // would fail here.
    EXPECT_FLOAT_EQ(MonsterScript::MeleeDamageMul(), 1);
}

TEST_F(MonsterTest, TheOwnerCountsHealthAndADeathFromTheBodyOrTheHeadIsFinal) {
    engine::Ref<engine::Object> body = engine::Object::Create("zombie");
    engine::Ref<engine::Object> head = engine::Object::Create("head", body);
    engine::Ref<ZombieScript> zombie = body->Add<ZombieScript>();
    // The maximum is set before the first frame, because the monster fills its health from it when
    // it starts.
    zombie->maxHealth = 40;
    zombie->head = head;
    RunFrames(1);
    ASSERT_EQ(zombie->health, 40);
    EXPECT_EQ(zombie->type, 0) << "offline the monster is simulated here";
    auto hit = [](int damage, const engine::Ref<engine::Object>& on) {
        auto dm = std::make_shared<DamageMessage>();
        dm->damage = static_cast<std::int16_t>(damage);
        dm->weaponType = 3;
        dm->tr = on;
        return dm;
    };
    // 50 x 0.2 = 10, which leaves 30 of 40.
    zombie->ApplyDamage(hit(50, body));  // a fifth of it
    EXPECT_EQ(zombie->health, 30);
    EXPECT_FALSE(zombie->dead);
    // 10 x 4 = 40 exceeds the 30 left, so this hit kills, and as it struck the head it takes the
    // head off too.
    zombie->ApplyDamage(hit(10, head));  // four times
    EXPECT_TRUE(zombie->dead);
    EXPECT_FALSE(head->activeSelf()) << "a killing shot in the head takes it off";
    int left = zombie->health;
    zombie->ApplyDamage(hit(50, body));
    EXPECT_EQ(zombie->health, left);
}

TEST_F(MonsterTest, AKillingShotInTheSideTearsThatArmOffOnOneDrawInTwoAndThePartIsGoneASecondLater) {
    int torn = 0;
    // Each zombie makes its own draw, so the test asks only that some of the eight arms come off
    // and some stay.
    for (int i = 0; i < 8; ++i) {
        engine::Ref<engine::Object> body = engine::Object::Create("zombie");
        engine::Ref<engine::Object> arm = engine::Object::Create("arm_left", body);
        engine::Ref<ZombieScript> zombie = body->Add<ZombieScript>();
        zombie->maxHealth = 1;
        zombie->leftHand = arm;
        RunFrames(1);
        auto dm = std::make_shared<DamageMessage>();
        // A fifth of 50 is 10, well over the single point of health, so the first hit is always
        // the killing one.
        dm->damage = 50;
        dm->weaponType = 3;
        dm->damagePos = {-1, 1, 0};  // on its left, as it faces +z
        zombie->ApplyDamage(dm);
        ASSERT_TRUE(zombie->dead);
        if (!arm->activeSelf()) ++torn;
    }
    EXPECT_GT(torn, 0);
    EXPECT_LT(torn, 8);
    // A torn arm is hidden on the body and a separate object that destroys itself takes its place,
    // so the number of such objects must match the number of hidden arms.
    auto loose = [] { return static_cast<int>(engine::FindAll<AutoDestroyScript>().size()); };
    EXPECT_EQ(loose(), torn);
    RunSeconds(1.5);
    EXPECT_EQ(loose(), 0);
}

TEST_F(MonsterTest, AGhostTeleportsOncePerFortyPointsOfDamage) {
    engine::Ref<GhostScript> ghost = engine::Object::Create("ghost")->Add<GhostScript>();
    ghost->maxHealth = 100;
    RunFrames(1);
    // The first threshold is the maximum less 40. Health of 61 is still above it and changes
    // nothing.
    EXPECT_FLOAT_EQ(ghost->nextDamageTeleport, 60);
    ghost->health = 61;
    ghost->Think();
    EXPECT_FLOAT_EQ(ghost->nextDamageTeleport, 60);
    ghost->health = 59;
    ghost->Think();
    // The next threshold is counted from the health at that moment, 59 - 40 = 19, and not from the
    // old threshold, which would give 20. One heavy blow therefore causes one teleport, not
    // several.
    EXPECT_FLOAT_EQ(ghost->nextDamageTeleport, 19);
}

TEST_F(MonsterTest, AShootersShotIsABulletOfItsOwnThatCastsItsRayAtTheAimPoint) {
    engine::Ref<ShootMonsterScript> shooter = engine::Object::Create("shooter")->Add<ShootMonsterScript>();
    engine::Ref<engine::Object> prefab = engine::Object::Create("spit");
    prefab->Add<BulletScript>();
    RunFrames(1);
    auto dm = std::make_shared<DamageMessage>();
    dm->damage = 12;
    dm->SetWeaponType(WeaponType::Grenade);
    dm->id_killer = shooter->id();
    shooter->CreateBullet(prefab, {0, 1, 0}, {0, 1, 10}, dm);
    engine::Ref<BulletScript> shot;
    // The prefab carries a bullet script of its own and is found by the search as well, so it has
    // to be left out to get at the copy that was fired.
    for (const engine::Ref<BulletScript>& bullet : engine::FindAll<BulletScript>(engine::Search::All)) {
        if (bullet->object() != prefab.get()) shot = bullet;
    }
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->owner.get(), shooter->object());
    EXPECT_EQ(shot->shotPoint, (engine::Vec3{0, 1, 10}));
    ASSERT_TRUE(shot->dm);
    EXPECT_EQ(shot->dm->weaponType, static_cast<int>(WeaponType::Grenade));
    EXPECT_FLOAT_EQ(shot->distance, 100) << "the shot has cast its ray from the mouth to the aim point";
}

TEST_F(MonsterTest, APeerCannotSpeakForTheOwnerOfAMonsterNorForTheMasterOfTheCar) {
    // In an offline room the local player is the master and owns the views, which leaves player 2
    // as a mere peer.
    OrdaneNetwork::SetOfflineMode(true);
    ASSERT_TRUE(OrdaneNetwork::CreateRoom("survival"));
    auto peer = std::make_shared<KelvorPlayer>(false, 2, "peer");
    OrdaneNetwork::networkingPeer()->AddNewPlayer(2, peer);
    KelvorMessageInfo fromPeer{0, peer, {}};

    engine::Ref<engine::Object> body = engine::Object::Create("zombie");
    engine::Ref<KelvorView> view = body->Add<KelvorView>();
    view->SetViewID(1001);
    engine::Ref<ZombieScript> zombie = body->Add<ZombieScript>();
    engine::Ref<AmmoCar> car = engine::Object::Create("car")->Add<AmmoCar>();
    RunFrames(1);
    ASSERT_TRUE(view->isMine());

    zombie->_CreateHit(fromPeer);
    EXPECT_EQ(zombie->isHitting, 0);
    zombie->_HereAreMyParams(3, 1, 1, 1, 1, 0, fromPeer);
    // The peer's parameters were refused: the respawn number is still -1 and not the 3 it sent.
    EXPECT_EQ(zombie->createdFromRespawnNum, -1);
    int health = zombie->health;
    // Hits are open to each peer, so the amount has to be checked: a damage of -500 would
    // otherwise add 500 health.
    zombie->_ApplyDamage(-500, 0, 0, 3, 0, fromPeer);  // anyone may hit it, but not heal it
    EXPECT_EQ(zombie->health, health);
    zombie->_Die(1, 10, 3, fromPeer);
    EXPECT_FALSE(zombie->dead);
    // The same arguments that were refused a moment ago work once the message comes from the
    // view's owner.
    zombie->_Die(1, 10, 3, KelvorMessageInfo::ForView(view));
    EXPECT_TRUE(zombie->dead);

    car->_Die(fromPeer);
    EXPECT_FALSE(car->dead);
    car->_Die(KelvorMessageInfo{0, OrdaneNetwork::player(), {}});
    EXPECT_TRUE(car->dead) << "the master wrecks the car";
    EXPECT_FALSE(car->object()->activeSelf());
    // Offline mode is static and outlives the test, so it has to be switched off for the tests
    // that follow.
    OrdaneNetwork::SetOfflineMode(false);
}

}  // namespace
}  // namespace velk
