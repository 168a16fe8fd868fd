/*
 * Flies a free camera for someone who watches a battle without a pawn. Start finds the controller
 * and camera on its own object and registers this component with the battle controller. Each
 * Update then hides the pawn's parts of the HUD, turns mouse movement into angles and moves the
 * controller along the camera's axes. Yaw turns the whole object while pitch turns only the
 * camera, so the object's own up axis does not tilt with the view.
 */
#include "game/battle/spectator.h"

#include <algorithm>

#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/hud_values.h"
#include "game/hud/ui_hud.h"
#include "game/player/input/velk_input.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {

namespace {

// Drops the size of an axis value: 0.3 and 1 both give 1, so a half-pushed stick flies at full
// speed.
float Sign(float value) { return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f; }

template <class T>
void HideIn(const engine::Ref<T>& part) {
    if (part) part->object()->SetActive(false);
}

}  // namespace

void Spectator::Describe(engine::Type<Spectator>& type) {
    type.Base<engine::Component>()
        .Field("flySpeed", &Spectator::flySpeed)
        .Field("minimumY", &Spectator::minimumY)
        .Field("maximumY", &Spectator::maximumY)
        .Field("rotationX", &Spectator::rotationX)
        .Field("rotationY", &Spectator::rotationY);
}

void Spectator::Start() {
    controller = object()->Get<engine::CharacterController>();
    cameraComp = object()->GetInChildren<engine::Camera>(engine::Search::All);
    if (cameraComp) {
        std::uint32_t mask = cameraComp->cullingMask & ~(1u << GameLayer::Editor);
        // The interface is drawn over the cameras, on no layer of its own.
        for (std::string_view layer : {"MenuRoom", "FPSWeapon"}) {
            // A layer name that the engine does not know leaves the mask as it is.
            if (std::optional<int> number = engine::LayerNamed(layer)) mask &= ~(1u << *number);
        }
        cameraComp->cullingMask = mask;
        cameraComp->depth = 1;
    }
    if (Velk::BCS) Velk::BCS->SetViewer(this);
}

engine::Vec3 Spectator::FlyDirection(float vertical, float horizontal, bool up, bool down, engine::Vec3 forward,
                                     engine::Vec3 right, engine::Vec3 upward) {
    // The sum is not scaled back to length 1: forward and right together give about 1.41.
    engine::Vec3 direction = forward * Sign(vertical) + right * Sign(horizontal);
    if (up) direction += upward;
    if (down) direction -= upward;
    return direction;
}

void Spectator::Update() {
    if (UIHUD* hud = Velk::BCS && Velk::BCS->hud ? Velk::BCS->hud.get() : nullptr) {
        hud->object()->SetActive(!Lox2UI::menuShown() && !(Velk::OH && Velk::OH->emptyScreen));
        HideIn(hud->crosshair);
        HideIn(hud->hp);
        HideIn(hud->armor);
        HideIn(hud->ammo);
        if (hud->hudOff) hud->hudOff->SetActive(false);
        hud->DrawAsSpectator(true, false);
    }
    float sensitivity = Velk::GPS ? Velk::GPS->mouseSens : 10;
    // Yaw is read back from the object each frame, so a turn made elsewhere is kept; pitch
    // accumulates in its field, where the clamp holds it.
    rotationX = engine::EulerAngles(object()->localRotation()).y + sensitivity * VelkInput::GetAxis("Mouse X");
    rotationY = std::clamp(rotationY + sensitivity * VelkInput::GetAxis("Mouse Y"), minimumY, maximumY);
    if (cameraComp && controller) {
        const engine::Object& eye = *cameraComp->object();
        engine::Vec3 direction =
            FlyDirection(VelkInput::GetAxis("Vertical"), VelkInput::GetAxis("Horizontal"), VelkInput::GetButton("Jump"),
                         VelkInput::GetButton("Down"), eye.forward(), eye.right(), object()->up());
        // The time step makes flySpeed a rate per second: at 10, a frame of 0.02 s moves 0.2
        // units.
        controller->Move(direction * flySpeed * engine::Time::delta());
    }
    if (cameraComp) cameraComp->object()->SetLocalRotation(engine::Euler({-rotationY, 0, 0}));
    object()->SetLocalRotation(engine::Euler({0, rotationX, 0}));
}

}  // namespace velk
