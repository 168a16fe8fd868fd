/*
 * Runs the tutorial's step logic and its trigger pieces on bare scene objects, with no map or
 * enemies behind them. The first fixture gives a controller an overlay and one fire button, and
 * its tests read progress back from the saved "tutorial" preference, the step counter and the
 * overlay's text. The second group needs no controller: it wires pawns to kill groups by hand and
 * hands a collider straight to a volume. Frames and seconds are advanced explicitly, so setup and
 * fades happen when a test asks for them.
 */
#include "game/battle/tutorial/tutorial_controller.h"

#include "engine/assets/templates.h"
#include "engine/host/preferences.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/ui_root.h"
#include "game/ai/targets/target.h"
#include "game/battle/tutorial/tutorial_pieces.h"
#include "game/battle/tutorial/ui_tutorial.h"
#include "game/weapons/damage_message.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// A tutorial with its overlay on an interface of its own and a fire button to show, without a battle.
class TutorialControllerTest : public SceneTest {
protected:
    // The overlay's parent, its template and the fire control are assigned after Add but before
    // the first frame runs. The wrapper is made from controls.fire, so running the frame earlier
    // would leave the controller with nothing to wrap.
    TutorialControllerTest() {
        engine::Ref<engine::Object> ui = engine::Object::Create("ui");
        ui->Add<engine::UiRoot>();
        fireButton = engine::Object::Create("fire", ui);
        fireButton->Add<engine::Widget>();
        tutorial = engine::Object::Create("tutorial")->Add<TutorialController>();
        tutorial->overlayParent = ui;
        tutorial->tutorialUIPrefab = engine::LoadTemplate("battle/tutorial/overlay");
        tutorial->controls.fire = fireButton;
        RunFrames(1);
    }

    // As a member it is in place before the constructor body runs the first frame, in which the
    // started flag is saved, and it is destroyed after the two references below.
    DataFolderScope device;
    engine::Ref<engine::Object> fireButton;
    engine::Ref<TutorialController> tutorial;
};

TEST_F(TutorialControllerTest, AControlIsShownAndHiddenThroughItsOwnWrapper) {
    ASSERT_TRUE(tutorial->fire);
    EXPECT_EQ(tutorial->fire->name(), "wrap_fire");
    EXPECT_EQ(fireButton->parent(), tutorial->fire);
    // Hiding switches off the wrapper and leaves the button's own active flag on, so the two can
    // be changed apart from each other.
    EXPECT_FALSE(tutorial->fire->activeSelf());
    EXPECT_TRUE(fireButton->activeSelf());
    EXPECT_EQ(TutorialController::Wrap(fireButton), tutorial->fire) << "a control wrapped twice got two wrappers";
    // A missing entry would read as -2, which tells a flag that was never written from one that
    // was.
    EXPECT_EQ(engine::Preferences::GetInt("tutorial", -2), TutorialController::kFlagStarted);
}

// Over the five ShowAll calls _step reads 0, 1, 2, 3, 3. A call counts when its argument fits the
// current step, and step 0 also needs the fire button to have been shown.
TEST_F(TutorialControllerTest, ShowAllWaitsForTheFireStepThenCountsItsSteps) {
    tutorial->ShowAll(1);
    EXPECT_EQ(tutorial->_step, 0) << "ShowAll before the fire button was shown";
    tutorial->ShowFire();
    EXPECT_EQ(engine::Preferences::GetInt("tutorial"), TutorialController::kFlagFire);
    EXPECT_EQ(tutorial->tutorialUI->_str, "ui_tutorial3");
    tutorial->ShowAll(1);
    EXPECT_EQ(tutorial->_step, 1);
    EXPECT_EQ(tutorial->tutorialUI->_str, "ui_tutorial3") << "ShowAll took the hint of a step not yet done";
    // Without this the button would still be up from ShowFire, and the check that ShowAll brings
    // it back would prove nothing.
    tutorial->HideFire();
    tutorial->ShowAll(1);
    EXPECT_EQ(tutorial->_step, 2);
    EXPECT_TRUE(tutorial->fire->activeSelf()) << "ShowAll did not show the fire button again";
    tutorial->ShowAll(0);
    EXPECT_EQ(tutorial->_step, 3) << "step 2 takes any call";
    tutorial->ShowAll(1);
    EXPECT_EQ(tutorial->_step, 3) << "an earlier step was taken";
}

