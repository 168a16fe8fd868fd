/*
 * Checks how particles are emitted, moved, limited and drawn, and how lines are drawn. Most tests
 * count particles or read their positions while time is advanced with RunSeconds(), and need no
 * picture; the last one renders and reads pixels. Systems are built by MakeSystem(), which
 * finishes the settings before the object wakes, so a burst at time 0 has already happened when it
 * returns.
 */
#include "engine/render/effects/line_renderer.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/quality.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using EffectsTest = RenderTest;
using ParticleTest = SceneTest;

/// Set up before it wakes, as content would.
Ref<ParticleSystem> MakeSystem(const std::function<void(ParticleSystem&)>& setUp) {
    Ref<Object> holder = Object::Create("effect");
    // Adding the component to an inactive object puts off its waking. If it woke at once, it would
    // start with default settings and miss the bursts that setUp gives it.
    holder->SetActive(false);
    Ref<ParticleSystem> system = holder->Add<ParticleSystem>();
    setUp(*system);
    holder->SetActive(true);
    return system;
}

// Five particles come at once; at 0.5 s the rate has added 5, and by 1.05 s it has added 10 and
// the second burst 3, making 18. Playing ends with the cycle at 1 s, but particles live for 2 s,
// so the system stays alive until about 3 s.
TEST_F(ParticleTest, BurstsAndTheRateEmitUntilACycleEnds) {
    Ref<ParticleSystem> system = MakeSystem([](ParticleSystem& system) {
        system.bursts = {{0, 5}, {0.75f, 3}};
        system.rate = 10;
        system.lifetime = {2, 2};
        system.duration = 1;
        system.loop = false;
    });
    EXPECT_EQ(system->particles().size(), 5u);
    RunSeconds(0.5);
    EXPECT_NEAR(system->particles().size(), 10, 1);
    RunSeconds(0.55);
    EXPECT_NEAR(system->particles().size(), 18, 1);
    EXPECT_FALSE(system->isPlaying());
    RunSeconds(2);
    EXPECT_TRUE(system->particles().empty());
    EXPECT_FALSE(system->isAlive());

    // At 1.5 s the first cycle has given 5 and 3 and the second its opening 5. The next burst of 3
    // is not due until 1.75 s, and nothing is old enough to have died.
    system->loop = true;
    system->rate = 0;
    system->Play();
    RunSeconds(1.5);
    EXPECT_EQ(system->particles().size(), 5u + 3 + 5);
}

TEST_F(ParticleTest, AReusedEffectStartsOver) {
    Ref<ParticleSystem> sparks = MakeSystem([](ParticleSystem& system) {
        system.rate = 10;
        system.bursts = {{0, 4}};
        system.lifetime = {2, 2};
    });
    RunSeconds(1);
    EXPECT_GT(sparks->particles().size(), 4u);
    sparks->object()->SetActive(false);
    // Comes between switching off and on, so that the object wakes afresh. Exactly 4 particles
    // means that the ten or so from the rate are gone and the burst at 0 has fired again.
    sparks->object()->ForgetWaking();
    sparks->object()->SetActive(true);
    EXPECT_EQ(sparks->particles().size(), 4u);
}

TEST_F(ParticleTest, GravityPullsAndLocalParticlesFollowTheirObject) {
    Ref<ParticleSystem> falling = MakeSystem([](ParticleSystem& system) {
        system.rate = 0;
        system.bursts = {{0, 1}};
        system.speed = {0, 0};
        system.lifetime = {3, 3};
        system.gravity = 1;
    });
    Ref<ParticleSystem> carried = MakeSystem([](ParticleSystem& system) {
        system.rate = 0;
        system.bursts = {{0, 1}};
        system.speed = {1, 1};
        system.spread = 0;
        system.space = ParticleSystem::Space::Local;
    });
    RunSeconds(1);
    // Half of g times t squared is 4.905 after one second. Stepping frame by frame drifts from
    // that, by about 0.08 at 60 steps a second, which the tolerance allows for.
    EXPECT_NEAR(falling->particles()[0].position.y, -9.81f / 2, 0.15f);
    // The particle has flown 1 along z in its object's space. Moving the object afterwards must
    // carry it along to x 10, with 1.5 left for the size of its quad.
    carried->object()->SetPosition({10, 0, 0});
    Bounds bounds = carried->worldBounds();
    EXPECT_GT(bounds.min.x, 8.5f);
    EXPECT_NEAR(bounds.center().z, 1, 0.05f);
}

