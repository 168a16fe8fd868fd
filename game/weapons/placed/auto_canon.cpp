/*
 * Runs a placed turret whose decisions are made on one client, the one where Start sets `type` to
 * 0. There Aim picks the target `_ps` once a second, and Update turns the head to it, fires, and
 * removes the turret when its shots are spent. FireGun plays a shot locally and sends it, and the
 * other clients replay it through _FireGun and PlayShot. Damage is sent to the view's owner, who
 * counts `_health` and announces _Die. The stream carries ammunition and head rotation, but not
 * health.
 */
#include "game/weapons/placed/auto_canon.h"

#include <cmath>

#include "engine/assets/templates.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_events.h"
#include "game/hud/ui_hud.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/bullets/bullet_script.h"
#include "game/world/world_holder.h"

namespace velk {
namespace {

constexpr float kAimPeriod = 1;        // seconds between two target searches
constexpr float kRemoveDelay = 1;      // seconds after the last shot
constexpr float kWreckRemoval = 2;     // seconds after destruction
constexpr float kChestHeight = 0.6f;   // above a target's feet
constexpr float kLevelReach = 10;      // nearer than this the head aims level
constexpr float kMaxRise = 2;          // units of rise or drop farther away
constexpr float kTurnPerFrame = 0.5f;  // of the way to the aim
constexpr float kAligned = 0.1f;       // degrees
constexpr double kFlashTime = 0.2;     // seconds
constexpr float kLightTime = 0.05f;    // seconds
constexpr int kIgnoredByRays = 2;
const engine::Color kRefusedColor{1, 0.92f, 0.016f, 1};  // yellow
constexpr float kRefusedFor = 2;                         // seconds

/// In a room of the realtime server; the offline room calls here instead.
bool InRoom() { return OrdaneNetwork::inRoom() && !OrdaneNetwork::offlineMode(); }

}  // namespace

// One count for all turrets of this client: Start raises it, Destroy lowers it, and canUse refuses
// another turret while it is above zero.
int AutoCanon::_localRc = 0;

void AutoCanon::Describe(engine::Type<AutoCanon>& type) {
    using A = AutoCanon;
    type.Base<Pawn>()
        .Field("head", &A::head)
        .Field("blueMaterial", &A::blueMaterial)
        .Field("muzzleFlash", &A::muzzleFlash)
        .Field("lightObj", &A::lightObj)
        .Field("shotPoint", &A::shotPoint)
        .Field("shootDamage", &A::shootDamage)
        .Field("maxAmmo", &A::maxAmmo)
        .Field("shot", &A::shot)
        .Field("aimAtFloor", &A::aimAtFloor)
        .Field("shootDelay", &A::shootDelay)
        .Field("bulletGO", &A::bulletGO)
        .Field("nextShoot", &A::nextShoot)
        .Field("accuarcy", &A::accuarcy)
        .Field("fatalDistance", &A::fatalDistance)
        .Field("minShotDist", &A::minShotDist)
        .Field("maxHealth", &A::maxHealth)
        .Field("ragdoll", &A::ragdoll)
        .Field("_ammo", &A::_ammo)
        .Field("_health", &A::_health)
        .Field("_ps", &A::_ps)
        .Message("SetOwner", &A::SetOwner)
        .Message("ApplyDamage", &A::ApplyDamage)
        .Remote("_FireGun", &A::_FireGun)
        .Remote("_ApplyDamage", &A::_ApplyDamage)
        .Remote("_Die", &A::_Die);
}

// Rules.

engine::Vec3 AutoCanon::AimDirection(engine::Vec3 from, engine::Vec3 aimPoint) {
    // The length includes the height. An offset of (6, 3, 0) is about 6.7 long, so it is flattened
    // to (6, 0, 0); (20, 5, 0) becomes (20, 2, 0), and (20, -5, 0) becomes (20, -2, 0). A target
    // straight above and nearer than 10 gives a zero vector, which TurnHead has to catch.
    engine::Vec3 v = aimPoint - from;
    if (glm::length(v) < kLevelReach) {
        v.y = 0;
    } else if (std::abs(v.y) > kMaxRise) {
        v.y = std::copysign(kMaxRise, v.y);
    }
    return v;
}

bool AutoCanon::MayTarget(int gameMode, const TargetFacts& target, int turretTeam, int ownerTeam) {
    // These two exclusions hold in all modes, so they come before the switch.
    if (target.ownItem || target.dead) return false;
    switch (static_cast<GameMode>(gameMode)) {
        // Players are spared whatever their team; other pawns are targets when their team differs
        // from the turret's.
        case GameMode::cooperative: return !target.player && target.team != turretTeam;
        case GameMode::teams:
            if (target.team == turretTeam) return false;
            // A player has to pass a second test, on his own `team` against the owner's, besides
            // the getTeam comparison above.
            return !target.player || target.playerTeam != ownerTeam;
        case GameMode::shooter: return true;
    }
    // Reached when the number matches none of the listed modes; it is then treated like shooter.
    return true;
}

int AutoCanon::getTeam() const { return _owner ? _owner->getTeam() : 99; }

bool AutoCanon::canUse(PlayerScript& player) {
    // The count belongs to this client, not to `player`, so a bot run here is refused as well. The
    // bot just gets no message, since the HUD is looked up for a non-bot player of type 0.
    if (_localRc < 1) return true;
    UIHUD* hud = player.type == 0 && !player.bot && Velk::BCS ? Velk::BCS->hud.get() : nullptr;
    if (hud && hud->sm) hud->sm->ShowMessage(Localize::T("ui_itemplaceerrorturrel"), kRefusedColor, kRefusedFor);
    return false;
}

// Life.

void AutoCanon::Start() {
    engine::Ref<KelvorView> view = kelvorView();
    onlineId = view ? view->viewID() : 0;
    // Without a view, or outside a realtime room, there is no other client to decide, so this one
    // takes the turret as its own.
    bool mine = !view || view->isMine() || !InRoom();
    if (mine) {
        type = 0;
        // `_counted` ties one increment to one decrement: Destroy lowers the count for a turret
        // that raised it, and just once.
        if (!_counted) {
            ++_localRc;
            _counted = true;
        }
        engine::Ref<AutoCanon> self(this);
        // The first search comes one second after Start, and Aim then books each following one
        // itself. The callback checks `self` because the turret may be gone by then.
        CallLater(kAimPeriod, [self] {
            if (self) self->Aim();
        });
    } else {
        type = 1;
        StartRoutine(_FindOwner());
    }
    if (lightObj) lightObj->SetEnabled(false);
    if (muzzleFlash) muzzleFlash->Stop();
    // Overwrites whatever the scene set: a projectile without a BulletScript, or no projectile at
    // all, means aiming at the feet.
    aimAtFloor = !bulletGO || !bulletGO->Get<BulletScript>();
    if (!object()->Get<engine::AudioSource>()) object()->Add<engine::AudioSource>()->playOnAwake = false;
    _ammo = maxAmmo;
    _health = maxHealth;
}

void AutoCanon::Destroy() {
    if (_counted) --_localRc;
    _counted = false;
}

// Looks again every frame, since the battle, the view or the owner's pawn may not be there yet.
// With two or more entries in the instantiation data the first is the player's id; otherwise the
// player is found through the view's owner.
engine::Routine AutoCanon::_FindOwner() {
    while (!_owner) {
        engine::Ref<KelvorView> view = kelvorView();
        if (Velk::BCS && view) {
            const engine::Array& data = view->instantiationData();
            engine::Ref<PlayerScript> found = data.size() > 1 ? Velk::BCS->FindPlayerById(data[0].AsInt(-1))
                                                              : Velk::BCS->FindPlayerByPP(view->owner());
            if (found) {
                _owner = found;
                DisplayOwner();
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
    // Reached when SetOwner has filled `_owner` in the meantime, so the loop ended without a find
    // of its own.
    DisplayOwner();
}

void AutoCanon::SetOwner(engine::Ref<engine::Object> pawn) {
    engine::Ref<PlayerScript> player = pawn ? pawn->Get<PlayerScript>() : nullptr;
    if (!player) return;
    _owner = player;
    DisplayOwner();
}

void AutoCanon::DisplayOwner() {
    if (!blueMaterial || !head || !_owner) return;
    bool teams = Velk::BCS && Velk::BCS->gameMode == GameMode::teams;
    // In team mode the colour follows the team, with team 1 blue for everyone; in other modes it
    // follows whether the owner's `type` is 0 on this client.
    bool blue = teams ? _owner->team == 1 : _owner->type != 0;
    if (!blue) return;
    for (const engine::Ref<engine::MeshRenderer>& renderer : head->GetAllInChildren<engine::MeshRenderer>())
        renderer->SetSharedMaterial(blueMaterial);
}

void AutoCanon::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) {
    if (!InRoom()) return;
    if (stream.isWriting()) {
        stream.SendNext(engine::Value(_ammo));
        // Without a head a default rotation is still sent, so that the reader always finds two
        // values.
        stream.SendNext(engine::Value(head ? head->rotation() : engine::Quat{}));
        return;
    }
    // Both values are taken before either is checked, in the order they were written. A value of
    // the wrong kind is then ignored without shifting the next one.
    engine::Value ammo = stream.ReceiveNext(), rotation = stream.ReceiveNext();
    if (ammo.isNumber()) _ammo = engine::Clamp(ammo.AsInt(), 0, maxAmmo);
    if (head && rotation.kind() == engine::Value::Kind::Quat) head->SetRotation(glm::normalize(rotation.AsQuat()));
}

// Aim and fire.

bool AutoCanon::Visible(engine::Vec3 from, const Pawn& pawn) const {
    // The direction runs between the two objects' positions, but the ray starts at `from`, so it
    // is parallel to that line. With the turret at (0, 0, 0), the muzzle at (0, 1, 0) and the
    // target at (10, 0, 0), it ends at (10, 1, 0) and not at the feet.
    engine::Vec3 d = pawn.object()->position() - object()->position();
    float length = glm::length(d);
    // Two pawns on the same spot have no direction, and dividing by the length would fail.
    if (length <= 0) return true;
    engine::Ray ray{from, d / length};
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(ray, length, GameLayerMask::solid, engine::QueryTriggers::Ignore)) {
        if (!hit.collider) continue;
        engine::Ref<engine::Object> root = hit.collider->object()->root();
        // Its own body and the target's do not hide the target.
        if (root == object()->root() || root == pawn.object()->root()) continue;
        return false;
    }
    return true;
}

void AutoCanon::Aim() {
    engine::Ref<AutoCanon> self(this);
    // Booked before the early return below, so the search goes on even when the battle is not
    // there yet. _Die ends the chain with CancelCalls.
    CallLater(kAimPeriod, [self] {
        if (self) self->Aim();
    });
    if (dead || !Velk::BCS) return;
    BattleControllerScript& battle = *Velk::BCS.get();
    int mode = static_cast<int>(battle.gameMode);
    int turretTeam = getTeam();
    int ownerTeam = _owner ? _owner->team : -1;
    engine::Vec3 from = shotPoint ? shotPoint->position() : object()->position();
    // Starts as the range limit and shrinks to the nearest visible target so far. With the default
    // 30 and visible pawns at 25, 12 and 18, the first two are taken in turn, and the third is
    // skipped without a ray cast.
    float best = minShotDist;
    engine::Ref<Pawn> candidate;
    for (const engine::Ref<Pawn>& pawn : battle.ListPawns()) {
        if (!pawn || pawn.get() == this || (_owner && pawn.get() == _owner.get())) continue;
        const auto* player = dynamic_cast<const PlayerScript*>(pawn.get());
        TargetFacts facts{.player = player != nullptr,
                          .team = pawn->getTeam(),
                          .playerTeam = player ? player->team : 0,
                          .ownItem = pawn->object()->tag() == GameTag::ThisPlayerItem,
                          .dead = pawn->dead};
        if (!MayTarget(mode, facts, turretTeam, ownerTeam)) continue;
        float distance = glm::length(pawn->object()->position() - object()->position());
        if (distance >= best) continue;
        if (Visible(from, *pawn)) {
            candidate = pawn;
            best = distance;
        } else if (pawn == _ps) {
            // The current target is hidden now. Unless another candidate turns up, `_ps` stays
            // empty and Update holds its fire.
            _ps = {};
        }
    }
    if (candidate) _ps = candidate;
}

std::optional<engine::Vec3> AutoCanon::AimPoint() const {
    if (!_ps) return std::nullopt;
    engine::Vec3 at = _ps->object()->position();
    return aimAtFloor ? at : at + engine::kUp * kChestHeight;
}

void AutoCanon::TurnHead(engine::Vec3 aimPoint, float) {
    _aligned = false;
    if (!head) return;
    engine::Vec3 v = AimDirection(object()->position(), aimPoint);
    if (glm::length(v) <= 0) return;
    engine::Quat wanted = engine::LookRotation(v, engine::kUp);
    // The turn is a share of the remaining angle per call, not per second, so the angle halves
    // each frame: from 90 degrees it takes ten frames to reach about 0.088, the first value under
    // kAligned.
    engine::Quat turned = engine::Slerp(head->rotation(), wanted, kTurnPerFrame);
    head->SetRotation(turned);
    _aligned = engine::Angle(wanted, turned) < kAligned;
}

void AutoCanon::Update() {
    float dt = engine::Time::delta();
    // Both effect timers run before the `type` test, because the other clients play shots too and
    // have to switch the flash and light off.
    if (_muzzleFlashTime > 0) {
        _muzzleFlashTime -= dt;
        if (_muzzleFlashTime <= 0 && muzzleFlash) muzzleFlash->Stop();
    }
    if (_lightTime > 0) {
        _lightTime -= dt;
        if (_lightTime <= 0 && lightObj) lightObj->SetEnabled(false);
    }
    if (type != 0 || dead) return;
    if (_ps && _ps->dead) _ps = {};
    std::optional<engine::Vec3> aim = AimPoint();
    if (aim) {
        TurnHead(*aim, dt);
    } else {
        _aligned = false;
    }
    if (_ammo >= 1) {
        if (aim && _aligned && engine::Time::now() > nextShoot) FireGun(*aim);
    }
    // Checked after firing, so the last shot starts the removal in the same frame. `_removing`
    // keeps later frames from booking it again.
    if (_ammo < 1 && !_removing) {
        _removing = true;
        engine::Ref<AutoCanon> self(this);
        CallLater(kRemoveDelay, [self] {
            if (self) self->Remove();
        });
    }
}

void AutoCanon::FireGun(engine::Vec3 aimPoint) {
    --_ammo;
    nextShoot = engine::Time::now() + shootDelay;
    PlayShot(aimPoint);
    engine::Ref<KelvorView> view = kelvorView();
    // Goes to the others alone, as PlayShot has already run here. _FireGun does not touch `_ammo`;
    // the stream brings the new count.
    if (view && InRoom()) view->RPC("_FireGun", KelvorTargets::Others, {aimPoint});
}

void AutoCanon::_FireGun(engine::Vec3 aimPoint, KelvorMessageInfo info) {
    // Only the client that placed the turret fires it.
    if (dead || !IsOwnerSender(info)) return;
    PlayShot(aimPoint);
}

void AutoCanon::PlayShot(engine::Vec3 aimPoint) {
    _dm->damage = engine::Narrow<std::int16_t>(shootDamage);
    // Values for a turret without a known owner. `_dm` is reused for each shot, so they are put
    // back before an owner's id and team are filled in below.
    _dm->id_killer = 0;
    _dm->team = 99;
    _dm->SetWeaponType(WeaponType::AutoCanon);
    if (shot) {
        if (engine::Ref<engine::AudioSource> source = object()->Get<engine::AudioSource>()) source->PlayOneShot(shot);
    }
    engine::Vec3 from = shotPoint ? shotPoint->position() : object()->position();
    if (bulletGO) {
        if (engine::Ref<engine::Object> bullet = CachedObject::Instantiate(bulletGO, from, {})) {
            // The bullet is turned to the aim point itself, not along the head, whose rise
            // AimDirection limits.
            bullet->LookAt(aimPoint);
            if (engine::Ref<BulletScript> script = bullet->Get<BulletScript>()) {
                script->accuarcy = accuarcy;
                script->fatalDistance = fatalDistance;
                script->owner = _owner ? engine::Ref<engine::Object>(_owner->object()) : engine::Ref<engine::Object>();
                script->shotPoint = aimPoint;
            }
            if (_owner) {
                _dm->id_killer = _owner->onlineId;
                _dm->team = _owner->team;
                _dm->attacker = engine::Ref<engine::Object>(object());
            }
            // The bullet gets a copy, because the next shot rewrites `_dm`. It has to arrive
            // before DoTraceDamage, which is sent without any data of its own.
            bullet->Send("SetDamageParam", std::make_shared<DamageMessage>(*_dm));
            bullet->Send("DoTraceDamage");
        }
    }
    if (muzzleFlash) {
        muzzleFlash->Emit(1);
        muzzleFlash->Play();
        _muzzleFlashTime = kFlashTime;
    }
    if (lightObj) {
        lightObj->SetEnabled(true);
        _lightTime = kLightTime;
    }
}

// Damage.

void AutoCanon::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (!dm || dead) return;
    bool cooperative = Velk::BCS && Velk::BCS->gameMode == GameMode::cooperative;
    // In cooperative mode a hit whose killer id belongs to a player is dropped before any sparks
    // or message.
    if (cooperative && PlayerScript::FromId(dm->id_killer)) return;
    // Sparks are played on the client that handles the hit; the message below carries just the
    // damage number.
    if (Velk::WHS) Velk::WHS->PlayWorldSparks(dm->damagePos, dm->damageDir, SoundMaterialType::metal);
    engine::Ref<KelvorView> view = kelvorView();
    if (view && InRoom()) {
        view->RPC("_ApplyDamage", view->owner(), {engine::Value(dm->damage)});
    } else {
        _ApplyDamage(dm->damage, {});
    }
}

void AutoCanon::_ApplyDamage(int damage, KelvorMessageInfo) {
    // On clients where `type` is not 0 this does nothing. With the default 30 health, three hits
    // of 10 leave 0, which is below 1, so the turret falls on the third.
    if (type != 0 || dead || damage <= 0) return;
    _health -= damage;
    if (_health >= 1) return;
    // Runs here first and then goes to the others, so the owner does not receive its own message.
    // The empty info has to pass IsOwnerSender.
    _Die({});
    engine::Ref<KelvorView> view = kelvorView();
    if (view && InRoom()) view->RPC("_Die", KelvorTargets::Others);
}

void AutoCanon::_Die(KelvorMessageInfo info) {
    if (dead || !IsOwnerSender(info)) return;
    // Drops the Aim chain and a removal already booked for spent ammunition, which could otherwise
    // take the turret away before kWreckRemoval is over. It must stay ahead of the CallLater
    // below.
    CancelCalls();
    dead = true;
    // The object itself stays in place, hidden and without collision, because the delayed Remove
    // still runs on it.
    for (const engine::Ref<engine::Renderer>& renderer : object()->GetAllInChildren<engine::Renderer>())
        renderer->SetEnabled(false);
    object()->SetLayer(kIgnoredByRays);
    for (const engine::Ref<engine::Collider>& collider : object()->GetAllInChildren<engine::Collider>())
        collider->SetEnabled(false);
    if (ragdoll) {
        if (engine::Ref<engine::Object> wreck =
                engine::Instantiate(ragdoll, object()->position(), object()->rotation())) {
            wreck->SetActive(true);
            CopyTransformsRecurse(*object(), *wreck);
        }
    }
    // The owner alone books the network removal; the other clients just keep their copy hidden.
    if (type != 0) return;
    engine::Ref<AutoCanon> self(this);
    CallLater(kWreckRemoval, [self] {
        if (self) self->Remove();
    });
}

void AutoCanon::Remove() { DestroyKelvorView(); }

}  // namespace velk
