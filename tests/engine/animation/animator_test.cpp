/*
 * Drives an Animator on a small figure and reads back its states, its bones' rotations and the
 * events it sends. The fixture loads the figure and its graph from content; a test then sets
 * parameters or plays a state, runs some frames and compares. The expected times and angles follow
 * from that content, so a change to the figure's clips or graph can fail tests here. The last two
 * tests turn to the graph's data: conditions read from text, and the repair of a graph whose names
 * do not fit together.
 */
#include "engine/animation/animator.h"

#include "engine/assets/templates.h"
#include "tests/engine/animation/figure_listener.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class AnimatorTest : public SceneTest {
protected:
    AnimatorTest() {
        figure = Instantiate(LoadTemplate("test/box_figure"));
        listener = figure->Add<FigureListener>();
        animator = figure->Add<Animator>();
        animator->SetGraph(LoadAsset<AnimatorGraph>("animators/figure"));
    }

    Quat LocalRotation(std::string_view bone) const { return figure->FindDescendant(bone)->localRotation(); }
    // The name is empty for a layer that plays nothing, which the test of the broken graph relies
    // on.
    std::string Current(int layer = 0) const { return animator->currentState(layer).name; }

    Ref<Object> figure;
    Ref<FigureListener> listener;
    Ref<Animator> animator;
};

TEST_F(AnimatorTest, ParametersMoveItBetweenStatesWithABlend) {
    RunFrames();
    EXPECT_EQ(Current(), "idle");
    animator->SetFloat("Speed", 2);
    RunFrames();
    // The first frames begin the blend without ending it, so walk is still the next state; 0.2 s
    // later it is the current one.
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextState().name, "walk");
    RunSeconds(0.2);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(Current(), "walk");
    EXPECT_TRUE(animator->currentState().loop);
    // The walk's time runs from the start of the blend, not from its end: 0.2 s of a 1 s clip give
    // 0.2.
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.2, 0.02);
    EXPECT_EQ(animator->currentState().length, 1);

    animator->SetFloat("Speed", 0);
    RunSeconds(0.3);
    EXPECT_EQ(Current(), "idle");
}

TEST_F(AnimatorTest, ATriggerWaitsForItsTransitionAndIsTakenOnce) {
    animator->SetTrigger("IsJump");
    RunSeconds(0.5);
    EXPECT_EQ(Current(), "idle") << "the jump also wants JumpDir 1";

    // The trigger set half a second earlier is still pending, so the integer alone now starts the
    // jump.
    animator->SetInteger("JumpDir", 1);
    RunFrames();
    EXPECT_EQ(animator->nextState().name, "jump");
    RunSeconds(2);
    EXPECT_EQ(Current(), "idle");
    // JumpDir stays 1 through the 2 s, so a trigger that was not used up would start a second jump
    // and send the event again.
    EXPECT_THAT(listener->heard, ElementsAre("AEStopJump")) << "one jump, its event sent once";

    animator->SetTrigger("IsJump");
    // JumpDir is still 1, so nothing but the reset holds this jump back.
    animator->ResetTrigger("IsJump");
    RunSeconds(0.5);
    EXPECT_EQ(Current(), "idle");
}

TEST_F(AnimatorTest, AnExitTimeHoldsTheStateUntilItsClipHasPlayed) {
    animator->SetBool("Grounded", false);
    animator->Play("jump");
    RunSeconds(0.5);
    EXPECT_EQ(Current(), "jump");
    RunSeconds(1);
    EXPECT_EQ(Current(), "jump") << "still in the air";
    // The state's time counts on beyond the clip's end while the pose rests, so a value above 1
    // does not mean a second pass.
    EXPECT_GT(animator->currentState().normalizedTime, 1);
    EXPECT_NEAR(figure->Find("hips")->localPosition().y, 0.9, 1e-4) << "on its last frame";
    animator->SetBool("Grounded", true);
    RunSeconds(0.3);
    EXPECT_EQ(Current(), "idle");
    EXPECT_FALSE(animator->Play("fly"));
}

TEST_F(AnimatorTest, AnUpperLayerMovesOnlyTheBonesOfItsMaskByItsWeight) {
    animator->speed = 0;  // every clip stays at its start
    animator->SetBool("Swing", true);
    RunFrames();
    EXPECT_EQ(Current(1), "swing");
    Quat idleArm = Euler(0, 0, 5), swingArm = Euler(-20, 0, 0);
    EXPECT_NEAR(Angle(LocalRotation("arm_left"), swingArm), 0, 0.1);
    EXPECT_NEAR(Angle(LocalRotation("leg_left"), Quat()), 0, 0.1) << "the legs lie outside the mask";

    // The weight is changed in a copy, which leaves the loaded graph as it was.
    auto halfUpper = std::make_shared<AnimatorGraph>(*animator->graph());
    halfUpper->layers[animator->LayerIndex("upper")].weight = 0.5f;
    animator->SetGraph(halfUpper);
    animator->SetBool("Swing", true);
    RunFrames();
    // At weight 0.5 the arm lies halfway between the lower layer's idle pose and the swing, not at
    // half of the swing alone.
    EXPECT_NEAR(Angle(LocalRotation("arm_left"), Slerp(idleArm, swingArm, 0.5f)), 0, 0.1);

    ASSERT_TRUE(animator->Play("walk", 0));
    RunFrames();
    EXPECT_NEAR(Angle(LocalRotation("leg_left"), Euler(30, 0, 0)), 0, 0.1) << "the lower layer moves them";
}

