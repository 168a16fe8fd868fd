// Boarding, riding and leaving a vehicle: the pawn side of the vehicle's seats.
#include <optional>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/battle/game_layers.h"
#include "game/core/text/localize.h"
#include "game/hud/ui_hud.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/vehicles/transport_script.h"

namespace velk {

namespace {

constexpr float kBoardingReach = 2;  // units from the eye to the vehicle
constexpr int kUseVehicleKey = 'f';
constexpr const char* kDriveText = "to_drive_press";
constexpr const char* kGetOutText = "press_to_end_drive";
constexpr float kClearance = 0.1f;  // units between a pawn getting out and a wall
constexpr float kLongestDrop = 4;   // units below the seat that a pawn getting out looks for the ground

/// Whether the collider is something that the pawn's body stops at, other than the pawn itself and, where the way
/// out starts inside it, its vehicle.
bool Blocks(const engine::Collider& collider, engine::Object& pawn, const engine::Object* passed) {
    const engine::Object* root = collider.object()->root().get();
    if (collider.isTrigger() || root == pawn.root().get() || root == passed) return false;
    return engine::Physics::LayersCollide(pawn.layer(), collider.object()->layer());
}

/// Whether the pawn's body fits at `place` and all the way down to where it lands, clear of its vehicle too. Only a
/// place over the roof may land on the vehicle.
bool Fits(const engine::CharacterController& body, const engine::Object* vehicle, engine::Vec3 place, bool onTheRoof) {
    engine::Object& pawn = *body.object();
    float feet = place.y;
    engine::Ray down{place + body.center(), -engine::kUp};
    std::optional<engine::RaycastHit> ground;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
             down, body.center().y + kLongestDrop, engine::kAllLayers, engine::QueryTriggers::Ignore)) {
        if (hit.collider && Blocks(*hit.collider, pawn, nullptr) && (!ground || hit.distance < ground->distance))
            ground = hit;
    }
    if (ground) {
        if (!onTheRoof && ground->collider->object()->root().get() == vehicle) return false;
        feet = std::min(feet, ground->point.y);
    }
    engine::Vec3 high = place + engine::kUp * (body.height() - body.radius());
    engine::Vec3 low{place.x, std::min(high.y, feet + body.stepOffset() + body.radius()), place.z};
    for (const engine::Ref<engine::Collider>& collider :
         engine::Physics::OverlapCapsule(low, high, body.radius(), engine::kAllLayers, engine::QueryTriggers::Ignore)) {
        if (collider && Blocks(*collider, pawn, nullptr)) return false;
    }
    return true;
}

/// The farthest place on the way from the seat to `place` where the pawn's body fits, short of the first thing in
/// the way, however thick; none when the body fits nowhere on it.
std::optional<engine::Vec3> OnTheWayOut(const engine::CharacterController& body, const engine::Object* vehicle,
                                        engine::Vec3 seat, engine::Vec3 place) {
    engine::Vec3 way = place - seat;
    float length = glm::length(way);
    if (length <= 0) return std::nullopt;
    engine::Ray ray{seat + body.center(), way / length};
    float reach = length;
    float margin = body.radius() + kClearance;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(ray, length + margin, engine::kAllLayers, engine::QueryTriggers::Ignore)) {
        if (hit.collider && Blocks(*hit.collider, *body.object(), vehicle))
            reach = std::min(reach, hit.distance - margin);
    }
    if (reach <= 0) return std::nullopt;
    engine::Vec3 out = seat + ray.direction * reach;
    if (!Fits(body, vehicle, out, false)) return std::nullopt;
    return out;
}

/// The top of the vehicle's shapes, or the seat's height when it has none.
float VehicleTop(engine::Object& vehicle, float seatHeight) {
    engine::Bounds bounds;
    for (const engine::Ref<engine::Collider>& collider : vehicle.GetAllInChildren<engine::Collider>()) {
        if (collider && !collider->isTrigger()) {
            engine::Bounds own = collider->bounds();
            bounds.Include(own.min);
            bounds.Include(own.max);
        }
    }
    return bounds.empty() ? seatHeight : std::max(seatHeight, bounds.max.y);
}

}  // namespace

