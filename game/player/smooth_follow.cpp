/*
 * Moves a camera towards its wanted local pose each frame, with a kick added on top. The setters
 * store the pose and apply it at once, a routine feeds the kick into offsetPos over several
 * frames, and Update limits it, lets it decay and casts a ray from the holder to stop short of
 * walls.
 */
#include "game/player/smooth_follow.h"

#include "engine/physics/physics.h"

namespace velk {

namespace {

constexpr std::uint32_t kWallLayers = 511;  // layers 0 to 8
// A lerp towards zero only approaches it; snapping the rest lets Update reach its exact test for a
// zero offset.
constexpr float kOffsetRest = 0.01f;

}  // namespace

void SmoothFollow::Describe(engine::Type<SmoothFollow>& type) {
    type.Base<engine::Component>()
        .Field("OffsetTime", &SmoothFollow::OffsetTime)
        .Field("maxOfsset", &SmoothFollow::maxOfsset)
        .Field("lerpSpeed", &SmoothFollow::_lerpSpeed)
        .Field("additionalWallOffset", &SmoothFollow::_additionalWallOffset)
        .Message("SetPosition", &SmoothFollow::SetPosition);
}

void SmoothFollow::SetPosition(engine::Vec3 camPos) {
    mustCamPos = camPos;
    object()->SetLocalPosition(camPos);
}

void SmoothFollow::SetRotation(engine::Quat camRot) {
    mustCamRot = camRot;
    object()->SetLocalRotation(camRot);
}

void SmoothFollow::SetOffset(engine::Vec3 camPos, float duration) { StartRoutine(_SetOffset(camPos, duration)); }

// The routines have to stop as well, or a kick still running would add to the offset again on the
// next frame.
void SmoothFollow::ZeroOffset() {
    offsetPos = engine::Vec3{0};
    StopAllRoutines();
}

// `camPos` is a speed, not a distance: 1 unit per second over 0.1 seconds adds about 0.1 in all,
// before the decay and the limit in Update.
engine::Routine SmoothFollow::_SetOffset(engine::Vec3 camPos, float duration) {
    co_await engine::NextFrame();
    for (float elapsed = 0; elapsed < duration; elapsed += engine::Time::delta()) {
        offsetPos += camPos * engine::Time::delta();
        co_await engine::NextFrame();
    }
}

void SmoothFollow::Update() {
    offsetPos = engine::ClampLength(offsetPos, maxOfsset);
    engine::Vec3 wanted = offsetPos + mustCamPos;
    offsetPos = engine::Lerp(offsetPos, engine::Vec3{0}, engine::Clamp01(engine::Time::delta() * OffsetTime));
    if (glm::length(offsetPos) < kOffsetRest) offsetPos = engine::Vec3{0};
    if (wanted == engine::Vec3{0}) {
        object()->SetLocalPosition(engine::Vec3{0});
        object()->SetLocalRotation(engine::Quat{1, 0, 0, 0});
        return;
    }
    float fraction = engine::Clamp01(engine::Time::delta() * _lerpSpeed);
    engine::Ref<engine::Object> parent = object()->parent();
    engine::Vec3 origin = parent ? parent->position() : engine::Vec3{0};
    engine::Vec3 direction = parent ? parent->rotation() * wanted : wanted;
    std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast({origin, direction}, glm::length(wanted), kWallLayers, engine::QueryTriggers::Ignore);
    if (hit) {
        // The hit is in world space, so this branch sets the world position, while the free one
        // below works in the holder's space.
        engine::Vec3 target = hit->point - engine::Normalized(direction) * 0.1f -
                              (parent ? parent->rotation() * _additionalWallOffset : _additionalWallOffset);
        object()->SetPosition(engine::Lerp(object()->position(), target, fraction));
    } else {
        object()->SetLocalPosition(engine::Lerp(object()->localPosition(), wanted, fraction));
    }
    object()->SetLocalRotation(mustCamRot);
}

}  // namespace velk
