#pragma once

#include <memory>

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// Bullets that do their work on their first frame: the explosive round that hurts everything near its hit, and the
/// freezing round that slows what it hits. Every client that shows the shot draws it; only the client that controls
/// the shooter sends the damage, so that a hit counts once.
namespace velk {

struct DamageMessage;

/// The payload of "Freeze": the shooter's team and how long the target stays frozen.
struct FreezeStruct {
    static void Describe(engine::Type<FreezeStruct>& type);
    int team = -1;
    float freezeTime = 0;  // seconds
};

class BulletExplosiveScript : public engine::Component {
public:
    static void Describe(engine::Type<BulletExplosiveScript>& type);

    void SetDamageParam(std::shared_ptr<DamageMessage> message);
    void Start() override;

    engine::Ref<engine::Object> sparkles;  // the impact effect
    engine::Ref<engine::Object> sound;
    engine::Ref<engine::Object> bulletTrace;  // a trace template, one per shot
    float distance = 1000;
    float accuarcy = 0;  // degrees
    float explosionRadius = 2;
    engine::Ref<engine::Object> owner;  // the shooter's object

private:
    std::shared_ptr<DamageMessage> dm;
};

class FreezeBullet : public engine::Component {
public:
    static void Describe(engine::Type<FreezeBullet>& type);

    void SetDamageParam(std::shared_ptr<DamageMessage> message);
    void Start() override;

    engine::Ref<engine::Object> sparkles;
    engine::Ref<engine::Object> sound;
    engine::Ref<engine::Object> bulletTrace;
    bool traceFollowWeapon = false;
    float distance = 1000;
    float accuarcy = 0;
    float fatalDistance = 1000;
    float freezeTime = 1;  // seconds
    engine::Ref<engine::Object> owner;

private:
    std::shared_ptr<DamageMessage> dm;
};

}  // namespace velk