engine::Vec3 PlayerScript::ExitPlace(const TransportScript* vehicle, engine::Vec3 exitVector) const {
    engine::Vec3 seat = object()->position();
    if (!vehicle || !controller || exitVector == engine::Vec3{0}) return seat + exitVector;
    engine::Object& car = *vehicle->object();
    const engine::Object* root = car.root().get();
    // The seat's own side first, then the other side of the vehicle, then its roof.
    engine::Quat turn = car.rotation();
    engine::Vec3 across = glm::inverse(turn) * exitVector;
    engine::Vec3 mirrored = turn * engine::Vec3{-across.x, across.y, across.z};
    for (engine::Vec3 way : {exitVector, mirrored}) {
        if (std::optional<engine::Vec3> out = OnTheWayOut(*controller, root, seat, seat + way)) return *out;
    }
    engine::Vec3 roof{seat.x, VehicleTop(car, seat.y) + controller->skinWidth(), seat.z};
    if (Fits(*controller, root, roof, true)) return roof;
    return seat + exitVector;
}

void PlayerScript::DriveTransport(engine::Ref<TransportScript> vehicle, int placeToDrive) {
    if (!vehicle) return;
    transportToDriveScript = vehicle;
    transportToDrivePlace = placeToDrive;
    isDriveTransport = true;
    moveDir = engine::Vec3{0};
    rotationYmouseX = 0;  // seated, the look's yaw turns the camera holder from the seat's heading
    if (controller) controller->SetEnabled(false);
    // The own player sees the vehicle, and himself in it, from the seat's camera point.
    if (type == 0 && !vehicle->SeatIsHidden(placeToDrive) &&
        vehicle->driverCameraTransform.size() > static_cast<std::size_t>(placeToDrive)) {
        SetView(true);
    }
    FollowSeat();
}

void PlayerScript::ExitTransport(engine::Vec3 exitVector) {
    if (!isDriveTransport) return;
    engine::Ref<TransportScript> vehicle = transportToDriveScript;
    int seat = transportToDrivePlace;
    if (vehicle && vehicle->SeatIsHidden(seat) && type == 1) SetView(true);
    engine::Vec3 place = ExitPlace(vehicle.get(), exitVector);
    isDriveTransport = false;
    transportToDrivePlace = 0;
    transportToDriveScript = nullptr;
    if (controller) controller->SetEnabled(true);
    object()->SetPosition(place);
    // Upright again, facing the way the seat faced.
    float yaw = engine::EulerAngles(object()->rotation()).y;
    object()->SetRotation(engine::Euler(0, yaw, 0));
    rotationYmouseX = yaw;
    moveDir = engine::Vec3{0};
    if (type == 0 && _view3face && !dead) SetView(false);
}

void PlayerScript::LeaveVehicle() {
    if (isDriveTransport && transportToDriveScript) transportToDriveScript->ExitDrive(onlineId);
}

void PlayerScript::SeatedLateUpdate() {
    FollowSeat();
    if (!isDriveTransport || !transportToDriveScript) return;
    transportToDriveScript->LateAnimateDriver(transportToDrivePlace, *this);
    if (type == 0) transportToDriveScript->TransportLateUpdate(transportToDrivePlace);
}

void PlayerScript::FollowSeat() {
    if (!isDriveTransport) return;
    if (!transportToDriveScript) return ExitTransport(engine::Vec3{0});
    engine::Ref<engine::Object> seat = transportToDriveScript->GetDriveTransform(transportToDrivePlace);
    if (!seat) return;
    object()->SetPosition(seat->position());
    object()->SetRotation(seat->rotation());
}

bool PlayerScript::VehiclePrompt(const std::optional<engine::RaycastHit>& hit) {
    bool prompt = false;
    if (isDriveTransport) {
        prompt = true;
        if (VelkInput::KeyPressed(kUseVehicleKey) && transportToDriveScript)
            transportToDriveScript->ExitDrive(onlineId);
    } else if (!_aimMode && hit && hit->collider && hit->distance < kBoardingReach) {
        engine::Ref<engine::Object> root = hit->collider->object()->root();
        prompt = root->layer() == GameLayer::Transport;
        if (prompt && VelkInput::KeyPressed(kUseVehicleKey)) root->Send("TryToDrive", onlineId);
    }
    if (UIHUD* hud = ownHud(); hud && hud->driveActivity) {
        if (hud->driveActivity->object()->activeSelf() != prompt) hud->driveActivity->object()->SetActive(prompt);
        if (prompt && hud->driveText) hud->driveText->SetText(Localize::T(isDriveTransport ? kGetOutText : kDriveText));
    }
    return prompt;
}

}  // namespace velk
