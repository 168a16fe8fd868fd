/*
 * Burns pawns inside a trigger volume, spreads fire over the ground and draws lightning effects.
 * GasDamageScript works from trigger contacts: each one renews the volume's explosion record and
 * may hurt the pawn, with a delay kept per pawn. FireUpScript first drops to the ground in Update
 * and then starts the Spread routine once, which adds pieces as children until its budgets run
 * out. LightningScript keeps two ends that its setters change and Update follows, while
 * LightningSphereScript turns, grows and fades by its age.
 */
#include "game/weapons/projectiles/fire.h"

#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "game/net/kelvor_view.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/projectiles/net_grenade.h"

namespace velk {
namespace {

constexpr engine::LayerMask kGroundMask = 8449;  // Default, Cubes, Item
constexpr float kRecordStep = 1;                 // seconds a volume's record is renewed ahead

}  // namespace

void GasDamageScript::Describe(engine::Type<GasDamageScript>& type) {
    using G = GasDamageScript;
    type.Base<engine::Component>()
        .Field("delay", &G::delay)
        .Field("damage", &G::damage)
        .Field("timeAction", &G::timeAction)
        .Field("team", &G::team)
        .Field("killer_ID", &G::killer_ID)
        .Field("weaponType", &G::weaponType)
        .Field("radius", &G::radius)
        .Message("OnTriggerStay", &G::OnTriggerStay)
        .Message("SetOwner", &G::SetOwner);
}

void GasDamageScript::Start() {
    nextDamage.clear();
    // A timeAction of -1 sets no timer, so the volume burns until something else removes it.
    if (timeAction != -1) engine::Destroy(object(), timeAction);
    KeepRecord();
}

void GasDamageScript::SetOwner(engine::Ref<engine::Object> player) {
    if (!player) return;
    killer_ID = static_cast<std::int16_t>(PawnOnlineId(player));
    team = PawnTeam(player);
    // Clearing the time forces a new record at once under the new killer, instead of waiting for
    // the old one to run down.
    recordUntil = 0;
    KeepRecord();
}

// Victims check burns against the records of blasts, so a volume keeps one for as long as it burns.
void GasDamageScript::KeepRecord() {
    float now = engine::Time::now();
    // Renews once half a second or less is left. A record made at 10 lasts until 11; calls before
    // 10.5 return here, the first one after that renews it. Calls less than half a second apart
    // therefore leave no gap.
    if (recordUntil > now + kRecordStep / 2) return;
    recordUntil = now + kRecordStep;
    RecordExplosion(killer_ID, object()->position(), radius, kRecordStep, weaponType);
}

void GasDamageScript::OnTriggerStay(engine::Ref<engine::Collider> other) {
    KeepRecord();
    if (!other) return;
    engine::Ref<engine::Object> root = other->object()->root();
    // The Player tag may sit on the collider's own object or on the root, whereas a monster is
    // known by its root alone.
    bool player = other->object()->tag() == "Player" || root->tag() == "Player";
    if (!player && root->tag() != "Monster") return;
    engine::Ref<engine::Object> pawn = player ? PawnObjectOf(*other->object()) : root;
    if (!pawn) return;
    float now = engine::Time::now();
    // The delay is kept by pawn, not by collider, so several colliders of one pawn share it. With
    // a delay of 0.5, a hit at 10 blocks the next until 10.5.
    if (auto next = nextDamage.find(pawn.get()); next != nextDamage.end() && next->second > now) return;
    auto record = std::make_shared<DamageMessage>();
    record->damage = static_cast<std::int16_t>(damage);
    record->id_killer = killer_ID;
    record->SetWeaponType(weaponType);
    record->damagePos = other->object()->position() + engine::Rng().InsideUnitSphere() * 0.2f;
    if (player) {
        // The owner, teammates and ghosts leave before the delay is noted, so they are tested anew
        // at each contact.
        if (PawnOnlineId(pawn) == killer_ID || IsTeammate(pawn, team) || IsGhost(pawn)) return;
        engine::Ref<KelvorView> view = KelvorView::Get(*pawn);
        // Only the client that holds the victim's view applies the damage; a pawn without a view
        // is hurt locally. The delay below is noted in either case.
        if (!view || view->isMine()) pawn->Send("ApplyDamage", record);
    } else {
        root->Send("ApplyDamage", record);
    }
    nextDamage[pawn.get()] = now + delay;
}

void FireUpScript::Describe(engine::Type<FireUpScript>& type) {
    using F = FireUpScript;
    type.Base<engine::Component>()
        .Field("fire", &F::fire)
        .Field("maxWeight", &F::maxWeight)
        .Field("weight", &F::weight)
        .Field("maxDist", &F::maxDist)
        .Field("sides", &F::sides)
        .Field("sizePrefab", &F::sizePrefab)
        .Field("speedFall", &F::speedFall)
        .Field("min", &F::min)
        .Field("max", &F::max)
        .Field("audio", &F::audio)
        .Message("SetOwner", &F::SetOwner);
}

void FireUpScript::SetOwner(engine::Ref<engine::Object>) {}

engine::Ref<engine::Object> FireUpScript::Piece(engine::Vec3 at) {
    // The piece is hung under this object, because Update reads the child count to decide whether
    // the fire lives on and how loud it is.
    engine::Ref<engine::Object> piece = engine::Instantiate(fire, at, {}, object());
    piece->SetActive(true);
    return piece;
}

void FireUpScript::Start() {
    startPos = object()->position();
    // Spread counts weight down, so the starting value is kept for the loudness.
    _weightMax = weight;
    // The ray follows the object's own down direction, and the goal lies 0.3 above the ground it
    // hits.
    if (auto hit = engine::Physics::Raycast({startPos, -object()->up()}, 100, kGroundMask))
        endPos = hit->point + engine::kUp * 0.3f;
    area.clear();
    if (fire) _fire = Piece(fire->position());
}

void FireUpScript::Update() {
    float delta = engine::Time::delta();
    if (object()->position().y > endPos.y) {
        // Progress is a share of the whole way, so the height does not change the duration: a
        // speedFall of 0.5 takes 2 seconds.
        fallProgress += speedFall * delta;
        object()->SetPosition(engine::Lerp(startPos, endPos, std::min(1.f, fallProgress)));
    } else if (noFire) {
        // Cleared before the routine starts, so later frames do not start a second one.
        noFire = false;
        StartRoutine(Spread());
    }
    // The first piece from Start is one child, so the object needs two more of its own to outlive
    // its first Update.
    if (object()->childCount() < 3 || !fire) {
        engine::Destroy(object());
        return;
    }
    if (audio) {
        // Whole steps: silent until it has as many pieces as its weight.
        int loudness = object()->childCount() / std::max(_weightMax, 1);
        // The count is of all children: with a _weightMax of 4, 3 children give 0 and 4 to 7 give
        // 1. The max above avoids dividing by zero, and the volume eases toward the step instead
        // of jumping.
        audio->volume = engine::Lerp(audio->volume, static_cast<float>(loudness), delta);
    }
}

// Walks area as a queue that grows while it is read, so the fire spreads outward from the first
// piece. weight counts the pieces placed and maxWeight the tries, failed ones included. Both are
// checked once per point, not per side, so a point that has been started goes through all its
// sides.
engine::Routine FireUpScript::Spread() {
    if (_fire) area.push_back(_fire->position());
    for (std::size_t i = 0; i < area.size(); ++i) {
        if (maxWeight < 1 || weight < 1) co_return;
        for (const engine::Vec3& side : sides) {
            co_await engine::Seconds(engine::Rng().Range(min, max));
            // Copied, because the push_back below may move the vector's storage.
            engine::Vec3 point = area[i];
            engine::Vec3 candidate = point + side * sizePrefab;
            // A side is open if it stays within maxDist of this object and no ground or cube
            // blocks the step toward it. These tests run after the wait, so they see the scene as
            // it is then.
            bool open = fire && glm::distance(candidate, object()->position()) <= maxDist &&
                        !engine::Physics::Raycast({point, engine::Normalized(side)}, sizePrefab, kGroundMask);
            if (open) {
                // The new spot also needs ground within 5 units below it; without it no piece is
                // placed, but the try still counts.
                if (auto ground = engine::Physics::Raycast({candidate, engine::kDown}, 5, kGroundMask)) {
                    _fire = Piece(ground->point + engine::kUp * 0.2f);
                    area.push_back(_fire->position());
                    --weight;
                }
            }
            --maxWeight;
        }
    }
}

void LightningScript::Describe(engine::Type<LightningScript>& type) {
    using L = LightningScript;
    type.Base<engine::Component>()
        .Field("lightningTex", &L::lightningTex)
        .Field("deltaTime", &L::deltaTime)
        .Field("startPosType", &L::startPosType)
        .Field("endPosType", &L::endPosType)
        .Field("startPosTransform", &L::startPosTransform)
        .Field("endPosTransform", &L::endPosTransform)
        .Field("startPosVector", &L::startPosVector)
        .Field("endPosVector", &L::endPosVector);
}

void LightningScript::Start() { line = object()->Get<engine::LineRenderer>(); }

void LightningScript::Retile() {
    if (!line) return;
    auto material = line->material();
    if (!material) return;
    float length = glm::distance(startPosVector, endPosVector);
    // The texture repeats once per unit of length, so a bolt of 6 units shows it 6 times instead
    // of stretching it.
    material->SetTextureScale("texture", {length, 1});
}

// Works on the caller's own fields by reference. Once the target is gone, the end turns into a
// fixed point at its last known position, and later frames leave it alone.
void LightningScript::FollowEnd(PositionType& kind, engine::Ref<engine::Object>& target, engine::Vec3& point,
                                int index) {
    if (kind != PositionType::TargetTransform) return;
    if (target) {
        point = target->position();
    } else {
        kind = PositionType::TargetVector;
    }
    if (line && line->positionCount() > index) line->SetPosition(index, point);
}

void LightningScript::Update() {
    float now = engine::Time::now();
    if (now - lastChange > deltaTime && !lightningTex.empty() && line) {
        if (auto material = line->material()) material->SetTexture("texture", engine::Rng().Pick(lightningTex));
        lastChange = now;
    }
    // Read before the two calls, which may change the kinds, so the frame in which a target is
    // lost still fits the texture.
    bool follows = startPosType == PositionType::TargetTransform || endPosType == PositionType::TargetTransform;
    FollowEnd(startPosType, startPosTransform, startPosVector, 0);
    FollowEnd(endPosType, endPosTransform, endPosVector, 1);
    if (follows) Retile();
}

void LightningScript::SetSource(engine::Ref<engine::Object> target) {
    startPosType = PositionType::TargetTransform;
    startPosTransform = target;
    // Retile measures with this position right away, and it is the point that remains if the
    // target disappears. The line itself is moved by the next Update.
    if (target) startPosVector = target->position();
    Retile();
}

void LightningScript::SetSource(engine::Vec3 point) {
    startPosType = PositionType::TargetVector;
    startPosVector = point;
    // Update does not move a fixed point, so it has to be written into the line here.
    if (line && line->positionCount() > 0) line->SetPosition(0, point);
    Retile();
}

void LightningScript::SetDestination(engine::Ref<engine::Object> target) {
    endPosType = PositionType::TargetTransform;
    endPosTransform = target;
    if (target) endPosVector = target->position();
    Retile();
}

void LightningScript::SetDestination(engine::Vec3 point) {
    endPosType = PositionType::TargetVector;
    endPosVector = point;
    // The far end is point 1, so the line needs at least two positions.
    if (line && line->positionCount() > 1) line->SetPosition(1, point);
    Retile();
}

void LightningSphereScript::Describe(engine::Type<LightningSphereScript>& type) {
    type.Base<engine::Component>()
        .Field("rotationSpeed", &LightningSphereScript::rotationSpeed)
        .Field("scaleSpeed", &LightningSphereScript::scaleSpeed)
        .Field("lifeTime", &LightningSphereScript::lifeTime);
}

void LightningSphereScript::Start() {
    // Kept from the first Start, because Update enlarges the current scale and a second use would
    // otherwise begin at the grown size.
    if (!restScale) restScale = object()->localScale();
    object()->SetLocalScale(*restScale);
    startTime = engine::Time::now();
}

void LightningSphereScript::Update() {
    float delta = engine::Time::delta();
    // Multiplied from the left, so it turns about the world's up axis however the sphere is
    // tilted.
    object()->SetRotation(engine::AngleAxis(rotationSpeed * delta, engine::kUp) * object()->rotation());
    // Growth compounds: a scaleSpeed of 1 at 0.02 s a frame is a factor of 1.02, about 2.7 after a
    // second.
    object()->SetLocalScale(object()->localScale() * (1 + scaleSpeed * delta));
    // With a lifeTime of 2, half a second gives an age of 0.25 and an alpha of 0.75. A lifeTime of
    // 0 counts as fully aged and makes the sphere transparent at once.
    float age = lifeTime > 0 ? (engine::Time::now() - startTime) / lifeTime : 1;
    for (const auto& renderer : object()->GetAllInChildren<engine::Renderer>()) {
        if (auto material = renderer->material()) {
            engine::Color tint = material->color();
            tint.a = engine::Lerp(1, 0, age);
            material->SetColor(tint);
        }
    }
}

}  // namespace velk
