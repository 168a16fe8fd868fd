/*
 * Drives a cart on four sprung wheels over a flat floor and checks how it rests, speeds up,
 * brakes, steers and loses contact. The constructor builds the cart, Drive sets the inputs on all
 * wheels, and each test lets time run before it reads the result. Most expectations are bounds,
 * since the exact motion depends on the simulation.
 */
#include "engine/physics/wheel_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

/// A cart of 800 kg on four wheels at its corners, its box high enough that only the wheels touch the floor.
class WheelsTest : public PhysicsTest {
protected:
    WheelsTest() {
        // The box is 1 high and centred at -0.5, which puts its top at y 0.
        Box("floor", {0, -0.5f, 0}, {200, 1, 200});
        cart = Place("cart", {0, 1, 0});
        Ref<BoxCollider> hull = Box("hull", {}, {1.6f, 0.5f, 3});
        hull->object()->SetParent(cart, false);
        // Set after the parent, so it counts from the cart: the hull's underside is 0.4 - 0.25 =
        // 0.15 above the cart's origin.
        hull->object()->SetLocalPosition({0, 0.4f, 0});
        body = cart->Add<RigidBody>();
        body->SetMass(800);
        // The two corners at +z must come first, because Drive steers the wheels with index 0 and
        // 1.
        for (Vec3 corner : {Vec3{-0.8f, 0, 1.2f}, Vec3{0.8f, 0, 1.2f}, Vec3{-0.8f, 0, -1.2f}, Vec3{0.8f, 0, -1.2f}}) {
            Ref<WheelCollider> wheel = Place("wheel", {})->Add<WheelCollider>();
            wheel->object()->SetParent(cart, false);
            wheel->object()->SetLocalPosition(corner);
            wheels.push_back(wheel);
        }
    }

    void Drive(float motor, float brake, float steer) {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->motorTorque = motor;
            wheels[i]->brakeTorque = brake;
            wheels[i]->steerAngle = i < 2 ? steer : 0;
        }
    }

    Ref<Object> cart;
    Ref<RigidBody> body;
    std::vector<Ref<WheelCollider>> wheels;
};

TEST_F(WheelsTest, ACartRestsOnItsSpringsWithItsBoxOffTheFloor) {
    RunSeconds(3);
    // The hubs hang between full extension (0.7 above the floor) and full compression (0.4 above it).
    float y = cart->position().y;
    EXPECT_GT(y, 0.4f);
    EXPECT_LT(y, 0.7f);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 0.01f);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    // That is 1962 N, with 20 to spare for what is left of the bouncing.
    EXPECT_NEAR(hit.force, 800 * 9.81f / 4, 20);  // a quarter of the weight each
    EXPECT_EQ(hit.collider->object()->name(), "floor");
    EXPECT_NEAR(wheels[0]->rpm(), 0, 5);
}

TEST_F(WheelsTest, TheMotorDrivesItForwardTheBrakeStopsItAndTheSteeringTurnsIt) {
    // Lets the cart settle on its springs before the motor pulls.
    RunSeconds(1);
    Drive(400, 0, 0);
    RunSeconds(3);
    Vec3 moved = cart->position();
    EXPECT_GT(moved.z, 3);
    EXPECT_NEAR(moved.x, 0, 0.2f);
    EXPECT_GT(wheels[0]->rpm(), 10);

    Drive(0, 3000, 0);
    RunSeconds(2);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 0.1f);
    float stoppedAt = cart->position().z;
    RunSeconds(1);
    // With the brake still on, the cart must not creep.
    EXPECT_NEAR(cart->position().z, stoppedAt, 0.05f);

    Drive(400, 0, 25);
    RunSeconds(3);
    EXPECT_GT(cart->position().x, 1);  // right, the way it steered
    EXPECT_GT(EulerAngles(cart->rotation()).y, 10);

    Drive(-400, 0, 0);
    RunSeconds(4);
    // Only the wheel's turning is checked, since the cart starts out with the speed from the drive
    // before.
    EXPECT_LT(wheels[0]->rpm(), 0);  // reversing
}

TEST_F(WheelsTest, AWheelOffTheGroundCarriesNothing) {
    // Far above the reach of the springs, and two frames are too few to fall back to the floor.
    cart->SetPosition({0, 5, 0});
    RunFrames(2);
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
}

}  // namespace
}  // namespace engine
