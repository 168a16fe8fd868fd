#pragma once

#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "game/battle/battle_viewer.h"

/// The free-flying camera of the user who watches a battle instead of playing: it becomes the battle's viewer when it
/// starts, looks with the mouse and flies with the walking axes, up with Jump and down with Down.
namespace velk {

class Spectator : public engine::Component, public IBattleViewer {
public:
    static void Describe(engine::Type<Spectator>& type);

    void Start() override;
    void Update() override;

    void SetView(bool /*thirdPerson*/) override {}
    engine::Ref<engine::Camera> GetCamera() override { return cameraComp; }

    /// The direction of flight for the signs of the axes and the two buttons; not normalised, so a diagonal is faster.
    static engine::Vec3 FlyDirection(float vertical, float horizontal, bool up, bool down, engine::Vec3 forward,
                                     engine::Vec3 right, engine::Vec3 upward);

    engine::Ref<engine::Camera> cameraComp;
    engine::Ref<engine::CharacterController> controller;
    float rotationY = 0;  // pitch, degrees
    float rotationX = 0;  // yaw, degrees
    float flySpeed = 5;   // units per second
    float minimumY = -90;
    float maximumY = 90;
};

}  // namespace velk
