// Boarding, riding and leaving a vehicle: the pawn side of the vehicle's seats.
#include "engine/physics/collider.h"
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

}  // namespace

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
    isDriveTransport = false;
    transportToDrivePlace = 0;
    transportToDriveScript = nullptr;
    if (controller) controller->SetEnabled(true);
    object()->SetPosition(object()->position() + exitVector);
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
