/*
 * Runs a mine from placing to blast. Start makes the damage record and looks for the owner, whose
 * id and team TakeOwner writes into it; PhysicsStep hands newcomers in the box to Touched once the
 * mine is armed. Touched and ApplyDamage both end in StartExplosion, which sends an RPC in a room
 * and otherwise calls _StartExplosion directly. That method sets startExp, so a copy blows up
 * once, and runs Blast. LaserMine adds a tinted beam and streams its rotation.
 */
#include "game/weapons/placed/mina_script.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/game_utils.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/projectiles/explosion.h"

namespace velk {
namespace {

constexpr int kCubes = 8;
constexpr int kBones = 17;
constexpr float kOwnerRetry = 1;  // seconds between two looks for the owner

GameMode Mode() { return Velk::BCS ? Velk::BCS->gameMode : GameMode::shooter; }

// An empty sender means the direct call that StartExplosion makes outside a room, so it counts as
// local.
bool SentFromHere(const KelvorMessageInfo& info) { return !info.sender || info.sender->IsLocal(); }

}  // namespace

void MinaScript::Describe(engine::Type<MinaScript>& type) {
    using M = MinaScript;
    type.Base<Kelvor::Behaviour>()
        .Field("blueMesh", &M::blueMesh)
        .Field("activationTime", &M::activationTime)
        .Field("explosionRadius", &M::explosionRadius)
        .Field("damage", &M::damage)
        .Field("explosion", &M::explosion)
        .Message("SetOwner", &M::SetOwner)
        .Message("ApplyDamage", &M::ApplyDamage)
        .Remote("_StartExplosion", &M::_StartExplosion);
}

void MinaScript::Start() {
    dm = std::make_shared<DamageMessage>();
    dm->damage = static_cast<std::int16_t>(std::trunc(damage));
    StartRoutine(FindOwner());
    // SetOwner can come before Start, when there is no record for TakeOwner to fill, so the id and
    // team are copied here as well.
    if (_owner) {
        dm->id_killer = _owner->onlineId;
        dm->team = _owner->getTeam();
    }
    dm->SetWeaponType(WeaponType::LandMine);
    activeStartTime = engine::Time::now() + activationTime;
    Init();
}

engine::Routine MinaScript::FindOwner() {
    engine::Ref<KelvorView> view = kelvorView();
    // A mine placed with data names its owner's id in the first value and looks for him once.
    // Without data the view's owner is looked up again every second until he is found.
    if (view && !view->instantiationData().empty()) {
        if (Velk::BCS) TakeOwner(Velk::BCS->FindPlayerById(view->instantiationData()[0].AsInt(-1)));
        co_return;
    }
    while (!_owner) {
        if (Velk::BCS && view) TakeOwner(Velk::BCS->FindPlayerByPP(view->owner()));
        if (_owner) co_return;
        co_await engine::Seconds(kOwnerRetry);
    }
}

void MinaScript::SetOwner(engine::Ref<engine::Object> pawn) { TakeOwner(pawn ? pawn->Get<PlayerScript>() : nullptr); }

void MinaScript::TakeOwner(const engine::Ref<PlayerScript>& pawn) {
    if (!pawn) return;
    _owner = pawn;
    playerId = pawn->onlineId;
    if (dm) {
        dm->id_killer = playerId;
        dm->team = pawn->getTeam();
    }
    // This call is virtual, so a laser mine also tints its beam again whenever the owner becomes
    // known.
    DisplayOnwner();
}

std::optional<TrapOwner> MinaScript::KnownOwner() const {
    if (!_owner) return std::nullopt;
    return TrapOwner{_owner->onlineId, _owner->getTeam()};
}

bool MinaScript::armed() const { return engine::Time::now() >= activeStartTime; }

void MinaScript::PhysicsStep() {
    engine::Ref<engine::BoxCollider> volume = object()->Get<engine::BoxCollider>();
    if (!volume || startExp) return;
    // Look runs before the arming check, so it records pawns even while the mine is unarmed. With
    // an activationTime of 5, a pawn that steps in at 4 seconds and stays is no newcomer at 5; it
    // has to leave and come back.
    for (const engine::Ref<Pawn>& pawn : entering.Look(*volume)) {
        if (armed()) Touched(*pawn);
    }
}

void MinaScript::Touched(Pawn& pawn) {
    engine::Ref<KelvorView> view = pawn.kelvorView();
    // Each client judges the pawns whose views it owns, so the other copies of a pawn do not ask
    // for the blast too. A pawn without a view is judged wherever it is seen.
    if (startExp || (view && !view->isMine())) return;
    TrapToucher toucher{.player = false, .onlineId = pawn.onlineId, .team = pawn.getTeam()};
    if (auto* player = dynamic_cast<PlayerScript*>(&pawn)) {
        toucher.player = true;
        toucher.ghost = player->HasPerk(CharDescObj::CharPerk::Ghost);
    }
    if (MineSetsOff(Mode(), KnownOwner(), toucher)) StartExplosion();
}

void MinaScript::ApplyDamage(std::shared_ptr<DamageMessage>) { StartExplosion(); }

void MinaScript::StartExplosion() {
    // The flag is set in _StartExplosion, not here, so several requests can go out before the
    // first one arrives. The same check there drops the later ones.
    if (startExp) return;
    engine::Ref<KelvorView> view = kelvorView();
    if (view && OrdaneNetwork::inRoom()) {
        view->RPC("_StartExplosion", KelvorTargets::All);
    } else {
        _StartExplosion({});
    }
}

void MinaScript::_StartExplosion(KelvorMessageInfo info) {
    if (startExp) return;
    if (Velk::BCS) {
        // The owner is looked up once more, so the record carries his current team. If the lookup
        // finds nobody, TakeOwner returns early and the earlier owner stays.
        if (engine::Ref<KelvorView> view = kelvorView()) TakeOwner(Velk::BCS->FindPlayerByPP(view->owner()));
    }
    startExp = true;
    // Damage comes from the sender's copy alone; if all the copies dealt it, a target would be
    // hurt once per client.
    Blast(SentFromHere(info));
}

void MinaScript::Blast(bool dealsDamage) {
    engine::Vec3 at = object()->position();
    std::vector<engine::Ref<engine::Collider>> caught = engine::Physics::OverlapSphere(at, explosionRadius);
    for (const auto& collider : caught) {
        // A copy that deals no damage leaves at the first collider but still goes on to the push,
        // sound and effect below.
        if (!dealsDamage || !dm || dm->damage == 0) break;
        int layer = collider->object()->layer();
        if (layer == kBones || layer == kCubes || collider->object()->root() == object()->root()) continue;
        engine::Bounds box = collider->bounds();
        // This is the point of the collider's bounds nearest the blast. For a mine at x = 0 and
        // bounds from 2 to 3 it is x = 2, so a distance of 2 goes into the share; a mine inside
        // the bounds gives 0.
        engine::Vec3 nearest = glm::clamp(at, box.min, box.max);
        float share = MineBlastShare(glm::length(nearest - at), explosionRadius);
        // Each hit gets its own record, because the position, direction, target and damage differ
        // while the receivers hold a shared pointer.
        auto record = std::make_shared<DamageMessage>();
        record->id_killer = dm->id_killer;
        record->team = dm->team;
        record->SetWeaponType(WeaponType::LandMine);
        record->damage = static_cast<std::int16_t>(
            std::trunc(dm->damage * game::GameUtils::ExplosionRaycast(at, box.center(), share)));
        record->damagePos = nearest;
        record->damageDir = engine::Normalized(nearest - at);
        record->tr = collider->object();
        collider->object()->root()->Send("ApplyDamage", record);
    }
    Explosion::PushBodies(at, explosionRadius, dm ? dm->damage : 0);
    if (auto sound = object()->GetInChildren<engine::AudioSource>()) sound->Play();
    if (explosion) {
        if (auto effect = CachedObject::Instantiate(explosion, at, object()->rotation())) effect->SetActive(true);
    }
    engine::Ref<KelvorView> view = kelvorView();
    // The owning client removes the mine from the network; the other copies just hide theirs.
    if (!view || view->isMine()) {
        DestroyNetworked(object());
    } else {
        object()->SetActive(false);
    }
}

int MinaScript::Side() const {
    // In a team battle -1 means that no owner is known yet. DisplayOnwner shows it as not blue,
    // and the laser mine raises it to 0.
    if (Mode() == GameMode::teams) return _owner ? _owner->getTeam() : -1;
    return _owner && _owner->type != 0 ? 1 : 0;
}

void MinaScript::DisplayOnwner() {
    if (!blueMesh) return;
    bool blue = Side() == 1;
    blueMesh->SetActive(blue);
    for (const auto& child : object()->children()) {
        if (child != blueMesh && child->name() == "model") child->SetActive(!blue);
    }
}

void MinaScript::OnKelvorSerializeView(KelvorStream&, const KelvorMessageInfo&) {}

void LaserMine::Describe(engine::Type<LaserMine>& type) { type.Base<MinaScript>().Field("line", &LaserMine::line); }

// Start calls this last, so the beam gets a color even when no owner has been found.
void LaserMine::Init() { DisplayOnwner(); }

void LaserMine::DisplayOnwner() {
    MinaScript::DisplayOnwner();
    if (!line || !Velk::BCS || Velk::BCS->teamColor.empty()) return;
    // The index is held inside the list: side -1 gives 0, and side 2 with two colors gives 1. The
    // check for an empty list must come first, since size() - 1 would wrap around on it.
    std::size_t side = static_cast<std::size_t>(std::max(0, Side()));
    const auto& colors = Velk::BCS->teamColor;
    engine::Color tint = colors[std::min(side, colors.size() - 1)];
    line->startColor = tint;
    line->endColor = tint;
}

void LaserMine::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) {
    // Writer and reader must agree on one value, the Euler angles; anything added to one branch
    // has to be added to the other in the same order.
    if (stream.isWriting()) {
        stream.SendNext(engine::Value(engine::EulerAngles(object()->rotation())));
    } else {
        object()->SetRotation(engine::Euler(stream.ReceiveNext().AsVec3()));
    }
}

}  // namespace velk
