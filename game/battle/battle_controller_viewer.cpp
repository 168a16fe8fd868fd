// Who the screen looks through: the local pawn, a pawn followed after death, the spectator, or else the battle
// camera.
#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/spectator.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {

// `_viewer` is held as a component, so the interface is recovered by a cast, which gives null when
// there is no viewer.
IBattleViewer* BattleControllerScript::viewer() const { return dynamic_cast<IBattleViewer*>(_viewer.get()); }

// The old viewer is read before `_viewer` is overwritten, and its camera goes off before the next
// one's goes on, so a camera that both share ends up on. Setting the current viewer again does
// nothing.
void BattleControllerScript::SetViewer(IBattleViewer* next) {
    if (viewer() == next) return;
    IBattleViewer* previous = viewer();
    _viewer = dynamic_cast<engine::Component*>(next);
    if (previous) {
        previous->SetView(true);
        if (engine::Ref<engine::Camera> camera = previous->GetCamera()) camera->object()->SetActive(false);
    }
    if (next) {
        if (engine::Ref<engine::Camera> camera = next->GetCamera()) camera->object()->SetActive(true);
    }
    if (battleCamera) battleCamera->SetActive(next == nullptr);
}

engine::Ref<engine::Camera> BattleControllerScript::battleCam() const {
    return battleCamera ? battleCamera->GetInChildren<engine::Camera>(engine::Search::All)
                        : engine::Ref<engine::Camera>();
}

engine::Ref<engine::Camera> BattleControllerScript::GetCamera() const {
    if (IBattleViewer* current = viewer()) {
        if (engine::Ref<engine::Camera> camera = current->GetCamera()) return camera;
    }
    return battleCam();
}

// Meant to be called once per frame until it returns true. With a speed of 5 and a frame of 0.02 s
// the step is 0.1: from 3 units away the camera moves 0.1 and the result is false, from 0.05 away
// it lands on the point and the result is true.
bool BattleControllerScript::MoveCameraTowardsTarget(engine::Vec3 point) {
    if (IBattleViewer* current = viewer()) {
        engine::Ref<engine::Camera> from = current->GetCamera();
        // The field of view is copied while the viewer is still set, so the picture does not
        // change its zoom when the battle camera takes over.
        if (engine::Ref<engine::Camera> to = battleCam(); from && to) to->fieldOfView = from->fieldOfView;
        SetViewer(nullptr);
    }
    // Without a battle camera there is nothing to move, and reporting arrival keeps a waiting
    // caller from being stuck.
    if (!battleCamera) return true;
    PlayerConfig* config = PlayerConfig::playerConfig();
    float step = (config ? config->battleCamSpeed : 5) * engine::Time::delta();
    engine::Vec3 distance = point - battleCamera->position();
    float length = glm::length(distance);
    // The check on `length` avoids a division by zero at the point itself, and the `min` keeps the
    // camera from overshooting.
    if (length > 0) battleCamera->SetPosition(battleCamera->position() + distance * (std::min(length, step) / length));
    return length < step;
}

void BattleControllerScript::SetCameraToNoViewerTransform() {
    if (!gameTypeController || !battleCamera) return;
    if (std::optional<RespawnPlace> place = gameTypeController->GetNoViewerCameraTransform()) {
        battleCamera->SetPosition(place->position);
        battleCamera->SetRotation(engine::Euler(0, place->yaw, 0));
    }
}

// Without a position, the place and the rotation both come from the local pawn or the battle
// camera, replacing the `rotation` argument; with neither of them the spectator starts at the
// origin.
engine::Ref<Spectator> BattleControllerScript::CreateSpectator(std::optional<engine::Vec3> position,
                                                               engine::Quat rotation) {
    if (_spectator) return _spectator;
    if (!position) {
        const engine::Object* from = ps ? ps->object() : battleCamera.get();
        if (from) {
            position = from->position();
            rotation = from->rotation();
        }
    }
    engine::Ref<engine::Object> original = engine::LoadTemplate(spectatorTemplate);
    if (!original) return {};
    engine::Ref<engine::Object> made = engine::Instantiate(original, position.value_or(engine::Vec3{0}), rotation);
    _spectator = made->Get<Spectator>();
    if (!_spectator) engine::LogError("The spectator template {} has no Spectator", spectatorTemplate);
    return _spectator;
}

// The result can still be empty, for instance when the template does not load.
engine::Ref<Spectator> BattleControllerScript::spectator() {
    if (!_spectator) CreateSpectator();
    return _spectator;
}

}  // namespace velk
