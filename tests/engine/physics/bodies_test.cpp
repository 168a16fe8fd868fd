/*
 * Drops, pushes and stacks rigid bodies in small scenes and checks where they end up, what they
 * collide with and when they sleep. Tests build objects with the fixture's helpers, let simulated
 * time pass with RunSeconds or RunFrames, then compare positions, velocities, ray hits or the
 * events that ContactRecorder collected. The recorder's journal and action are static, so one
 * action serves the recorders of a whole scene and has to pick its receiver by name. Tests that
 * repeat a scene call ResetWorld between rounds, because the rounds reuse object names and places.
 */
#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, ABodyFallsOntoABoxComesToRestAndHearsTheCollisionOnce) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10})->object()->Add<ContactRecorder>();
    Ref<BoxCollider> crate = Box("crate", {0, 3, 0}, Vec3(1));
    // The yaw is there to show that the simulation keeps a body's starting rotation: the crate
    // must land flat and still be turned by 30 degrees.
    crate->object()->SetRotation(Euler(0, 30, 0));
    Ref<RigidBody> body = crate->object()->Add<RigidBody>();
    Ref<ContactRecorder> recorder = crate->object()->Add<ContactRecorder>();
    // The collider must know its body before a step has run, as soon as the component is added.
    EXPECT_EQ(crate->attachedRigidbody(), body);

    RunSeconds(4);
    // The floor's top is at -0.5 + 0.5 = 0, so a crate with sides of 1 rests with its centre at
    // 0.5.
    EXPECT_NEAR(crate->object()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-2);
    EXPECT_NEAR(EulerAngles(crate->object()->rotation()).y, 30, 0.5f);
    // The crate lies on the floor for seconds after landing, yet each side may list the other just
    // once, the floor first.
    EXPECT_THAT(ContactRecorder::Changes(), ElementsAre("floor CollisionEnter crate", "crate CollisionEnter floor"));
    ASSERT_EQ(recorder->collisions.size(), 1u);
    const Collision& landing = recorder->collisions.front();
    EXPECT_EQ(landing.collider->object()->name(), "floor");
    ASSERT_FALSE(landing.contacts.empty());
    // The normal points out of the floor towards the crate that recorded the collision, hence up.
    EXPECT_GT(landing.contacts.front().normal.y, 0.99f);
    EXPECT_GT(landing.relativeVelocity.y, 3);  // the floor rose to meet it, as the crate sees it
    EXPECT_EQ(landing.contacts.front().thisCollider, crate);
}

TEST_F(BodiesTest, ABodyIsMadeOfTheCollidersBelowItAndWritesItsPlaceBack) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Ref<Object> cart = Place("cart", {0, 2, 0});
    Ref<RigidBody> body = cart->Add<RigidBody>();
    Ref<BoxCollider> wheel = Box("wheel", {}, Vec3(0.5f));
    wheel->object()->SetParent(cart, false);
    // The cart has no collider of its own, so the wheel carries it: the wheel's centre rests at
    // 0.25, and the cart is 0.5 above that, at 0.75.
    wheel->object()->SetLocalPosition({0, -0.5f, 0});
    Ref<BoxCollider> sensor = Box("sensor", {}, Vec3(3));
    // Were it solid, this cube of 3 around the cart would reach 1.5 below it and hold it up at 1.5
    // instead of 0.75.
    sensor->SetTrigger(true);
    sensor->object()->SetParent(cart, false);

    RunSeconds(3);
    EXPECT_NEAR(cart->position().y, 0.75f, 0.03f);  // the wheel rests on the floor; the trigger stops nothing
    EXPECT_EQ(wheel->attachedRigidbody(), body);
    EXPECT_EQ(sensor->attachedRigidbody(), body);

    // A position set by code has to reach the colliders below the object before the next query,
    // with no step between. The wheel's top is then at 5 - 0.5 + 0.25 = 4.75. Triggers are ignored
    // here because the sensor's top, at 6.5, would stop the ray first.
    cart->SetPosition({3, 5, 0});
    EXPECT_NEAR(Physics::Raycast({{3, 10, 0}, kDown}, kInfinity, kAllLayers, QueryTriggers::Ignore)->distance,
                10 - 4.75f, 1e-3);
    // The cart now hangs in the air, so an exactly equal position after a second shows that
    // gravity leaves a kinematic body alone.
    body->SetKinematic(true);
    RunSeconds(1);
    EXPECT_EQ(cart->position(), Vec3(3, 5, 0));
    // Losing the body must not take the colliders with it. They stay in the scene unattached, and
    // the second ray, which does not ignore triggers, meets the sensor's top at 5 + 1.5 = 6.5.
    Destroy(body);
    RunFrames(1);
    EXPECT_FALSE(wheel->attachedRigidbody());
    EXPECT_NEAR(Physics::Raycast({{3, 10, 0}, kDown})->distance, 10 - 6.5f, 1e-3);
}

