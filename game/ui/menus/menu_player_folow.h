#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// On the menu room's body: its head turns towards the pointer, easing there, over the pose its clip plays.
namespace velk {

class MenuPlayerFolow : public engine::Component {
public:
    static void Describe(engine::Type<MenuPlayerFolow>& type);

    static constexpr float kFollowSpeed = 2;    // units a second that the looked-at point moves
    static constexpr float kWeight = 0.9f;      // the head's share of the turn towards it
    static constexpr float kMostTurn = 60;      // degrees the head turns from the body's facing at most
    static constexpr float kBehindPointer = 5;  // units behind the pointer's point, towards the camera's side

    engine::Ref<engine::Object> head;  // the "head" bone, found when it starts
    engine::Vec3 worldPos{0}, worldPos0{0};
    float nextLook = 0;

    /// Where the pointer points in the room: one unit ahead of the room camera, then back along its view.
    void Look();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

}  // namespace velk
