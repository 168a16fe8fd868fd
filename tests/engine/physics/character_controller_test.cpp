/*
 * Walks a capsule controller over steps, ramps, seams, thin floors and moving things, and checks
 * its feet, its collision flags and the hits it reports. Most tests build the ground first, let
 * Walker create and settle the capsule, then drive it with Move directly or through Stride, which
 * adds gravity and a press to the ground. Strider does the same from inside the physics step for
 * the test that runs the whole frame loop. Whether the capsule is grounded comes from its latest
 * Move, so the order of moves and checks matters throughout.
 */
#include "engine/scene/frame.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

using testing::ElementsAre;

// Equal to the length of the physics step, so speeds times this give the distance for one Move.
constexpr float kStep = 0.02f;  // seconds
constexpr float kGravity = -9.81f;
constexpr float kPress = -5;  // the extra fall speed that keeps a walker on the ground
// The gap the capsule keeps from surfaces, which is why feet on ground at height 0 are expected at
// 0.02.
constexpr float kSkin = 0.02f;

class CharacterControllerTest : public PhysicsTest {
protected:
    // The box is 1 high and centred at -0.5, so the walking surface is at 0.
    static Ref<BoxCollider> Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }

    // The ground has to exist before this call, because the moves at its end settle the capsule on
    // it. With nothing below, the walker ends up 0.3 lower.
    static Ref<CharacterController> Walker(Vec3 feet) {
        Ref<CharacterController> walker = Place("walker", feet)->Add<CharacterController>();
        walker->SetRadius(0.4f);
        walker->SetHeight(1.8f);
        // Half of the height, so that the object's position is at the capsule's feet.
        walker->SetCenter({0, 0.9f, 0});
        walker->SetStepOffset(0.5f);
        walker->SetSlopeLimit(45);
        walker->SetSkinWidth(kSkin);
        for (int step = 0; step < 3; ++step) walker->Move({0, -0.1f, 0});
        return walker;
    }

    /// Walks as a player does: falling under gravity, pressed to the ground while on it. The feet after each step.
    static std::vector<Vec3> Stride(CharacterController& walker, Vec3 perStep, int steps) {
        std::vector<Vec3> feet;
        float fall = 0;
        for (int step = 0; step < steps; ++step) {
            fall += kGravity * kStep;
            // The press is added for one step and not stored in the fall speed. It moves a
            // grounded walker down by an extra 5 * 0.02 = 0.1, which keeps contact where the
            // ground drops away a little.
            float press = walker.isGrounded() ? kPress : 0;
            // Only x and z of the stride are used; the vertical part comes from the fall and the
            // press.
            CollisionFlags flags = walker.Move({perStep.x, (fall + press) * kStep, perStep.z});
            // Standing must not build up fall speed, or stepping off an edge would begin at a high
            // speed.
            if (Has(flags, CollisionFlags::Below)) fall = 0;
            feet.push_back(walker.object()->position());
        }
        return feet;
    }
};

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsOffsetAndNoHigher) {
    struct Case {
        float height;
        bool climbs;
    };
    // A step exactly as high as the offset of 0.5 still counts as climbable.
    for (Case test : {Case{0.3f, true}, Case{0.5f, true}, Case{0.6f, false}, Case{1, false}}) {
        SCOPED_TRACE(test.height);
        Ground();
        Box("step", {0, test.height / 2, 3}, {4, test.height, 4});
        Ref<CharacterController> walker = Walker({});
        Vec3 feet = Stride(*walker, {0, 0, 0.1f}, 40).back();
        if (test.climbs) {
            EXPECT_NEAR(feet.y, test.height + kSkin, 1e-3);
            EXPECT_GT(feet.z, 3.5f);
        } else {
            EXPECT_NEAR(feet.y, kSkin, 1e-3);
            // The step's face is at 3 - 2 = 1, and the capsule stops its radius and skin short of
            // it, at 0.58. Unhindered, 40 strides of 0.1 would reach 4.
            EXPECT_NEAR(feet.z, 1 - 0.4f - kSkin, 2e-3);
        }
        EXPECT_TRUE(walker->isGrounded());
        ResetWorld();
    }
}