TEST_F(BodiesTest, ForcesActByTheirMode) {
    struct Case {
        ForceMode mode;
        float speed;  // after one physics step, for a push of 10 on a mass of 2
    };
    // With a step of 0.02 s, Force gives 10 / 2 * 0.02 = 0.1 and Acceleration leaves out the mass,
    // 10 * 0.02 = 0.2. Impulse leaves out the time, 10 / 2 = 5, and VelocityChange leaves out
    // both.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5},
                          {ForceMode::VelocityChange, 10}};
    for (Case test : cases) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        Ref<RigidBody> body = Ball("ball", {}, 0.5f)->object()->Add<RigidBody>();
        body->SetMass(2);
        body->SetUseGravity(false);
        body->AddForce({10, 0, 0}, test.mode);
        RunFrames(2);  // one physics step
        EXPECT_NEAR(body->velocity().x, test.speed, 1e-4);
        // The step moves the body by its new velocity, not the old one or the mean of the two: an
        // impulse that gives a speed of 5 has moved it 0.1 after one step.
        EXPECT_NEAR(body->object()->position().x, test.speed * 0.02f, 1e-4);
        ResetWorld();
    }

    Ref<RigidBody> body = Ball("ball", {3, 0, 0}, 0.5f)->object()->Add<RigidBody>();
    body->SetUseGravity(false);
    // Distance counts from the ball's surface, not its centre: 3 - 0.5 = 2.5 is half of the radius
    // of 5, which leaves 10 * 0.5 = 5. The velocity is read without a step between, so an impulse
    // has to show at once.
    body->AddExplosionForce(10, {}, 5, 0, ForceMode::Impulse);
    EXPECT_NEAR(glm::distance(body->velocity(), Vec3(5, 0, 0)), 0, 1e-4);  // half the force halfway out
    // This blast is 12.5 from the ball's surface with a radius of 5, so the velocity must stay as
    // it was.
    body->AddExplosionForce(10, {-10, 0, 0}, 5, 0, ForceMode::Impulse);
    EXPECT_NEAR(glm::distance(body->velocity(), Vec3(5, 0, 0)), 0, 1e-4);
    body->SetDrag(10);
    // Drag of 10 for half a second shrinks the speed by about e^-5 or more, from 5 to under 0.04.
    RunSeconds(0.5);
    EXPECT_LT(body->velocity().x, 0.1f);
}

