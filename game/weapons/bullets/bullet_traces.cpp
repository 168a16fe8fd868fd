/*
 * Animates the line of a shot and gives bullet marks their turn and lifetime. A trace is started
 * by the SetBulletTrace message, which takes the object's current position as the near end and
 * restarts the clock; Update then works out the line from the time passed since. The traces differ
 * in what changes: a dash flies to the end, a fixed line fades, or a line shortens as it fades.
 */
#include "game/weapons/bullets/bullet_traces.h"

#include "engine/base/random.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/scene/time.h"
#include "game/net/object_pools.h"

namespace velk {

void BulletTraceScript::Describe(engine::Type<BulletTraceScript>& type) {
    type.Base<engine::Component>()
        .Field("traceLength", &BulletTraceScript::traceLength)
        .Field("speed", &BulletTraceScript::speed)
        .Message("SetBulletTrace", &BulletTraceScript::SetBulletTrace)
        .Message("Hide", &BulletTraceScript::Hide);
}

void BulletTraceScript::Wake() {
    startTime = engine::Time::now();
    lr = object()->Get<engine::LineRenderer>();
}

void BulletTraceScript::SetBulletTrace(engine::Vec3 end) {
    if (!lr) return;
    engine::Vec3 start = object()->position();
    lr->SetEnabled(true);
    lr->SetPositionCount(2);
    lr->SetPosition(0, start);
    lr->SetPosition(1, start);
    // velPos holds the full way until its length is taken, and only the direction after that, so
    // the order of these steps matters.
    velPos = end - start;
    dist = glm::length(velPos);
    lifeTime = speed > 0 ? dist / speed : 0;
    velPos = engine::Normalized(velPos);
    startTime = engine::Time::now();
    // A parented trace stays with its parent and is only switched off, so the next message can
    // show it again; a free one is given up once the dash has arrived.
    if (object()->parent()) {
        CallLater(lifeTime, [this] { Hide(); }, "hide");
    } else {
        CachedObject::Destroy(object(), lifeTime);
    }
}

void BulletTraceScript::Hide() {
    if (lr) lr->SetEnabled(false);
}

void BulletTraceScript::Update() {
    if (!lr || lr->positionCount() < 2 || lifeTime <= 0) return;
    engine::Vec3 origin = object()->position();
    // With dist 50 and speed 100, lifeTime is 0.5; after 0.25 seconds s is 25, and a traceLength
    // of 5 draws the dash from 25 to 30.
    float s = dist * (engine::Time::now() - startTime) / lifeTime;
    // The dash never runs past the far end.
    lr->SetPosition(0, origin + velPos * std::min(s, dist));
    lr->SetPosition(1, origin + velPos * std::min(s + traceLength, dist));
}

void SniperBulletTraceScript::Describe(engine::Type<SniperBulletTraceScript>& type) {
    type.Base<engine::Component>()
        .Field("lifeTime", &SniperBulletTraceScript::lifeTime)
        .Message("SetBulletTrace", &SniperBulletTraceScript::SetBulletTrace);
}

void SniperBulletTraceScript::Start() {
    startTime = engine::Time::now();
    lr = object()->Get<engine::LineRenderer>();
}

void SniperBulletTraceScript::SetBulletTrace(engine::Vec3 end) {
    // Covers a message that comes before Start has fetched the renderer.
    if (!lr) lr = object()->Get<engine::LineRenderer>();
    if (!lr) return;
    startTime = engine::Time::now();
    lr->SetEnabled(true);
    lr->SetPositionCount(2);
    lr->SetPosition(0, object()->position());
    lr->SetPosition(1, end);
}

void SniperBulletTraceScript::Update() {
    if (!lr || lifeTime <= 0) return;
    // With a lifeTime of 2, alpha is 0.75 after half a second. The clamp holds it at 0 once the
    // time is up.
    float alpha = std::clamp(1 - (engine::Time::now() - startTime) / lifeTime, 0.f, 1.f);
    lr->startColor.a = alpha;
    lr->endColor.a = alpha;
}

void QuendalBulletTrace::Describe(engine::Type<QuendalBulletTrace>& type) {
    type.Base<engine::Component>()
        .Field("speed", &QuendalBulletTrace::speed)
        .Message("SetBulletTrace", &QuendalBulletTrace::SetBulletTrace);
}

void QuendalBulletTrace::Start() {
    startTime = engine::Time::now();
    if (!lr) lr = object()->Get<engine::LineRenderer>();
}

void QuendalBulletTrace::SetBulletTrace(engine::Vec3 end) {
    if (!lr) lr = object()->Get<engine::LineRenderer>();
    if (!lr) return;
    engine::Vec3 start = object()->position();
    lr->SetEnabled(true);
    lr->SetPositionCount(2);
    lr->SetPosition(0, start);
    lr->SetPosition(1, end);
    velPos = end - start;
    dist = glm::length(velPos);
    velPos = engine::Normalized(velPos);
    lifeTime = speed > 0 ? dist / speed : 0;
    startTime = engine::Time::now();
}

void QuendalBulletTrace::Update() {
    if (!lr || lr->positionCount() < 2 || lifeTime <= 0) return;
    float t = std::clamp((engine::Time::now() - startTime) / lifeTime, 0.f, 1.f);
    // The far end stays put while the near end runs towards it: with dist 100 and t at 0.25 it is
    // 25 units along, and alpha is 0.75.
    lr->SetPosition(0, object()->position() + velPos * (dist * t));
    lr->startColor.a = lr->endColor.a = 1 - t;
}

void BulletHoleDecal::Describe(engine::Type<BulletHoleDecal>& type) {
    type.Base<engine::Component>()
        .Field("lifetime", &BulletHoleDecal::lifetime)
        .Field("randomRotation", &BulletHoleDecal::randomRotation)
        .Field("knifeRotation", &BulletHoleDecal::knifeRotation)
        .Field("sprite", &BulletHoleDecal::sprite);
}

// Runs whenever the decal is enabled, so a reused one gets a new turn and a new lifetime.
// randomRotation takes precedence over knifeRotation.
void BulletHoleDecal::Enable() {
    engine::Ref<engine::Object> turned = sprite ? sprite : engine::Ref<engine::Object>(object());
    if (randomRotation) {
        turned->SetLocalRotation(engine::Euler(0, 0, engine::Rng().Range(0.f, 360.f)));
    } else if (knifeRotation) {
        // The angle falls between 130 and 165 degrees, so knife marks vary but keep a common
        // slant.
        turned->SetLocalRotation(engine::Euler(0, 0, 180 + engine::Rng().Range(-50.f, -15.f)));
    }
    CachedObject::Destroy(object(), lifetime);
}

}  // namespace velk
