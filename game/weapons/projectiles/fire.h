#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/weapons/damage_message.h"

namespace engine {
class AudioSource;
class Collider;
class LineRenderer;
class Texture;
}  // namespace engine

/// Fire and gas: a trigger volume that hurts every player or monster in it at an interval, and the visible fire of a
/// fire grenade that drops to the ground and spreads piece by piece.
namespace velk {

class GasDamageScript : public engine::Component {
public:
    static void Describe(engine::Type<GasDamageScript>& type);

    void Start() override;
    void OnTriggerStay(engine::Ref<engine::Collider> other);
    void SetOwner(engine::Ref<engine::Object> player);

    float delay = 1;  // seconds between two hits of one pawn
    int damage = 5;
    float timeAction = -1;  // seconds of life; -1 for as long as its object lives
    int team = -1;
    std::int16_t killer_ID = -1;
    WeaponType weaponType = WeaponType::Grenade;
    float radius = 1.5f;  // units, of the record that lets the victims check the burn

private:
    void KeepRecord();

    std::map<const engine::Object*, float> nextDamage;  // per pawn, the time before which it is not hit again
    float recordUntil = 0;
};

class FireUpScript : public engine::Component {
public:
    static void Describe(engine::Type<FireUpScript>& type);

    void Start() override;
    void Update() override;
    void SetOwner(engine::Ref<engine::Object> player);

    engine::Ref<engine::Object> fire;  // the piece template, a child
    int maxWeight = 10;
    int weight = 10;
    float maxDist = 5;
    std::vector<engine::Vec3> sides;
    float sizePrefab = 1;
    float speedFall = 1;
    float min = 0.5f, max = 1.5f;  // seconds between spread steps
    engine::Ref<engine::AudioSource> audio;

private:
    engine::Routine Spread();
    engine::Ref<engine::Object> Piece(engine::Vec3 at);

    std::vector<engine::Vec3> area;
    bool noFire = true;
    engine::Vec3 startPos, endPos;
    int _weightMax = 10;
    engine::Ref<engine::Object> _fire;
    float fallProgress = 0;
};

/// A flickering line of lightning between two points, or two objects that it follows.
class LightningScript : public engine::Component {
public:
    enum class PositionType { TargetVector = 0, TargetTransform = 1 };
    static void Describe(engine::Type<LightningScript>& type);

    void Start() override;
    void Update() override;
    void SetSource(engine::Ref<engine::Object> target);
    void SetSource(engine::Vec3 point);
    void SetDestination(engine::Ref<engine::Object> target);
    void SetDestination(engine::Vec3 point);

    std::vector<std::shared_ptr<engine::Texture>> lightningTex;
    float deltaTime = 0.1f;  // seconds between two pictures
    PositionType startPosType = PositionType::TargetVector, endPosType = PositionType::TargetVector;
    engine::Ref<engine::Object> startPosTransform, endPosTransform;
    engine::Vec3 startPosVector, endPosVector;

private:
    void FollowEnd(PositionType& kind, engine::Ref<engine::Object>& target, engine::Vec3& point, int index);
    void Retile();

    engine::Ref<engine::LineRenderer> line;
    float lastChange = 0;
};

/// A sphere of light that grows, spins and fades.
class LightningSphereScript : public engine::Component {
public:
    static void Describe(engine::Type<LightningSphereScript>& type);

    void Start() override;
    void Update() override;

    float rotationSpeed = 360;  // degrees per second
    float scaleSpeed = 5;
    float lifeTime = 2;  // seconds

private:
    float startTime = 0;
    std::optional<engine::Vec3> restScale;  // its size when made, for the pool's next use
};

}  // namespace velk
