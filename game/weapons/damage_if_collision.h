#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/component.h"

/// A damage zone: a trigger volume that hurts a player standing in it every `damageDeltaTime` seconds. One timer
/// serves the whole zone, so of several players inside only the first one handled after each interval is hit.
namespace velk {

class DamageIfCollision : public engine::Component {
public:
    static void Describe(engine::Type<DamageIfCollision>& type);

    void OnTriggerStay(engine::Ref<engine::Collider> other);

    float damagePerSec = 50;
    float damageDeltaTime = 0.25f;  // seconds between two hits

private:
    float lastDamageTime = 0;  // game time
};

}  // namespace velk