TEST_F(CharacterControllerTest, WalksUpSlopesUpToItsLimitAndNoSteeper) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case test : {Case{30, true}, Case{45, true}, Case{50, false}, Case{60, false}}) {
        SCOPED_TRACE(test.degrees);
        Ground();
        constexpr float kLength = 6;
        float rise = kLength * std::tan(test.degrees * kDegToRad);
        Ref<MeshCollider> ramp = Place("ramp", {})->Add<MeshCollider>();
        // The corners run so that the cross product of each triangle's edges points up and back
        // towards the walker, the side it comes from.
        const Vec3 corners[] = {{-2, 0, 0}, {-2, rise, kLength}, {2, rise, kLength}, {2, 0, 0}};
        const std::uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
        ramp->SetMesh(corners, triangles);
        Ref<CharacterController> walker = Walker({0, 0, -1});
        Vec3 feet = Stride(*walker, {0, 0, 0.1f}, 50).back();
        if (test.climbs) {
            // 50 strides of 0.1 from -1 lead to 4, so climbing may not cost any forward distance,
            // even at the limit of 45 degrees.
            EXPECT_NEAR(feet.z, 4, 0.01);
            EXPECT_GT(feet.y, 0.9f * feet.z * std::tan(test.degrees * kDegToRad));
        } else {
            // The round bottom meets the slope before the capsule's axis reaches the foot of the
            // ramp at 0, so a refused walker stays in front of it and on the flat ground.
            EXPECT_LT(feet.z, 0);
            EXPECT_NEAR(feet.y, kSkin, 1e-3);
        }
        ResetWorld();
    }
}

TEST_F(CharacterControllerTest, GlidesOverTheSeamsOfAFloorOfManyMeshesTheSameWayEachTime) {
    for (int x = -6; x < 6; ++x) {
        for (int z = -6; z < 6; ++z) Tile(fmt::format("tile {} {}", x, z), Vec3(x, 0, z), 1);
    }
    // Removes its walker and runs a frame before returning, so that the next walk does not bump
    // into the previous capsule.
    auto walk = [&](Vec3 from, Vec3 perStep) {
        Ref<CharacterController> walker = Walker(from);
        std::vector<Vec3> feet = Stride(*walker, perStep, 90);
        EXPECT_TRUE(walker->isGrounded());
        Destroy(walker->object());
        RunFrames(1);
        return feet;
    };
    const std::pair<Vec3, Vec3> walks[] = {
        {{-4.3f, 0, -4.7f}, {0.07f, 0, 0.05f}},  // across the seams
        {{0, 0, -5}, {0, 0, 0.1f}},              // along one
        {{-5, 0, -5}, {0.1f, 0, 0.1f}},          // through the corners
    };
    for (const auto& [from, perStep] : walks) {
        std::vector<Vec3> feet = walk(from, perStep);
        // Checked after every step, because a bump at a seam could be gone again by the end.
        for (const Vec3& foot : feet) ASSERT_NEAR(foot.y, kSkin, 1e-4) << foot.x << " " << foot.z;
        // The full distance must be covered without snagging: the first walk goes 90 * 0.07 = 6.3
        // along x and 90 * 0.05 = 4.5 along z.
        EXPECT_NEAR(glm::distance(feet.back(), from + perStep * 90.f + Vec3(0, kSkin, 0)), 0, 1e-3);
        // Compared without tolerance: the same walk repeated in the same scene has to give
        // identical positions.
        EXPECT_EQ(walk(from, perStep), feet);
    }
}