TEST_F(ParticleTest, TheQualityLevelAndTheLimitCapTheNumber) {
    auto burst = [](int limit) {
        return MakeSystem([limit](ParticleSystem& system) {
            system.rate = 0;
            system.bursts = {{0, 40}};
            system.maxParticles = limit;
        });
    };
    EXPECT_EQ(burst(1000)->particles().size(), 40u);
    EXPECT_EQ(burst(25)->particles().size(), 25u);
    Quality::SetLevel(0);
    float share = Quality::current().particles;
    ASSERT_LT(share, 1);
    // The level scales the burst itself, before the limit applies: 40 times the share, rounded,
    // which is below 40 as the share is below 1.
    EXPECT_EQ(burst(1000)->particles().size(), static_cast<std::size_t>(RoundToInt(40 * share)));
    Ref<ParticleSystem> emitted = burst(30);
    emitted->Emit(100);
    EXPECT_EQ(emitted->particles().size(), 30u);

    // Numbers from content far beyond reason still end at the limit.
    Quality::SetLevel(static_cast<int>(Quality::levels().size()) - 1);
    // Two bursts of 2,000,000,000 each fit a 32-bit int but their sum does not, and 1e30 is
    // outside any integer type, so the count has to be limited before it is added up or converted.
    Ref<ParticleSystem> flood = MakeSystem([](ParticleSystem& system) {
        system.rate = 1e30f;
        system.bursts = {{0, 2'000'000'000}, {0, 2'000'000'000}};
        system.maxParticles = 50;
    });
    RunFrames();
    EXPECT_EQ(flood->particles().size(), 50u);
}

TEST_F(EffectsTest, ParticlesAndLinesDrawFacingTheCamera) {
    Ref<ParticleSystem> flash = MakeSystem([](ParticleSystem& system) {
        system.rate = 0;
        system.bursts = {{0, 1}};
        system.speed = {0, 0};
        system.size = {1, 1};
        system.lifetime = {1, 1};
        system.colorOverLife = {Color::FromBytes(255, 0, 0), Color::FromBytes(0, 0, 255)};
    });
    flash->SetSharedMaterial(MakeMaterial("additive"));
    // Looks in diagonally, where a quad fixed to the world's axes would be seen at a slant.
    Ref<Camera> camera = AddCamera({2, 0, -2});
    camera->object()->LookAt({0, 0, 0});
    Color young = Draw().At(32, 32);
    EXPECT_GT(young.r, 0.9f) << Describe(young);
    // Halfway through a life of 1 s the colour is halfway from red to blue. At 1.1 s the particle
    // is gone and the black background is back.
    RunSeconds(0.5);
    Color older = Draw().At(32, 32);
    EXPECT_NEAR(older.r, 0.5f, 0.05f) << Describe(older);
    EXPECT_NEAR(older.b, 0.5f, 0.05f) << Describe(older);
    RunSeconds(0.6);
    EXPECT_EQ(Draw().At(32, 32), kBlack);

    Ref<LineRenderer> line = Object::Create("tracer")->Add<LineRenderer>();
    line->positions = {{-5, 1, 0}, {5, 1, 0}};
    line->startColor = line->endColor = Color::FromBytes(0, 255, 0);
    line->startWidth = line->endWidth = 0.2f;
    line->SetSharedMaterial(MakeMaterial("unlit"));
    camera->object()->SetPosition({0, 0, -3});
    camera->object()->SetRotation({});
    Picture picture = Draw();
    // Projects a point on the line to find its pixel, so the check does not depend on the field of
    // view.
    Vec3 onLine = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_EQ(picture.At(RoundToInt(onLine.x), RoundToInt(onLine.y)), Color::FromBytes(0, 255, 0));
    EXPECT_EQ(picture.At(32, 32), kBlack);
    // Two points have indices 0 and 1. Index 2 is reported and does not extend the line.
    line->SetPosition(2, {});
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("A line of 2 points has no point 2"));
}

}  // namespace
}  // namespace engine
