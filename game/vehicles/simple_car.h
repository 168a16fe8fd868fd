#pragma once

#include <vector>

#include "engine/base/math.h"
#include "game/vehicles/transport_script.h"

/// The wheeled car: the player in seat 0 steers it with the engine's wheels and streams its state to the other
/// clients, who follow it by interpolation. A car may carry a mounted gun, worked from its gunner's seat.
namespace engine {
class WheelCollider;
}

namespace velk {

class MountedGun;

class SimpleCarScript : public TransportScript {
public:
    static void Describe(engine::Type<SimpleCarScript>& type);

    void TransportDrive(int driverNum) override;
    void TransportInit() override;
    void TransportUpdate(int numPlace) override;
    void AnimateDriver(int numDriver, PlayerScript& driver) override;
    void NetSender(int numPlace) override;

    void _NS(engine::Vec3 position, engine::Quat rotation, engine::Vec3 velocity, engine::Vec3 angularVelocity,
             float motor, float brake, float rule, KelvorMessageInfo info);

    /// The torques of one wheel for the throttle (-1 back, 0 none, 1 forward) at the wheels' mean speed.
    struct WheelTorque {
        float motor = 0;
        float brake = 0;
    };
    WheelTorque TorqueFor(int throttle, std::size_t wheel) const;
    /// The steering's position after one step with the wheel turned left (-1), right (1) or let go (0).
    static float SteerStep(float ruleRotate, int steer, float dt);

    std::vector<engine::Ref<engine::Object>> wheelsPhysGO;
    std::vector<engine::Ref<engine::WheelCollider>> wheelsPhys;
    std::vector<engine::Ref<engine::Object>> wheelsModels;
    std::vector<int> isWheelDriven;  // 1: the wheel gets motor torque
    std::vector<float> wheelMaxRotateAngle;
    std::vector<float> wheelBrakeTorque;
    float motorTorque = 10;
    float maxRPM = 1000;
    float frictionTorque = 10;
    std::vector<float> wheelsRotateAngle;
    std::vector<engine::Vec3> wheelsPhysNullPos;
    engine::Vec3 centerOfMass{0};  // of the body, along the car's axes from its origin
    float ruleRotate = 0;
    engine::Ref<engine::Object> ruleGO;
    float ruleMaxAngle = 30;
    engine::Vec3 ruleGOInitRotate;
    float audioPitchKoeff = 1.5f;
    float meanRPM = 0;
    engine::Vec3 newPosition, newVelocity, newAngularVelocity;
    engine::Quat newRotation{1, 0, 0, 0};
    float newMotorTorque = 0, newBrakeTorque = 0, newRuleRotate = 0;
    bool flagNewVelocities = false;
    engine::Ref<MountedGun> gun;

private:
    void Follow(float dt, float rate);
    void TurnWheelModels(float dt);
};

/// Pushes the two wheels of one axle against the body's roll.
class AntiRollScript : public engine::Component {
public:
    static void Describe(engine::Type<AntiRollScript>& type);

    void PhysicsStep() override;

    engine::Ref<engine::WheelCollider> WheelL, WheelR;
    float AntiRoll = 5000;
};

}  // namespace velk