TEST_F(CharacterControllerTest, FlagsSayWhereAMoveWasStoppedAndEachHitIsReported) {
    Ground();
    Box("wall", {2, 1.5f, 0}, {1, 3, 10});
    Box("ceiling", {-3, 2.5f, 0}, {2, 1, 2});
    Ref<CharacterController> walker = Walker({});
    Ref<ContactRecorder> recorder = walker->object()->Add<ContactRecorder>();

    EXPECT_EQ(walker->Move({0, -0.1f, 0}), CollisionFlags::Below);
    // One move can be stopped by two things at once, the wall at its side and the ground below,
    // and reports both.
    EXPECT_EQ(walker->Move({2, -0.1f, 0}), CollisionFlags::Sides | CollisionFlags::Below);
    EXPECT_NEAR(walker->object()->position().x, 1.5f - 0.4f - kSkin, 2e-3);
    auto wallHit = std::ranges::find(recorder->hits, "wall", [](auto& hit) { return hit.collider->object()->name(); });
    ASSERT_NE(wallHit, recorder->hits.end());
    const ControllerColliderHit& hit = *wallHit;
    // The normal points out of the wall, back at the walker.
    EXPECT_NEAR(glm::distance(hit.normal, -kRight), 0, 1e-3);
    EXPECT_NEAR(hit.point.x, 1.5f, 2e-3);
    // This is the length of the move that was asked for, about 2.0025, not the roughly 1.08 that
    // the wall allowed.
    EXPECT_NEAR(hit.moveLength, glm::length(Vec3(2, -0.1f, 0)), 1e-5);
    EXPECT_EQ(hit.controller, walker);

    walker->object()->SetPosition({-3, kSkin, 0});
    EXPECT_EQ(walker->Move({0, 0.5f, 0}), CollisionFlags::Above);
    // The ceiling's underside is at 2.5 - 0.5 = 2, so a capsule 1.8 high has its feet stopped at
    // 0.18, having risen 0.16 of the 0.5 asked for.
    EXPECT_NEAR(walker->object()->position().y, 2 - 1.8f - kSkin, 1e-3);
    walker->object()->SetPosition({-8, 5, 0});
    // A sideways move in the open air touches nothing, which also clears the grounded state.
    EXPECT_EQ(walker->Move({0.1f, 0, 0}), CollisionFlags::None);
    EXPECT_FALSE(walker->isGrounded());

    const Ray down{{-7.9f, 10, 0}, kDown};
    EXPECT_EQ(Physics::Raycast(down)->collider, walker);
    // This hides the controller from queries, so the same ray goes on to the ground.
    walker->SetDetectCollisions(false);
    EXPECT_EQ(Physics::Raycast(down)->collider->object()->name(), "ground");
    EXPECT_EQ(walker->Move({0, -10, 0}), CollisionFlags::Below);  // its own moves still collide
    // A move that is not a number must be dropped whole. The position check at the end would fail
    // if it had got through.
    EXPECT_EQ(walker->Move({0, std::nanf(""), 0}), CollisionFlags::None);
    walker->SetEnabled(false);
    // A disabled controller stays where it is, so its feet are still on the ground and not 10
    // higher.
    EXPECT_EQ(walker->Move({0, 10, 0}), CollisionFlags::None);
    EXPECT_NEAR(walker->object()->position().y, kSkin, 1e-3);
}

TEST_F(CharacterControllerTest, AJumpLeavesTheGroundAtItsFirstSmallStep) {
    Ground();
    Ref<CharacterController> walker = Walker({});
    // The rise of 0.014 is smaller than the skin of 0.02, so the ground is still within reach
    // after it. The move must nevertheless count as leaving the ground and keep its full height,
    // with and without a sideways part.
    for (const Vec3& jump : {Vec3(0.1f, 0.014f, 0), Vec3(0, 0.014f, 0)}) {
        for (int step = 0; step < 3; ++step) walker->Move({0, -0.1f, 0});
        ASSERT_TRUE(walker->isGrounded());
        float before = walker->object()->position().y;
        EXPECT_EQ(walker->Move(jump), CollisionFlags::None);
        EXPECT_FALSE(walker->isGrounded());
        EXPECT_NEAR(walker->object()->position().y - before, 0.014f, 1e-5);
    }
}

