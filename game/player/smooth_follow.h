#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// Keeps a camera at its wanted pose under its holder, adds a decaying kick offset (a hit's shake), and pulls the
/// camera in front of a wall that stands between it and the holder, so a third-person view never looks through walls.
namespace velk {

class SmoothFollow : public engine::Component {
public:
    static void Describe(engine::Type<SmoothFollow>& type);

    void SetPosition(engine::Vec3 camPos);
    void SetRotation(engine::Quat camRot);
    /// The kick builds up over `duration` seconds.
    void SetOffset(engine::Vec3 camPos, float duration);
    void ZeroOffset();
    void Update() override;

    engine::Vec3 mustCamPos;
    engine::Quat mustCamRot{1, 0, 0, 0};
    float OffsetTime = 7;  // decay rate of the kick, per second
    engine::Vec3 offsetPos;
    float maxOfsset = 0.2f;
    float _lerpSpeed = 2.5f;  // per second
    engine::Vec3 _additionalWallOffset{0, 0, -0.5f};

private:
    engine::Routine _SetOffset(engine::Vec3 camPos, float duration);
};

}  // namespace velk
