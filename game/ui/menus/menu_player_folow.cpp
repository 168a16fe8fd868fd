/*
 * Turns the head bone towards the mouse in three stages. Look works out the target worldPos,
 * Update moves worldPos0 towards it at a limited speed, and LateUpdate rotates the head towards
 * worldPos0. A zero worldPos0 means that no point is set yet.
 */
#include "game/ui/menus/menu_player_folow.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

constexpr float kLookInterval = 0.3f;  // seconds
constexpr float kPointerDepth = 1;     // units ahead of the camera

}  // namespace

void MenuPlayerFolow::Describe(engine::Type<MenuPlayerFolow>& type) {
    type.Field("head", &MenuPlayerFolow::head)
        .Field("worldPos", &MenuPlayerFolow::worldPos)
        .Field("worldPos0", &MenuPlayerFolow::worldPos0);
}

void MenuPlayerFolow::Look() {
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    engine::Ref<engine::Camera> camera = root ? root->roomCamera() : nullptr;
    if (!camera) return;
    engine::Vec2 pointer = engine::Input::mousePosition();
    engine::Vec3 ahead = camera->ScreenToWorldPoint({pointer.x, pointer.y, kPointerDepth});
    worldPos = ahead - camera->object()->forward() * kBehindPointer;
    // The first look copies the target, so the eased point does not travel in from the origin.
    if (worldPos0 == engine::Vec3{0}) worldPos0 = worldPos;
    nextLook = engine::Time::now() + kLookInterval;
}

void MenuPlayerFolow::Start() {
    if (!head) head = object()->FindDescendant("head");
    Look();
}

void MenuPlayerFolow::Update() {
    Look();
    worldPos0 = engine::MoveTowards(worldPos0, worldPos, kFollowSpeed * engine::Time::delta());
}

// After the clip has posed the bones: the head turns from its pose towards the point, within its reach.
void MenuPlayerFolow::LateUpdate() {
    if (!head || worldPos0 == engine::Vec3{0}) return;
    engine::Vec3 facing = object()->forward();
    engine::Vec3 towards = worldPos0 - head->position();
    // A direction this short cannot define a rotation.
    if (engine::LengthSquared(towards) < 1e-8f) return;
    engine::Quat turn = engine::FromToRotation(facing, towards);
    float angle = engine::Angle(facing, towards);
    // At 90 degrees the share is 60 / 90 = 0.67, and with the weight of 0.9 the head turns 54
    // degrees; at 40 degrees it turns 36.
    float share = angle > kMostTurn ? kMostTurn / angle : 1;
    turn = engine::Slerp(engine::Quat{}, turn, share * kWeight);
    head->SetRotation(turn * head->rotation());
}

}  // namespace velk