TEST_F(CharacterControllerTest, FallsOntoThinFloorsAtAnySpeedAndPushesNoBody) {
    Box("plate", {0, -10, 0}, {4, 0.02f, 4});
    Tile("sheet", {10, -10, -2}, 4);
    for (float x : {0.f, 12.f}) {
        Ref<CharacterController> walker = Walker({x, 0, 0});
        // One move of 1.5 is 75 times the plate's thickness, so checking only where a move ends
        // would miss the plate, and the sheet even more so.
        for (int step = 0; step < 20; ++step) walker->Move({0, -1.5f, 0});
        EXPECT_TRUE(walker->isGrounded());
        // The plate's top is half its thickness above its centre, at -9.99, while the sheet is at
        // -10 itself.
        EXPECT_NEAR(walker->object()->position().y, (x == 0 ? -9.99f : -10) + kSkin, 1e-3);
    }

    Ground();
    Ref<SphereCollider> ball = Ball("ball", {0, 0.5f, 2}, 0.5f);
    ball->object()->Add<RigidBody>();
    RunSeconds(1);
    Vec3 resting = ball->object()->position();
    Ref<CharacterController> walker = Walker({});
    for (int step = 0; step < 20; ++step) {
        walker->Move({0, -0.1f, 0.1f});
        RunFrames(1);
    }
    EXPECT_NEAR(glm::distance(ball->object()->position(), resting), 0, 1e-3);
    // The capsule touches the ball level with its centre, so the two radii add up to 0.9 and the
    // walker stops at 1.08. The strides would have taken it to 2.
    EXPECT_NEAR(walker->object()->position().z, 2 - 0.9f - kSkin, 0.01);
}

// A body that the simulation moves is put out of the capsule by the simulation, never the capsule out of it: a light
// case thrown from inside it flies off and leaves the walker where it stood. A wall that code moves into it still
// puts it out.
TEST_F(CharacterControllerTest, ABodyThrownFromInsideLeavesItWhereItStoodAndAMovedWallPutsItOut) {
    Ground();
    Ref<CharacterController> walker = Walker({});
    Vec3 stood = walker->object()->position();
    for (int shot = 0; shot < 30; ++shot) {
        Ref<BoxCollider> shell = Box("shell", {0.2f, 1.5f, 0.1f}, {0.06f, 0.06f, 0.13f});
        Ref<RigidBody> body = shell->object()->Add<RigidBody>();
        body->SetMass(0.05f);
        // An impulse of 0.05 on a mass of 0.05 gives a sideways speed of 1, slow enough that the
        // shell is still inside the capsule during the walker's moves that follow.
        body->AddForce({0.05f, 0.02f, 0}, ForceMode::Impulse);
        Stride(*walker, {}, 3);
        RunFrames(1);
    }
    EXPECT_NEAR(glm::distance(walker->object()->position(), stood), 0, 1e-3);

    Ref<BoxCollider> wall = Box("wall", {3, 1.5f, 0}, {1, 3, 4});
    // The wall's near face lands at 0.6 - 0.5 = 0.1, inside the capsule around 0. One move must
    // bring the walker out to 0.1 - 0.42 = -0.32.
    wall->object()->SetPosition({0.6f, 1.5f, 0});
    Stride(*walker, {}, 1);
    EXPECT_NEAR(walker->object()->position().x, 0.1f - 0.4f - kSkin, 2e-3);
}

TEST_F(CharacterControllerTest, SetsOffTriggersOnTheWay) {
    Ground();
    Box("gate", {0, 1, 3}, Vec3(2))->SetTrigger(true);
    FindObject("gate")->Add<ContactRecorder>();
    Ref<CharacterController> walker = Walker({});
    walker->object()->Add<ContactRecorder>();
    for (int step = 0; step < 60; ++step) {
        walker->Move({0, -0.1f, 0.1f});
        // Two frames make one physics step, so the triggers are looked at after each move. The
        // gate spans 2 to 4 along z and the walk covers 6, which takes the capsule in and out
        // again.
        RunFrames(2);
    }
    EXPECT_THAT(ContactRecorder::Changes(), ElementsAre("gate TriggerEnter walker", "walker TriggerEnter gate",
                                                        "gate TriggerExit walker", "walker TriggerExit gate"));
}

/// Walks forward in each physics step as a player's pawn does, and jumps once when it has come far enough.
struct Strider : Component {
    static void Describe(Type<Strider>& type) { type.Base<Component>(); }

