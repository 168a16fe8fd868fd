/*
 * Checks three kinds of practice target: how much a hit takes, what happens on the fall, and when
 * or whether the target rises again. Each test builds bare objects, hands them damage messages and
 * runs the clock to just before and just after a limit. Targets and dummies come back by
 * themselves, while a tutorial pawn waits for a call to Respawn and reports its fall to listeners
 * and to the tutorial.
 */
#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/render/effects/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/ai/targets/kill_dummy.h"
#include "game/ai/targets/target.h"
#include "game/battle/tutorial/tutorial_controller.h"
#include "game/weapons/damage_message.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// The message names no struck object, so a test that wants a head hit has to set tr itself.
std::shared_ptr<DamageMessage> Hit(int damage, engine::Vec3 at) {
    auto dm = std::make_shared<DamageMessage>();
    dm->damage = static_cast<std::int16_t>(damage);
    dm->damagePos = at;
    return dm;
}

using TargetTest = SceneTest;

TEST_F(TargetTest, AHitHighOnThePlateCountsTwiceAndAFallenTargetComesUpWhole) {
    struct Case {
        float height;  // of the hit above the origin
        float left;
    };
    for (auto [height, left] : {Case{1, 80}, Case{0.8f, 90}, Case{0.2f, 90}}) {
        engine::Ref<Target> target = engine::Object::Create("target")->Add<Target>();
        // The target is raised to 5 so that the height of a hit has to be measured from its own
        // origin: taken from the world's, all three hits would count as high.
        target->object()->SetPosition({0, 5, 0});
        RunFrames(1);
        // A hit of 10 at height 1 takes 20 and leaves 80. At 0.8 it still counts once and leaves
        // 90.
        target->ApplyDamage(Hit(10, {0, 5 + height, 0}));
        EXPECT_FLOAT_EQ(target->health, left) << height;
    }

    engine::Ref<Target> target = engine::Object::Create("target")->Add<Target>();
    engine::Ref<engine::BoxCollider> plate =
        engine::Object::Create("plate", target->object())->Add<engine::BoxCollider>();
    target->respawnTime = 3;
    RunFrames(1);
    // The hit lies at the target's origin and counts once, so it takes exactly the 100 points:
    // health of 0 is already a fall.
    target->ApplyDamage(Hit(100, {}));
    ASSERT_TRUE(target->dead);
    EXPECT_FALSE(plate->enabled()) << "a fallen plate still stops walkers";
    target->ApplyDamage(Hit(100, {}));  // a fallen target takes nothing
    EXPECT_FLOAT_EQ(target->health, 0);
    // The checks at 2.9 and 3.1 s enclose the respawn time of 3 s.
    RunSeconds(2.9);
    EXPECT_TRUE(target->dead);
    RunSeconds(0.2);
    EXPECT_FALSE(target->dead);
    EXPECT_FLOAT_EQ(target->health, 100);
    EXPECT_TRUE(plate->enabled());
}

TEST_F(TargetTest, ATutorialPawnReportsItsFallAndStaysDownUntilRaisedThenIgnoresHitsForASecond) {
    engine::Ref<TutorialController> tutorial = engine::Object::Create("tutorial")->Add<TutorialController>();
    engine::Ref<TutorialPawn> pawn = engine::Object::Create("pawn")->Add<TutorialPawn>();
    pawn->health = 30;
    int reported = 0;
    engine::Ref<TutorialPawn> named;
    pawn->onTrigger.Add(pawn.get(), [&] {
        ++reported;
        // The pawn is named in the static current only while the trigger runs, so a listener has
        // to copy it there; after the hit it is empty again.
        named = TutorialPawn::current;
    });
    RunFrames(1);
    TakeErrors();  // the tutorial has no overlay here

    pawn->ApplyDamage(Hit(30, {}));
    ASSERT_TRUE(pawn->dead);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(named, pawn);
    EXPECT_FALSE(TutorialPawn::current);
    EXPECT_EQ(tutorial->_kills, 1);
    RunSeconds(0.3);
    pawn->Respawn();
    RunSeconds(0.3);
    // This hit comes 0.6 s after the fall and is ignored, the next one 1.1 s after it and lands.
    // The protected second runs from the fall and not from the raising, which was only 0.8 s
    // before the second hit.
    pawn->ApplyDamage(Hit(30, {}));
    EXPECT_FALSE(pawn->dead) << "raised within a second of its fall, it took a hit";
    RunSeconds(0.5);
    pawn->ApplyDamage(Hit(30, {}));
    EXPECT_TRUE(pawn->dead);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(tutorial->_kills, 2);
    RunSeconds(5);
    EXPECT_TRUE(pawn->dead) << "a tutorial pawn came up by itself";
}

TEST_F(TargetTest, ATutorialPawnThatBleedsBurstsIntoGibsAndOneThatSparksDoesNot) {
    engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    auto gibs = [] {
        int count = 0;
        // The gibs are recognised by the start of their object's name, and each match adds 1.
        for (const auto& system : engine::FindAll<engine::ParticleSystem>())
            count += system->object()->name().starts_with("gibs");
        return count;
    };
    for (auto [bloodType, expected] : {std::pair{0, 1}, std::pair{1, 0}}) {
        engine::Ref<TutorialPawn> pawn = engine::Object::Create("pawn")->Add<TutorialPawn>();
        pawn->object()->SetPosition({2, 0, 3});
        pawn->bloodType = bloodType;
        pawn->health = 30;
        RunFrames(1);
        pawn->ApplyDamage(Hit(30, {}));
        ASSERT_TRUE(pawn->dead);
        EXPECT_EQ(gibs(), expected) << bloodType;
        // The burst has to be gone before the next pawn falls, or the second pass would count it
        // and not find 0.
        RunSeconds(3);
        EXPECT_EQ(gibs(), 0) << "the gibs lie for ever";
    }
    TakeErrors();  // no tutorial counts these kills
}

using KillDummyTest = SceneTest;

TEST_F(KillDummyTest, AHeadHitTakesHalfAsMuchAgainAndTheDummyStandsUpWholeTenSecondsAfterItFalls) {
    EXPECT_EQ(KillDummy::HitDamage(10, true), 15);
    EXPECT_EQ(KillDummy::HitDamage(10, false), 10);
    EXPECT_EQ(KillDummy::HitDamage(11, true), 16);  // the whole part

    engine::Ref<KillDummy> dummy = engine::Object::Create("dummy")->Add<KillDummy>();
    dummy->head = engine::Object::Create("head", dummy->object());
    RunFrames(1);
    // A head hit of 60 takes 60 x 1.5 = 90 and leaves 10 of 100, so the second one kills.
    auto head = Hit(60, {});
    head->tr = dummy->head;
    dummy->ApplyDamage(head);
    EXPECT_EQ(dummy->health, 10);
    dummy->ApplyDamage(head);
    ASSERT_TRUE(dummy->dead);
    EXPECT_FALSE(dummy->head->activeSelf()) << "a killing head hit leaves the head";
    EXPECT_TRUE(dummy->isOnGround());
    dummy->ApplyDamage(Hit(50, {}));  // a fallen dummy takes nothing
    EXPECT_LE(dummy->health, 0);
    // The checks at 9.9 and 10.1 s enclose the ten seconds on the ground. Standing up restores the
    // health and also the head that the killing hit removed.
    RunSeconds(9.9);
    EXPECT_TRUE(dummy->dead);
    RunSeconds(0.2);
    EXPECT_FALSE(dummy->dead);
    EXPECT_EQ(dummy->health, 100);
    EXPECT_TRUE(dummy->head->activeSelf());
}

}  // namespace
}  // namespace velk
