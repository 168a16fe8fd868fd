#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class LineRenderer;
}

/// The visible lines of shots. Each is told the far end of its shot with "SetBulletTrace".
namespace velk {

/// A short dash that runs from the muzzle to the hit at `speed`.
class BulletTraceScript : public engine::Component {
public:
    static void Describe(engine::Type<BulletTraceScript>& type);

    void Wake() override;
    void Update() override;
    void SetBulletTrace(engine::Vec3 end);
    void Hide();

    float lifeTime = 0.5f;  // seconds; set from the shot's length
    float traceLength = 3;  // units
    float speed = 200;      // units per second

private:
    engine::Ref<engine::LineRenderer> lr;
    float startTime = 0;
    engine::Vec3 velPos;  // unit direction
    float dist = 0;
};

/// The whole line at once, fading out over `lifeTime`.
class SniperBulletTraceScript : public engine::Component {
public:
    static void Describe(engine::Type<SniperBulletTraceScript>& type);

    void Start() override;
    void Update() override;
    void SetBulletTrace(engine::Vec3 end);

    float lifeTime = 2;  // seconds

private:
    engine::Ref<engine::LineRenderer> lr;
    float startTime = 0;
};

/// The whole line at once, whose tail then runs to the hit while it fades.
class QuendalBulletTrace : public engine::Component {
public:
    static void Describe(engine::Type<QuendalBulletTrace>& type);

    void Start() override;
    void Update() override;
    void SetBulletTrace(engine::Vec3 end);

    float lifeTime = 2;  // seconds; set from the shot's length
    float speed = 200;   // units per second

private:
    engine::Ref<engine::LineRenderer> lr;
    float startTime = 0;
    engine::Vec3 velPos;
    float dist = 0;
};

/// A bullet hole or cut: turned at random and handed back to the pool after `lifetime`.
class BulletHoleDecal : public engine::Component {
public:
    static void Describe(engine::Type<BulletHoleDecal>& type);

    void Enable() override;

    float lifetime = 10;  // seconds
    bool randomRotation = true;
    bool knifeRotation = false;
    engine::Ref<engine::Object> sprite;  // the part that turns
};

}  // namespace velk