TEST_F(BodiesTest, ABodyTurnsAboutItsCentreOfMassAndGravityPullsThere) {
    // Afloat, with its centre of mass a unit to the side of its origin: it keeps its place while nothing pushes it, a
    // push at the centre moves it without a turn, and the same push at the origin turns it.
    Ref<RigidBody> body = Box("cart", {0, 2, 0}, Vec3(1))->object()->Add<RigidBody>();
    body->SetUseGravity(false);
    body->SetCenterOfMass({1, 0, 0});
    RunSeconds(1);
    EXPECT_NEAR(glm::distance(body->object()->position(), Vec3(0, 2, 0)), 0, 1e-4) << "the origin drifted";
    EXPECT_NEAR(glm::distance(body->worldCenterOfMass(), Vec3(1, 2, 0)), 0, 1e-4);
    // The push goes through the centre of mass, so it has no lever arm and may not cause a spin.
    body->AddForceAtPosition({0, 5, 0}, body->worldCenterOfMass(), ForceMode::Impulse);
    RunFrames(2);
    EXPECT_GT(body->velocity().y, 1);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-3);
    // The origin lies one unit to the left of the centre of mass, so an upward push there turns
    // the body about z. The check takes the absolute value and leaves the direction open.
    body->AddForceAtPosition({0, 5, 0}, body->object()->position(), ForceMode::Impulse);
    RunFrames(2);
    EXPECT_GT(std::abs(body->angularVelocity().z), 0.5f);
    ResetWorld();

    // On a floor, a crate whose centre of mass lies past the edge it stands on tips over; one with it above its
    // base stays upright.
    for (float aside : {0.f, 0.8f}) {
        SCOPED_TRACE(aside);
        Box("floor", {0, -0.5f, 0}, {10, 1, 10});
        Ref<RigidBody> crate = Box("crate", {0, 0.5f, 0}, Vec3(1))->object()->Add<RigidBody>();
        // The base reaches 0.5 to either side of the middle, so 0.8 puts the weight 0.3 past the
        // edge, while 0 keeps it over the centre.
        crate->SetCenterOfMass({aside, 0, 0});
        RunSeconds(3);
        // The crate starts unrotated, so the whole angle of its rotation is its tilt.
        float tilt = glm::degrees(glm::angle(crate->object()->rotation()));
        if (aside > 0.5f) {
            EXPECT_GT(tilt, 45) << "it stands on with its weight beyond its base";
        } else {
            EXPECT_LT(tilt, 1);
        }
        ResetWorld();
    }
}

TEST_F(BodiesTest, IgnoredLayersPassThroughEachOther) {
    // The settings decide which pairs of layers collide, so they are applied before the scene is
    // built. With them the player's layer passes through the floor's layer, while the other ball's
    // layer is stopped by it.
    Physics::Apply(*LoadAsset<PhysicsSettings>("config/test_physics"));
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, *LayerNamed("Cubes"));
    Ref<Object> player = Ball("player", {-2, 1, 0}, 0.5f)->object();
    player->SetLayer(*LayerNamed("Player"));
    player->Add<RigidBody>();
    Ref<Object> other = Ball("other", {2, 1, 0}, 0.5f)->object();
    other->SetLayer(*LayerNamed("ThisPlayer"));
    other->Add<RigidBody>();
    RunSeconds(1);
    // A free fall of one second covers about 4.9 units, from 1 to about -3.9, well below the
    // floor.
    EXPECT_LT(player->position().y, -3);
    EXPECT_NEAR(other->position().y, 0.5f, 0.02f);

    // Turning the pair on while the scene is live must work for colliders that already exist.
    Physics::SetLayersCollide(*LayerNamed("Player"), *LayerNamed("Cubes"), true);
    player->SetPosition({-2, 1, 0});
    // The ball has gained speed during its fall, so it is stopped to make the second drop start
    // from rest like the first.
    player->Get<RigidBody>()->SetVelocity({});
    RunSeconds(1);
    EXPECT_NEAR(player->position().y, 0.5f, 0.02f);
}