TEST_F(AnimatorTest, ABoneOverriddenInLateUpdateKeepsItsOverride) {
    listener->chestOffset = Euler(-10, 0, 0);
    RunSeconds(0.5);
    // Idle leans the chest 4 degrees at 1 s, so 2 at half a second. Finding 2 here also shows that
    // the bone is posed afresh each frame; otherwise the -10 degrees would add up from frame to
    // frame.
    EXPECT_NEAR(Angle(listener->chestBeforeOverride, Euler(2, 0, 0)), 0, 0.1);
    EXPECT_NEAR(Angle(LocalRotation("chest"), Euler(2, 0, 0) * Euler(-10, 0, 0)), 0, 0.1);
}

TEST_F(AnimatorTest, ConditionsAreReadFromText) {
    using Test = AnimatorCondition::Test;
    struct Case {
        const char* text;
        std::optional<std::pair<Test, float>> read;
    };
    // A bare name tests for true and a leading "not" for false, both with the value 0. A
    // comparison without its number, an operator such as >=, a word in the number's place and an
    // empty text give no condition at all.
    const Case cases[] = {
        {"Speed > 0.1", std::pair{Test::Greater, 0.1f}},
        {"Speed < -2", std::pair{Test::Less, -2.f}},
        {"JumpDir == 1", std::pair{Test::Equal, 1.f}},
        {"JumpDir != 1", std::pair{Test::NotEqual, 1.f}},
        {"Grounded", std::pair{Test::True, 0.f}},
        {"not  Grounded", std::pair{Test::False, 0.f}},
        {"Speed >", std::nullopt},
        {"Speed >= 1", std::nullopt},
        {"Speed > fast", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& test : cases) {
        auto condition = AnimatorCondition::FromContent(Value(test.text));
        ASSERT_EQ(condition.has_value(), test.read.has_value()) << test.text;
        if (!condition) continue;
        EXPECT_EQ(condition->test, test.read->first) << test.text;
        EXPECT_EQ(condition->value, test.read->second) << test.text;
    }
}

TEST_F(AnimatorTest, AGraphThatDoesNotFitIsReportedAndItsFaultyTransitionsDropped) {
    auto graph = std::make_shared<AnimatorGraph>();
    graph->name = "broken";
    graph->parameters = {{.name = "Speed"}, {.name = "Jump", .type = ParameterKind::Trigger}};
    // The dereference needs a text that can be read. These can: their faults lie in names and
    // kinds, which show only when Prepare holds them against the graph.
    auto when = [](const char* text) { return *AnimatorCondition::FromContent(Value(text)); };
    AnimatorLayer& layer = graph->layers.emplace_back(AnimatorLayer{.name = "body", .start = "nap"});
    layer.states = {{.name = "idle"}, {.name = "walk"}};
    layer.transitions = {
        {.from = "idle", .to = "run"},
        {.from = "idle", .to = "walk", .when = {when("Pace > 1")}},
        {.from = "idle", .to = "walk", .when = {when("Jump > 1")}},
        {.from = "any", .to = "walk", .when = {when("Speed > 1")}},
    };
    graph->layers.push_back({.name = "empty"});
    graph->Prepare();
    // The order counts too: the layer's start state, then its transitions as listed, then the next
    // layer.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("unknown state nap"), HasSubstr("no state run"), HasSubstr("no parameter Pace"),
                            HasSubstr("parameter Jump in a way"), HasSubstr("layer empty without states")));
    ASSERT_EQ(graph->layers[0].transitions.size(), 1u);
    // A transition from "any" belongs to no single state, which the index -1 marks.
    EXPECT_EQ(graph->layers[0].transitions[0].fromIndex, -1);

    animator->SetGraph(graph);
    animator->SetFloat("Speed", 2);
    // The unknown start state does not stop the layer: the one transition left leads from any
    // state to walk, as Speed 2 is above 1.
    RunSeconds(0.2);
    EXPECT_EQ(Current(), "walk");
    EXPECT_EQ(Current(1), "") << "a layer without states plays nothing";
    EXPECT_FALSE(animator->Play("idle", 1));
    EXPECT_EQ(animator->GetFloat("Pace"), 0) << "an unknown name is only a warning";
}

}  // namespace
}  // namespace engine