    void PhysicsStep() override {
        Ref<CharacterController> walker = object()->Get<CharacterController>();
        rise += kGravity * kStep;
        // The jump needs ground under the feet. Setting the mark to infinity afterwards makes it
        // happen once.
        if (walker->isGrounded() && object()->position().z > jumpAt) {
            rise += kJumpSpeed;
            jumpAt = kInfinity;
        }
        // The grounded state is still that of the previous move, so the press also weighs on the
        // step that jumps: (6 - 0.196 - 5) * 0.02 is a rise of just 0.016. That small step has to
        // leave the ground for the jump to unfold.
        float press = walker->isGrounded() ? kPress : 0;
        CollisionFlags flags = walker->Move({0, (rise + press) * kStep, kSpeed * kStep});
        // A ceiling ends a rise but must not cancel a fall, so Above counts only while moving up.
        if (Has(flags, CollisionFlags::Below) || (Has(flags, CollisionFlags::Above) && rise > 0)) rise = 0;
        heights.push_back(object()->position().y);
    }

    static constexpr float kSpeed = 4;
    static constexpr float kJumpSpeed = 6;
    float rise = 0;
    float jumpAt = kInfinity;
    std::vector<float> heights;
};

TEST_F(CharacterControllerTest, InTheFrameLoopItClimbsStairsAndARampThenJumpsIntoATrigger) {
    Ground();
    // The stairs rise by 0.25 and are 0.5 deep, from z = 2 to 4, where the landing takes over at
    // height 1. The ramp then climbs at 45 degrees from 6 to 7, up to the platform at height 2.
    for (int stair = 1; stair <= 4; ++stair) {
        float top = 0.25f * stair;
        Box("stair", {0, top / 2, 1.75f + 0.5f * stair}, {4, top, 0.5f});
    }
    Box("landing", {0, 0.5f, 5}, {4, 1, 2});
    Ref<MeshCollider> ramp = Place("ramp", {0, 1, 6})->Add<MeshCollider>();
    const Vec3 corners[] = {{-2, 0, 0}, {-2, 1, 1}, {2, 1, 1}, {2, 0, 0}};
    const std::uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    ramp->SetMesh(corners, triangles);
    Box("top", {0, 1, 11}, {4, 2, 8});
    Ref<BoxCollider> gate = Box("gate", {0, 4.5f, 10}, {4, 1, 1});
    gate->SetTrigger(true);
    gate->object()->Add<ContactRecorder>();

    Ref<CharacterController> walker = Walker({0, 0, 0});
    Ref<Strider> strider = walker->object()->Add<Strider>();
    // The gate spans 4 to 5 in height and 9.5 to 10.5 along z, so a jump at 8 carries the head
    // into it on the way.
    strider->jumpAt = 8;
    RunSeconds(3.5);
    // 3.5 s at a speed of 4 make 14, with stairs, ramp and jump included.
    EXPECT_NEAR(walker->object()->position().z, 14, 0.1f);  // never held up on the way
    EXPECT_NEAR(walker->object()->position().y, 2 + kSkin, 1e-3);
    // The walker has no recorder here, so the journal holds just the gate's side.
    EXPECT_THAT(ContactRecorder::Changes(), ElementsAre("gate TriggerEnter walker", "gate TriggerExit walker"));
    // The mark at 8 is reached after about 100 steps of 0.08. Stopping at 95 keeps the jump, with
    // its descent, out of the comparison below.
    constexpr int kStepsBeforeTheJump = 95;  // 8 units at 4 a second, in steps of 0.02 s
    ASSERT_GT(strider->heights.size(), std::size_t{kStepsBeforeTheJump});
    for (int step = 1; step < kStepsBeforeTheJump; ++step) {
        ASSERT_GE(strider->heights[step], strider->heights[step - 1] - 1e-3f) << step;  // no stumble on the way up
    }
    float highest = *std::ranges::max_element(strider->heights);
    // The capsule is 1.8 high and the gate's underside is at 4, so the head is in the gate once
    // the feet pass 2.2.
    EXPECT_GT(highest, 4 - 1.8f);  // its head went into the gate
}

}  // namespace
}  // namespace engine