TEST_F(BodiesTest, TriggersTellBothSidesAndSurviveReceiversThatDestroyOrSwitchOffAnything) {
    struct Case {
        const char* what;
        std::function<void(ContactRecorder&, const std::string&)> action;
        std::vector<std::string> changes;
    };
    // Wraps an action so that it runs only when the named object hears TriggerEnter. Without the
    // filter it would run for both recorders and for their exits too.
    auto onEnter = [](const char* name, auto act) {
        return [=](ContactRecorder& recorder, const std::string& event) {
            if (event == "TriggerEnter" && recorder.object()->name() == name) act(recorder);
        };
    };
    // Both sides hear the enter even when the first receiver has already destroyed or switched off
    // something. After that, a side that is still there hears the exit, and the other is named
    // "nothing" if its object or collider was destroyed. A gate that is merely switched off can
    // still be named, but hears no exit itself.
    const Case cases[] = {
        {"each enters and leaves",
         nullptr,
         {"gate TriggerEnter ball", "ball TriggerEnter gate", "gate TriggerExit ball", "ball TriggerExit gate"}},
        {"the ball destroys itself",
         onEnter("ball", [](ContactRecorder& self) { Destroy(self.object()); }),
         {"gate TriggerEnter ball", "ball TriggerEnter gate", "gate TriggerExit nothing"}},
        {"the gate switches itself off",
         onEnter("gate", [](ContactRecorder& self) { self.object()->SetActive(false); }),
         {"gate TriggerEnter ball", "ball TriggerEnter gate", "ball TriggerExit gate"}},
        {"the gate destroys the ball's collider",
         onEnter("gate", [](ContactRecorder&) { Destroy(FindObject("ball")->Get<Collider>()); }),
         {"gate TriggerEnter ball", "ball TriggerEnter gate", "gate TriggerExit nothing"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Journal and action outlive a scene, so both are set afresh before the objects that use
        // them exist.
        ContactRecorder::journal.clear();
        ContactRecorder::action = test.action;
        Ref<BoxCollider> gate = Box("gate", {}, Vec3(2));
        gate->SetTrigger(true);
        gate->object()->Add<ContactRecorder>();
        // The ball starts above the gate, whose top is at 1, and has to drop 3.25 to clear its
        // bottom at -1. That takes about 0.8 s, so two seconds cover both entering and leaving.
        Ref<Object> ball = Ball("ball", {0, 2, 0}, 0.25f)->object();
        ball->Add<RigidBody>();
        ball->Add<ContactRecorder>();
        RunSeconds(2);
        EXPECT_THAT(ContactRecorder::Changes(), ElementsAreArray(test.changes));
        // Cleared before the reset, so that this case's action cannot run while its scene is taken
        // down.
        ContactRecorder::action = nullptr;
        ResetWorld();
    }
}

TEST_F(BodiesTest, StaticThingsNeverMeetAndTriggersIgnoreEachOtherUnlessOneMoves) {
    // Gate, post and pad overlap one another around the origin, but none has a body, so the
    // journal must stay empty.
    Box("gate", {}, Vec3(2))->SetTrigger(true);
    FindObject("gate")->Add<ContactRecorder>();
    Box("post", {}, Vec3(1))->object()->Add<ContactRecorder>();
    Box("pad", {0.5f, 0, 0}, Vec3(1))->SetTrigger(true);
    FindObject("pad")->Add<ContactRecorder>();
    RunSeconds(0.5);
    EXPECT_THAT(ContactRecorder::journal, IsEmpty());

    Ref<Object> loot = Place("loot", {0, 0.5f, 0});
    Ref<BoxCollider> looted = loot->Add<BoxCollider>();
    looted->SetTrigger(true);
    // One kinematic body is enough to make a trigger report, against other triggers as well as
    // against the solid post. It overlaps the three others, which gives three pairs with two
    // events each; the pairs without a body stay silent.
    loot->Add<RigidBody>()->SetKinematic(true);
    loot->Add<ContactRecorder>();
    RunFrames(2);
    EXPECT_THAT(ContactRecorder::Changes(),
                ElementsAre("gate TriggerEnter loot", "loot TriggerEnter gate", "post TriggerEnter loot",
                            "loot TriggerEnter post", "pad TriggerEnter loot", "loot TriggerEnter pad"));
}

TEST_F(BodiesTest, ABodyThatDestroysItselfOnLandingEndsItsCollision) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10})->object()->Add<ContactRecorder>();
    Ref<Object> crate = Box("crate", {0, 1, 0}, Vec3(1))->object();
    crate->Add<RigidBody>();
    crate->Add<ContactRecorder>();
    // The crate is destroyed inside its own callback, while the collision is still being reported.
    // The floor must still get an exit to match its enter, though it has nothing left to name.
    ContactRecorder::action = [](ContactRecorder& recorder, const std::string& event) {
        if (event == "CollisionEnter" && recorder.object()->name() == "crate") Destroy(recorder.object());
    };
    RunSeconds(1);
    // A Ref tests false once the object it points to has been destroyed.
    EXPECT_FALSE(crate);
    EXPECT_THAT(ContactRecorder::Changes(),
                ElementsAre("floor CollisionEnter crate", "crate CollisionEnter floor", "floor CollisionExit nothing"));
}

