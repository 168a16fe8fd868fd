#include "game/weapons/projectiles/fire.h"

#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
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
    if (timeAction != -1) engine::Destroy(object(), timeAction);
    KeepRecord();
}

void GasDamageScript::SetOwner(engine::Ref<engine::Object> player) {
    if (!player) return;
    killer_ID = static_cast<std::int16_t>(PawnOnlineId(player));
    team = PawnTeam(player);
    recordUntil = 0;
    KeepRecord();
}

// Victims check burns against the records of blasts, so a volume keeps one for as long as it burns.
void GasDamageScript::KeepRecord() {
    float now = engine::Time::now();
    if (recordUntil > now + kRecordStep / 2) return;
    recordUntil = now + kRecordStep;
    RecordExplosion(killer_ID, object()->position(), radius, kRecordStep, weaponType);
}

void GasDamageScript::OnTriggerStay(engine::Ref<engine::Collider> other) {
    KeepRecord();
    if (!other) return;
    engine::Ref<engine::Object> root = other->object()->root();
    bool player = other->object()->tag() == "Player" || root->tag() == "Player";
    if (!player && root->tag() != "Monster") return;
    engine::Ref<engine::Object> pawn = player ? PawnObjectOf(*other->object()) : root;
    if (!pawn) return;
    float now = engine::Time::now();
    if (auto next = nextDamage.find(pawn.get()); next != nextDamage.end() && next->second > now) return;
    auto record = std::make_shared<DamageMessage>();
    record->damage = static_cast<std::int16_t>(damage);
    record->id_killer = killer_ID;
    record->SetWeaponType(weaponType);
    record->damagePos = other->object()->position() + engine::Rng().InsideUnitSphere() * 0.2f;
    if (player) {
        if (PawnOnlineId(pawn) == killer_ID || IsTeammate(pawn, team) || IsGhost(pawn)) return;
        engine::Ref<KelvorView> view = KelvorView::Get(*pawn);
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
    engine::Ref<engine::Object> piece = engine::Instantiate(fire, at, {}, object());
    piece->SetActive(true);
    return piece;
}

void FireUpScript::Start() {
    startPos = object()->position();
    _weightMax = weight;
    if (auto hit = engine::Physics::Raycast({startPos, -object()->up()}, 100, kGroundMask))
        endPos = hit->point + engine::kUp * 0.3f;
    area.clear();
    if (fire) _fire = Piece(fire->position());
}

void FireUpScript::Update() {
    float delta = engine::Time::delta();
    if (object()->position().y > endPos.y) {
        fallProgress += speedFall * delta;
        object()->SetPosition(engine::Lerp(startPos, endPos, std::min(1.f, fallProgress)));
    } else if (noFire) {
        noFire = false;
        StartRoutine(Spread());
    }
    if (object()->childCount() < 3 || !fire) {
        engine::Destroy(object());
        return;
    }
    if (audio)
        audio->volume = engine::Lerp(audio->volume, float(object()->childCount() / std::max(_weightMax, 1)), delta);
}

engine::Routine FireUpScript::Spread() {
    if (_fire) area.push_back(_fire->position());
    for (std::size_t i = 0; i < area.size(); ++i) {
        if (maxWeight < 1 || weight < 1) co_return;
        for (engine::Vec3 side : sides) {
            co_await engine::Seconds(engine::Rng().Range(min, max));
            engine::Vec3 point = area[i];
            engine::Vec3 candidate = point + side * sizePrefab;
            bool open = fire && glm::distance(candidate, object()->position()) <= maxDist &&
                        !engine::Physics::Raycast({point, engine::Normalized(side)}, sizePrefab, kGroundMask);
            if (open) {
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

}  // namespace velk
