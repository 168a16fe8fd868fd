/*
 * Moves the object once a frame from the keys held, then picks the clip that fits. The fall speed
 * carries over between frames and counts downward, so a jump is a negative one.
 */
#include "apps/launcher/demo/demo_walker.h"

#include "engine/animation/clip_player.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"

namespace velk {
namespace {

// While on the ground it still presses down a little, so that the controller keeps finding the ground below.
constexpr float kGroundPress = 1;  // units a second

float Axis(std::string_view positive, std::string_view negative) {
    return (engine::Input::Key(positive) ? 1.f : 0.f) - (engine::Input::Key(negative) ? 1.f : 0.f);
}

}  // namespace

void DemoWalker::Describe(engine::Type<DemoWalker>& type) {
    type.Field("speed", &DemoWalker::speed)
        .Field("jumpSpeed", &DemoWalker::jumpSpeed)
        .Field("gravity", &DemoWalker::gravity);
}

void DemoWalker::Update() {
    engine::Ref<engine::CharacterController> controller = object()->Get<engine::CharacterController>();
    if (!controller) return;
    float delta = engine::Time::delta();
    engine::Vec3 along = object()->forward() * Axis("w", "s") + object()->right() * Axis("d", "a");
    // Two keys at once would give a length of about 1.41 and a faster walk on the diagonal.
    if (glm::length(along) > 1) along = glm::normalize(along);

    bool grounded = controller->isGrounded();
    // Landing cuts the gathered speed to at most 1, so stepping off an edge later starts a slow
    // fall.
    fallSpeed = grounded ? std::min(fallSpeed, kGroundPress) : fallSpeed + gravity * delta;
    if (grounded && engine::Input::KeyDown("space")) fallSpeed = -jumpSpeed;
    engine::CollisionFlags flags = controller->Move(along * speed * delta + engine::kDown * fallSpeed * delta);
    // Without this the walker would hang under a ceiling until gravity had used up the jump.
    if (engine::Has(flags, engine::CollisionFlags::Above) && fallSpeed < 0) fallSpeed = 0;
    Animate(glm::length(along) > 0, controller->isGrounded());
}

void DemoWalker::Animate(bool walking, bool grounded) {
    engine::Ref<engine::ClipPlayer> player = object()->Get<engine::ClipPlayer>();
    if (!player) return;
    std::string_view clip = !grounded ? "jump" : walking ? "walk" : "idle";
    if (!player->IsPlaying(clip)) player->CrossFade(clip, 0.15f);
}

}  // namespace velk