TEST_F(BodiesTest, MaterialsBounceByTheAverageOfBothSides) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto rubber = LoadAsset<PhysicsMaterial>("physics/rubber");
    ASSERT_TRUE(rubber);
    EXPECT_EQ(rubber->name, "rubber");
    float highest[2] = {};
    Ref<SphereCollider> balls[2] = {Ball("plain", {-2, 3, 0}, 0.5f), Ball("bouncy", {2, 3, 0}, 0.5f)};
    // Only this ball gets the rubber; the floor and the plain ball keep what they were made with,
    // so the bounce shows the mix of two materials.
    balls[1]->SetMaterial(rubber);
    for (Ref<SphereCollider>& ball : balls) ball->object()->Add<RigidBody>();
    // Falling 2.5 takes about 0.71 s. Measuring earlier would count the fall itself as the highest
    // point.
    RunSeconds(0.8);  // until both have landed
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        for (int index : {0, 1}) highest[index] = std::max(highest[index], balls[index]->object()->position().y);
    }
    EXPECT_LT(highest[0], 0.55f);
    // A quarter of 2.5 is 0.625, which would lift the centre to about 0.5 + 0.625 = 1.125; the
    // limit leaves room for losses in the steps.
    EXPECT_GT(highest[1], 0.9f);  // half the speed of the impact gives back a quarter of the fall of 2.5
}

TEST_F(BodiesTest, ABodyBelowAnotherFallsOnItsOwnAsARagdollsBonesDo) {
    Ref<Object> hips = Box("hips", {0, 10, 0}, Vec3(0.5f))->object();
    Ref<Object> leg = Box("leg", {}, Vec3(0.5f))->object();
    leg->SetParent(hips, false);
    leg->SetLocalPosition({2, 0, 0});
    leg->Add<RigidBody>();  // the inner body first, which the outer one must not drag along
    hips->Add<RigidBody>();
    RunSeconds(0.5);
    EXPECT_LT(hips->position().y, 9);
    // If the hips' motion were added to the leg's own, the leg would fall twice as far, about 2.4
    // instead of 1.2 in half a second.
    EXPECT_NEAR(leg->position().y, hips->position().y, 1e-3);
    EXPECT_NEAR(leg->position().x, 2, 1e-3);
}