TEST_F(TutorialControllerTest, TheCompletedTutorialFadesToBlackInAboutThreeSecondsOnce) {
    tutorial->onCompleted();
    EXPECT_EQ(engine::Preferences::GetInt("tutorial"), TutorialController::kFlagCompleted);
    EXPECT_EQ(tutorial->tutorialUI->_str, "ui_tutorial10");
    engine::Ref<engine::Sprite> black = tutorial->tutorialUI->black;
    ASSERT_TRUE(black);
    // The alpha is still below 1 after 3.2 seconds and full at 3.4, so the fade ends between the
    // two.
    RunSeconds(3.2);
    EXPECT_TRUE(black->object()->activeSelf());
    EXPECT_LT(black->alpha, 1);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(black->alpha, 1);
    tutorial->onCompleted();
    EXPECT_FLOAT_EQ(black->alpha, 1) << "a second completion started the fade again";
    RunSeconds(1.1);
    EXPECT_EQ(tutorial->tutorialUI->_str, "") << "the text stays after the blackout";
}

// The fixture sets no thresholds, so the count comes from defaultKillStreak.
TEST_F(TutorialControllerTest, WithoutThresholdsTheKillStreakFillsAtTheTutorialsOwnCount) {
    tutorial->defaultKillStreak = 4;
    EXPECT_EQ(tutorial->KillStreakThreshold(), 4);
    tutorial->GetKillStreakWeapon();  // nothing before the threshold, and no pawn to arm
    EXPECT_EQ(tutorial->_kills, 0);
}

using TutorialPiecesTest = SceneTest;

// The group "all" needs both of its pawns to fall, while "first" would be done after one.
TEST_F(TutorialPiecesTest, AKillGroupCountsOnlyItsOwnTargetsWhileActive) {
    std::vector<engine::Ref<TutorialPawn>> pawns;
    for (int i = 0; i < 3; ++i) pawns.push_back(engine::Object::Create("pawn")->Add<TutorialPawn>());
    engine::Ref<TutorialKill> all = engine::Object::Create("all")->Add<TutorialKill>();
    engine::Ref<TutorialKill> first = engine::Object::Create("first")->Add<TutorialKill>();
    all->kills = {pawns[0], pawns[1]};
    first->kills = {pawns[1]};
    first->oneIsEnough = true;
    int allDone = 0, firstDone = 0;
    all->onKilledNear.Add(all.get(), [&] { ++allDone; });
    first->onKilledNear.Add(first.get(), [&] { ++firstDone; });
    // Both groups hear of each fall, and KilledNearPawn is not told whose it was, so a group has
    // to work that out from its own kills list.
    for (const engine::Ref<TutorialPawn>& pawn : pawns) {
        pawn->onTrigger.Add(pawn.get(), [all, first] {
            all->KilledNearPawn();
            first->KilledNearPawn();
        });
    }
    // pawns[1] alone would complete this group if it were active, so firstDone staying 0 shows
    // that the call is ignored while the object is off.
    first->object()->SetActive(false);
    RunFrames(1);

    auto kill = [](const engine::Ref<TutorialPawn>& pawn) {
        auto dm = std::make_shared<DamageMessage>();
        dm->damage = 200;
        pawn->ApplyDamage(dm);
    };
    kill(pawns[2]);
    EXPECT_EQ(all->nnKilledNear, 0) << "a stranger's fall counted";
    kill(pawns[1]);
    EXPECT_EQ(all->nnKilledNear, 1);
    EXPECT_EQ(first->nnKilledNear, 0) << "an inactive group counted";
    EXPECT_EQ(allDone, 0);
    kill(pawns[0]);
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(firstDone, 0);
}

TEST_F(TutorialPiecesTest, AVolumeIgnoresWhatIsNotTheRecruitsPawn) {
    engine::Ref<TutorialActivator> finish = engine::Object::Create("finish")->Add<TutorialActivator>();
    engine::Ref<engine::Object> shown = engine::Object::Create("shown");
    shown->SetActive(false);
    finish->goToActivate = {shown};
    int fired = 0;
    finish->onTrigger.Add(finish.get(), [&] { ++fired; });
    engine::Ref<engine::BoxCollider> grenade = engine::Object::Create("grenade")->Add<engine::BoxCollider>();
    RunFrames(1);
    // Calling the handler directly needs no physics overlap. The grenade has a collider but no
    // pawn, so neither the trigger nor the list of objects to activate may react.
    finish->OnTriggerEnter(grenade);
    EXPECT_EQ(fired, 0) << "a thrown grenade set the volume off";
    EXPECT_FALSE(shown->activeSelf());
}

}  // namespace
}  // namespace velk
