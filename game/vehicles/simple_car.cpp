/*
 * Turns the input of the player in seat 0 into wheel torques and steering, and replays the car on
 * the other clients. TransportInit must run first, since the other methods index the wheel lists
 * it builds. TransportDrive sets the wheels. TransportUpdate then either follows the streamed
 * state or records the car's own pose, and works out meanRPM for the engine's pitch and the next
 * TorqueFor. NetSender packs the state into _NS, which only stores it as targets for Follow to
 * approach frame by frame. The anti-roll component works apart from this, from the suspension
 * travel of one axle's two wheels.
 */
#include "game/vehicles/simple_car.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/vehicles/mounted_gun.h"

namespace velk {

namespace {

constexpr float kSteerDeadZone = 0.2f;
constexpr float kThrottleDeadZone = 0.1f;
constexpr float kRollingBack = 10;   // rpm against the throttle under which the wheels brake first
constexpr float kSteerSpeed = 15;    // of the steering's full travel per second
constexpr float kSteerRest = 0.05f;  // the steering snaps straight under this
constexpr float kLookLimit = 60;     // degrees the driver may look aside
// One turn a minute is 360 degrees in 60 seconds, so 6 degrees a second.
constexpr float kSpinPerRpm = 6;     // degrees of a wheel's turn per rpm and second

bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Finite(engine::Quat q) { return std::isfinite(q.w) && Finite(engine::Vec3{q.x, q.y, q.z}); }

// The per-wheel settings are separate lists and may be shorter than the wheel list; a missing
// entry reads as the given default instead of past the end.
template <class T>
T At(const std::vector<T>& values, std::size_t index, T otherwise) {
    return index < values.size() ? values[index] : otherwise;
}

}  // namespace

void SimpleCarScript::Describe(engine::Type<SimpleCarScript>& type) {
    type.Base<TransportScript>()
        .Field("wheelsPhysGO", &SimpleCarScript::wheelsPhysGO)
        .Field("wheelsModels", &SimpleCarScript::wheelsModels)
        .Field("isWheelDriven", &SimpleCarScript::isWheelDriven)
        .Field("wheelMaxRotateAngle", &SimpleCarScript::wheelMaxRotateAngle)
        .Field("wheelBrakeTorque", &SimpleCarScript::wheelBrakeTorque)
        .Field("motorTorque", &SimpleCarScript::motorTorque)
        .Field("maxRPM", &SimpleCarScript::maxRPM)
        .Field("frictionTorque", &SimpleCarScript::frictionTorque)
        .Field("centerOfMass", &SimpleCarScript::centerOfMass)
        .Field("ruleGO", &SimpleCarScript::ruleGO)
        .Field("ruleMaxAngle", &SimpleCarScript::ruleMaxAngle)
        .Field("audioPitchKoeff", &SimpleCarScript::audioPitchKoeff)
        .Field("gun", &SimpleCarScript::gun)
        .Property("meanRPM", [](const SimpleCarScript& self) { return self.meanRPM; })
        .Property("ruleRotate", [](const SimpleCarScript& self) { return self.ruleRotate; })
        .Remote("_NS", &SimpleCarScript::_NS);
}

// Builds lists parallel to wheelsPhysGO. A missing wheel keeps its slot as null, so index i means
// the same wheel in all of them, and users of wheelsPhys must test the entry.
void SimpleCarScript::TransportInit() {
    if (engine::Ref<engine::RigidBody> body = object()->Get<engine::RigidBody>()) body->SetCenterOfMass(centerOfMass);
    wheelsPhys.clear();
    wheelsPhysNullPos.clear();
    for (const engine::Ref<engine::Object>& wheel : wheelsPhysGO) {
        wheelsPhys.push_back(wheel ? wheel->Get<engine::WheelCollider>() : nullptr);
        wheelsPhysNullPos.push_back(wheel ? wheel->localPosition() : engine::Vec3{});
    }
    wheelsRotateAngle.assign(wheelsPhys.size(), 0);
    // The rest angles are kept because TransportUpdate sets the object's whole rotation anew,
    // adding the steering's turn to them.
    if (ruleGO) ruleGOInitRotate = engine::EulerAngles(ruleGO->localRotation());
}

// Cases are tried in order: no throttle gives friction alone, throttle against the roll gives the
// brake, and only then does the motor pull. The pull fades with speed: with motorTorque 10 and
// maxRPM 1000, a mean of 250 rpm leaves 10 * (1 - 0.25) = 7.5. At that same speed throttle -1
// brakes, as 250 is over 10.
SimpleCarScript::WheelTorque SimpleCarScript::TorqueFor(int throttle, std::size_t wheel) const {
    float brake = At(wheelBrakeTorque, wheel, 0.f);
    if (throttle == 0) return {0, frictionTorque};
    // Rolling the other way: brake before the motor pulls.
    if ((throttle > 0 && meanRPM < -kRollingBack) || (throttle < 0 && meanRPM > kRollingBack)) return {0, brake};
    // Tested after the braking case, so that wheels without a motor still brake; otherwise they
    // roll free.
    if (At(isWheelDriven, wheel, 0) == 0) return {0, 0};
    // Past maxRPM the factor would turn negative and the motor would push backwards; the floor of
    // 0 ends the pull instead.
    float pull = motorTorque * std::max(0.f, 1 - std::abs(meanRPM) / maxRPM);
    return {throttle > 0 ? pull : -pull, 0};
}

// The result stays within -1 to 1. With a dt of 0.02 a step is 0.3: held right from 0 it goes 0.3,
// 0.6, 0.9, 1; let go at 1 it returns by 0.7, 0.4, 0.1 to 0.
float SimpleCarScript::SteerStep(float rule, int steer, float dt) {
    if (steer > 0) return std::min(rule + kSteerSpeed * dt, 1.f);
    if (steer < 0) return std::max(rule - kSteerSpeed * dt, -1.f);
    if (std::abs(rule) <= kSteerRest) return 0;
    // The bound at 0 keeps a step longer than the way left from swinging the steering to the other
    // side.
    return rule > 0 ? std::max(rule - kSteerSpeed * dt, 0.f) : std::min(rule + kSteerSpeed * dt, 0.f);
}

void SimpleCarScript::TransportDrive(int driverNum) {
    // The gunner's input goes to the gun and returns before the car's controls. Seat 0 goes on to
    // them even if the gun names it as its own.
    if (gun && driverNum == gun->gunnerSeat && driverNum != 0) {
        if (engine::Ref<PlayerScript> gunner = PawnOf(driversId[static_cast<std::size_t>(driverNum)]))
            gun->GunnerDrive(*gunner);
        return;
    }
    if (driverNum != 0) return;
    float dt = engine::Time::kPhysicsStep;
    float horizontal = VelkInput::GetAxis("Horizontal");
    bool right = horizontal > kSteerDeadZone || VelkInput::GetKey('d');
    bool left = horizontal < -kSteerDeadZone || VelkInput::GetKey('a');
    float vertical = VelkInput::GetAxis("Vertical");
    int throttle = vertical > kThrottleDeadZone ? 1 : (vertical < -kThrottleDeadZone ? -1 : 0);
    for (std::size_t i = 0; i < wheelsPhys.size(); ++i) {
        if (!wheelsPhys[i]) continue;
        // TorqueFor reads the meanRPM of the last TransportUpdate, as the base class's Update
        // drives first and updates after.
        WheelTorque torque = TorqueFor(throttle, i);
        wheelsPhys[i]->motorTorque = torque.motor;
        wheelsPhys[i]->brakeTorque = torque.brake;
    }
    // Right wins when both directions are held.
    ruleRotate = SteerStep(ruleRotate, right ? 1 : (left ? -1 : 0), dt);
    for (std::size_t i = 0; i < wheelsPhys.size(); ++i) {
        float angle = ruleRotate * At(wheelMaxRotateAngle, i, 0.f);
        if (wheelsPhys[i]) wheelsPhys[i]->steerAngle = angle;
        // The wheel's object turns along with its collider because TurnWheelModels takes the
        // model's yaw from it.
        if (wheelsPhysGO[i]) wheelsPhysGO[i]->SetLocalRotation(engine::Euler(0, angle, 0));
    }
    if (engine::Ref<PlayerScript> driver = PawnOf(driversId[0]))
        driver->rotationYmouseX = engine::Clamp(driver->rotationYmouseX, -kLookLimit, kLookLimit);
}

// numPlace is the local player's seat, or -1 when he has none here.
void SimpleCarScript::TransportUpdate(int numPlace) {
    float dt = engine::Time::delta();
    float rate = static_cast<float>(OrdaneNetwork::sendRateOnSerialize());
    bool seatTaken = !driversId.empty() && driversId[0] != 0;
    // Without a driver nobody sets the torques, so the last ones would keep pulling; the wheels
    // are held on their brakes instead.
    if (!seatTaken) {
        for (std::size_t i = 0; i < wheelsPhys.size(); ++i) {
            if (!wheelsPhys[i]) continue;
            wheelsPhys[i]->motorTorque = 0;
            wheelsPhys[i]->brakeTorque = At(wheelBrakeTorque, i, 0.f);
        }
    }
    // With a driver, every client but his follows, onlookers with -1 included. With the seat
    // empty, the client that owns the view simulates the car.
    bool follower = seatTaken ? numPlace != 0 : !SimulatedHere();
    if (follower) {
        Follow(dt, rate);
    } else {
        // The targets keep up with the real pose, so that a client that turns follower starts from
        // where the car is and not from an old message.
        newPosition = object()->position();
        newRotation = object()->rotation();
    }
    meanRPM = 0;
    for (const engine::Ref<engine::WheelCollider>& wheel : wheelsPhys) {
        if (wheel) meanRPM += wheel->rpm();
    }
    // Divides by all slots, so a null wheel counts as one standing still.
    if (!wheelsPhys.empty()) meanRPM /= static_cast<float>(wheelsPhys.size());
    TurnWheelModels(dt);
    // With ruleMaxAngle 30, half steering of 0.5 adds 15 degrees to the rest angles.
    if (ruleGO) ruleGO->SetLocalRotation(engine::Euler(ruleGOInitRotate + engine::kUp * ruleMaxAngle * ruleRotate));
    // Pitch is 1 at a standstill; with audioPitchKoeff 1.5 it reaches 2.5 at maxRPM, rolling
    // either way.
    if (engineSound) engineSound->pitch = audioPitchKoeff * std::abs(meanRPM) / maxRPM + 1;
    if (gun && !isDead()) {
        // A negative gunnerSeat becomes a huge index here and fails the size test below, so it
        // reads as no gunner.
        std::size_t seat = static_cast<std::size_t>(gun->gunnerSeat);
        bool gunnerThere = seat < driversId.size() && driversId[seat] != 0;
        // The gunner's client works the gun; while his seat is empty, the view's owner does.
        // Outside a room it is always worked here.
        bool gunHere = gunnerThere ? numPlace == gun->gunnerSeat : (kelvorView() && kelvorView()->isMine());
        gun->GunUpdate(gunHere || !Networked());
    }
}

void SimpleCarScript::Follow(float dt, float rate) {
    if (newPosition == engine::Vec3{} && newRotation == engine::Quat{1, 0, 0, 0}) return;  // nothing heard yet
    // The share of the remaining gap closed this frame: at 10 sends a second and a frame of 0.02 s
    // it is 0.2. The clamp makes a long frame land on the target instead of beyond it.
    float step = engine::Clamp01(dt * rate);
    object()->SetPosition(engine::Lerp(object()->position(), newPosition, step));
    object()->SetRotation(engine::Slerp(object()->rotation(), newRotation, dt * rate));
    for (const engine::Ref<engine::WheelCollider>& wheel : wheelsPhys) {
        if (!wheel) continue;
        // All wheels approach the same torques, since the stream carries those of the first wheel
        // only.
        wheel->motorTorque = engine::Lerp(wheel->motorTorque, newMotorTorque, dt * rate);
        wheel->brakeTorque = engine::Lerp(wheel->brakeTorque, newBrakeTorque, dt * rate);
    }
    ruleRotate = engine::Lerp(ruleRotate, newRuleRotate, dt * rate);
    // Velocities are set once per message; between messages the physics engine carries the body on
    // from them.
    if (!flagNewVelocities) return;
    flagNewVelocities = false;
    if (engine::Ref<engine::RigidBody> body = object()->Get<engine::RigidBody>()) {
        body->SetVelocity(newVelocity);
        body->SetAngularVelocity(newAngularVelocity);
    }
}

// Spin adds up over frames: 100 rpm over 0.02 s turns the model 100 * 0.02 * 6 = 12 degrees.
void SimpleCarScript::TurnWheelModels(float dt) {
    for (std::size_t i = 0; i < wheelsModels.size() && i < wheelsPhys.size(); ++i) {
        const engine::Ref<engine::Object>& model = wheelsModels[i];
        if (!model || !wheelsPhys[i]) continue;
        float& spin = wheelsRotateAngle[i];
        spin += wheelsPhys[i]->rpm() * dt * kSpinPerRpm;
        // Keeps the angle within -180 (excluded) to 180, so it cannot grow and lose precision: 190
        // becomes -170, and -180 becomes 180.
        spin = std::remainder(spin, 360.f);
        if (spin <= -180) spin += 360;
        float yaw = wheelsPhysGO[i] ? engine::EulerAngles(wheelsPhysGO[i]->localRotation()).y : 0;
        model->SetLocalRotation(engine::Euler(spin, yaw, 0));
    }
}

void SimpleCarScript::AnimateDriver(int, PlayerScript& driver) {
    if (!driver.anim) return;
    driver.anim->SetFloat("Speed", 0);
    driver.anim->SetFloat("X", 0);
    driver.anim->SetFloat("Z", 0);
}

// Called for the local player's seat and, on the view's owner, for each empty seat, so a car
// without a driver is still streamed.
void SimpleCarScript::NetSender(int numPlace) {
    if (!Networked()) return;
    if (gun && numPlace == gun->gunnerSeat) return gun->NetSend();
    if (numPlace != 0) return;
    engine::Ref<engine::RigidBody> body = object()->Get<engine::RigidBody>();
    engine::Ref<engine::WheelCollider> first = wheelsPhys.empty() ? nullptr : wheelsPhys.front();
    kelvorView()->RPC("_NS", KelvorTargets::Others,
                      {object()->position(), object()->rotation(), body ? body->velocity() : engine::Vec3{},
                       body ? body->angularVelocity() : engine::Vec3{}, first ? first->motorTorque : 0.f,
                       first ? first->brakeTorque : 0.f, ruleRotate});
}

// Checks every number before storing the first, so a refused message leaves the previous targets
// whole.
void SimpleCarScript::_NS(engine::Vec3 position, engine::Quat rotation, engine::Vec3 velocity,
                          engine::Vec3 angularVelocity, float motor, float brake, float rule, KelvorMessageInfo info) {
    if (!FromSimulator(info)) return;
    // A peer's numbers move a body of this world: one that is not a number would wreck the simulation.
    if (!Finite(position) || !Finite(rotation) || !Finite(velocity) || !Finite(angularVelocity) ||
        !std::isfinite(motor) || !std::isfinite(brake) || !std::isfinite(rule))
        return;
    newPosition = position;
    // Follow's Slerp needs a unit quaternion, which a finite one from the network need not be.
    newRotation = glm::normalize(rotation);
    newVelocity = velocity;
    newAngularVelocity = angularVelocity;
    newMotorTorque = motor;
    newBrakeTorque = brake;
    newRuleRotate = engine::Clamp(rule, -1, 1);
    flagNewVelocities = true;
}

void AntiRollScript::Describe(engine::Type<AntiRollScript>& type) {
    type.Base<engine::Component>()
        .Field("WheelL", &AntiRollScript::WheelL)
        .Field("WheelR", &AntiRollScript::WheelR)
        .Field("AntiRoll", &AntiRollScript::AntiRoll);
}

// Moves load from the extended wheel to the compressed one. With travels of 0.8 left and 0.3 right
// and AntiRoll 5000, force is 2500: the body is pushed down at the left wheel and up at the right,
// which levels it.
void AntiRollScript::PhysicsStep() {
    if (!WheelL || !WheelR) return;
    engine::Ref<engine::RigidBody> body = WheelL->attachedRigidbody();
    if (!body) return;
    // Travel is 0 at full compression and 1 at full extension or off the ground. Ground 0.5 below
    // the wheel's centre, with radius 0.4 and suspensionDistance 0.2, gives (0.5 - 0.4) / 0.2 =
    // 0.5.
    auto travel = [](const engine::WheelCollider& wheel, engine::WheelHit& hit) {
        if (!wheel.GetGroundHit(hit)) return 1.f;
        float below = glm::dot(hit.point - wheel.object()->position(), wheel.object()->rotation() * engine::kUp);
        return (-below - wheel.radius) / wheel.suspensionDistance;
    };
    engine::WheelHit left, right;
    float travelL = travel(*WheelL, left), travelR = travel(*WheelR, right);
    float force = (travelL - travelR) * AntiRoll;
    // A wheel in the air gets no force, though its travel of 1 still counts in the force at the
    // other wheel.
    if (WheelL->isGrounded())
        body->AddForceAtPosition(WheelL->object()->rotation() * engine::kUp * -force, WheelL->object()->position());
    if (WheelR->isGrounded())
        body->AddForceAtPosition(WheelR->object()->rotation() * engine::kUp * force, WheelR->object()->position());
}

}  // namespace velk