// A change to a collider wakes only the bodies it can touch: a crate at rest on a plinth that goes, shrinks or moves
// falls, and the crate stacked on it with it, while a crate at rest elsewhere sleeps on, even as a collider that it
// passes through goes from around it.
TEST_F(BodiesTest, AChangeWakesTheBodiesAtRestOnItAndNoneFarAway) {
    struct Case {
        const char* what;
        std::function<void(Ref<BoxCollider>)> change;
        float floorTop;  // under the plinth's crate once it has fallen
    };
    // Four of the changes drop the crate to the floor at 0. The shrunk plinth keeps its centre at
    // 0.5 and is 0.2 high, so its top ends at 0.5 + 0.1 = 0.6.
    const Case cases[] = {
        {"the plinth goes", [](Ref<BoxCollider> plinth) { Destroy(plinth->object()); }, 0},
        {"the plinth loses its collider", [](Ref<BoxCollider> plinth) { Destroy(plinth); }, 0},
        {"the plinth shrinks", [](Ref<BoxCollider> plinth) { plinth->SetSize({1, 0.2f, 1}); }, 0.6f},
        {"the plinth is switched off", [](Ref<BoxCollider> plinth) { plinth->object()->SetActive(false); }, 0},
        {"the plinth slides away", [](Ref<BoxCollider> plinth) { plinth->object()->SetPosition({8, 0.5f, 0}); }, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Box("floor", {0, -0.5f, 0}, {30, 1, 30});
        Ref<BoxCollider> plinth = Box("plinth", {6, 0.5f, 0}, Vec3(1));
        Box("far plinth", {-6, 0.5f, 0}, Vec3(1));
        // The stacked boxes start slightly above their supports and settle: the crate on the
        // plinth's top at 1 comes to 1.4, and the box on it to 1.8 + 0.3 = 2.1.
        Ref<RigidBody> crate = Box("crate", {6, 1.5f, 0}, Vec3(0.8f))->object()->Add<RigidBody>();
        Ref<RigidBody> top = Box("top", {6, 2.4f, 0}, Vec3(0.6f))->object()->Add<RigidBody>();
        Ref<RigidBody> far = Box("far crate", {-6, 1.5f, 0}, Vec3(0.8f))->object()->Add<RigidBody>();
        // Around the far crate, but on a layer that it passes through.
        Physics::SetLayersCollide(*LayerNamed("Player"), *LayerNamed("Cubes"), false);
        far->object()->SetLayer(*LayerNamed("Player"));
        Ref<BoxCollider> ghost = Box("ghost", {-6, 1.5f, 0}, Vec3(1), *LayerNamed("Cubes"));
        RunSeconds(4);
        // Asserted first, because the wake-up checks below would prove nothing about a body that
        // had not fallen asleep.
        ASSERT_TRUE(crate->IsSleeping() && top->IsSleeping() && far->IsSleeping());

        test.change(plinth);
        // The ghost goes in the same step as the plinth's change, so the far crate must sleep
        // through both.
        Destroy(ghost->object());
        RunFrames(2);
        EXPECT_FALSE(crate->IsSleeping());
        EXPECT_TRUE(far->IsSleeping());
        RunSeconds(2);
        EXPECT_NEAR(crate->object()->position().y, test.floorTop + 0.4f, 0.03f);
        // The crate is 0.8 high and the box on it has a half height of 0.3, which puts the box's
        // centre 1.1 above whatever the crate stands on.
        EXPECT_NEAR(top->object()->position().y, test.floorTop + 1.1f, 0.05f);
        EXPECT_TRUE(far->IsSleeping());
        EXPECT_NEAR(far->object()->position().y, 1.4f, 0.02f);
        ResetWorld();
    }
}

TEST_F(BodiesTest, ContentSetsUpCollidersBodiesAndControllers) {
    Ref<Object> crate = Instantiate(LoadTemplate("test/crate"), {0, 5, 0}, {});
    Ref<BoxCollider> box = crate->Get<BoxCollider>();
    EXPECT_EQ(box->size(), Vec3(1, 2, 1));
    EXPECT_EQ(box->material()->name, "rubber");
    Ref<RigidBody> body = crate->Get<RigidBody>();
    EXPECT_EQ(body->mass(), 20);
    EXPECT_TRUE(body->freezeRotation());
    // The sensor sits on a child object, yet it belongs to the body on the crate above it.
    EXPECT_EQ(crate->Find("sensor")->Get<Collider>()->attachedRigidbody(), body);
    Ref<CharacterController> pilot = crate->Find("pilot")->Get<CharacterController>();
    EXPECT_EQ(pilot->slopeLimit(), 50);
    EXPECT_EQ(pilot->stepOffset(), 0.4f);
    // Unlike the sensor, a controller below a body does not become part of it.
    EXPECT_FALSE(pilot->attachedRigidbody());
    // The mask has a single bit set, so the ray considers one layer and must come to the
    // controller there.
    EXPECT_EQ(Physics::Raycast({{0, 20, 0}, kDown}, kInfinity, 1u << 13, QueryTriggers::Ignore)->collider, pilot);
}

}  // namespace
}  // namespace engine
