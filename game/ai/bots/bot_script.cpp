// The bot brain's life: attaching the brain of the game type, starting, the per-frame step that moves, turns and
// fights, wandering between waypoints, the damage the bot takes, its death and respawn.
#include "game/ai/bots/bot_script.h"

#include <cmath>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/quality.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/bots/bot_config.h"
#include "game/ai/bots/bot_kinds.h"
#include "game/ai/bots/nav_agent_move_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/domination/dominating_bot_script.h"
#include "game/battle/modes/royale/battle_royale_bot_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

// Gates FireToTarget for a bot that holds a melee weapon or nothing. The strike itself,
// MeleeAttack, needs the target within 1 unit.
constexpr float kMeleeRange = 4;
constexpr float kMeleePause = 1;     // seconds between melee attacks
constexpr float kMeshReach = 2;      // a wander point is moved onto the mesh from this far
constexpr float kVoidHeight = -100;  // below this the world is left
constexpr std::int16_t kVoidDamage = 1000;
constexpr int kVoidTeam = 10;
constexpr float kPitchGain = 100;   // the pitch follows at frame time x this
constexpr float kMinTurnSpeed = 1;  // units per second below which the body keeps its heading
constexpr int kHighestAvoidance = 4;

// Bits of the movement code that InputCode sends. They combine, so forward and left together give
// 1 | 4 = 5.
enum InputBit { kForward = 1, kBackward = 2, kLeft = 4, kRight = 8 };

BattleControllerScript* Battle() { return Velk::BCS.get(); }

// Null before a battle exists, so callers test it. Without a mode, damage is not validated by one,
// the loadout stays as rolled and nothing holds a respawn back.
GameTypeControllerBase* Mode() { return Velk::BCS ? Velk::BCS->controller() : nullptr; }

// The table row of the weapon in the pawn's hands, or null when it holds none, the index is out of
// range or the inventory is not up yet. Callers must handle null: WriteOutput then counts a weight
// of 0.
std::shared_ptr<const WeaponParamsObj> HeldRow(const PlayerScript& pawn) {
    if (!pawn.cw() || pawn.currentWeapon < 0) return nullptr;
    return Velk::IS && engine::IsIndexOf(Velk::IS->weaponParams, pawn.currentWeapon)
               ? Velk::IS->weaponParams[pawn.currentWeapon]
               : nullptr;
}

float Degrees(float radians) { return radians * 57.29578f; }

}  // namespace

void BotScript::Describe(engine::Type<BotScript>& type) {
    type.Base<Kelvor::Behaviour>()
        .Field("stupidBot", &BotScript::stupidBot)
        .Field("minimal", &BotScript::minimal)
        .Field("accuracy", &BotScript::accuracy)
        .Field("autoAimForce", &BotScript::autoAimForce)
        .Field("_kills", &BotScript::_kills)
        .Field("_deaths", &BotScript::_deaths)
        .Property("dead", [](const BotScript& self) { return self._ps && self._ps->dead; })
        .Property("team", [](const BotScript& self) { return self._ps ? self._ps->team : -1; })
        .Property("hasTarget", [](const BotScript& self) { return self._target && !self._target->dead; })
        .Property("seesTarget", [](const BotScript& self) { return self._target && self._canSee; })
        .Property("destination",
                  [](const BotScript& self) { return self._PFMS ? self._PFMS->targetPos() : engine::Vec3{0}; });
}

const BotConfig& BotScript::config() { return BotConfig::botConfig(); }

// Picks the brain class by game type; without a battle the plain BotScript is used. The minimal
// flag is set once Add has returned, and only ever switched on here, so a brain that set it itself
// keeps it.
engine::Ref<BotScript> BotScript::Attach(PlayerScript& ps, bool minimal) {
    GameType type = Battle() ? Battle()->gameType : GameType::shooter;
    engine::Ref<BotScript> brain;
    switch (type) {
        case GameType::bomb: brain = ps.object()->Add<BombBotScript>(); break;
        case GameType::gungame: brain = ps.object()->Add<GunGameBotScript>(); break;
        case GameType::random: brain = ps.object()->Add<RandomBotScript>(); break;
        case GameType::dominating: brain = ps.object()->Add<DominatingBotScript>(); break;
        case GameType::captureTheFlag: brain = ps.object()->Add<FlagBotScript>(); break;
        case GameType::battleroyale: brain = ps.object()->Add<BattleroyaleBotScript>(); break;
        default: brain = ps.object()->Add<BotScript>(); break;
    }
    if (minimal) brain->minimal = true;
    ps.SetLocalBot(brain);
    return brain;
}

void BotScript::BeginGame() { ResetBotNames(); }

// Has to run before Start and Update, which do nothing while _ps is null. InternalAwake comes last
// because overrides already use the pawn: the bomb brain may call SpawnAfterReconnect on it there.
void BotScript::Wake() {
    _ps = object()->Get<PlayerScript>();
    if (_ps) _ps->lastUpdateTime = engine::Time::now();
    _PFMS = object()->GetOrAdd<NavAgentMoveScript>();
    InternalAwake();
}

// Sets the bot up in a fixed order: team, rank values, loadout, weapon in hand. MakeInventory must
// precede ChoseFirstAvailWeapon, which has nothing to choose from otherwise, and SyncBot follows
// once team and weapon are in the record. The record is null when the pawn's owner is not a bot
// player, and those steps are then skipped.
void BotScript::Start() {
    if (!_ps) return;
    PlayerScript& ps = *_ps;
    float now = engine::Time::now();
    ps.lastUpdateTime = now;
    auto record = std::dynamic_pointer_cast<KelvorBotPlayer>(ps.owner());
    if (Battle() && Battle()->gameMode == GameMode::teams && kelvorView()) {
        const engine::Array& data = kelvorView()->instantiationData();
        // The first instantiation value carries the team. If it is missing or not a number, the
        // pawn keeps the team it has.
        int team = !data.empty() && data[0].isNumber() ? data[0].AsInt() : ps.team;
        ps.SetTeam(team);
        if (record) record->InternalCacheProperties(engine::Table{{"t", team}});
    }
    const BotConfig& bots = config();
    BotConfig::RankConfig rank = bots.getRankConfig();
    accuracy = rank.accuracy;
    autoAimForce = stupidBot ? rank.autoAimForceStupid : rank.autoAimForce;
    // A rank with a seeTime of 0 has none of its own and takes the general one.
    _seeTime = rank.seeTime != 0 ? rank.seeTime : bots.seeTime;
    _shootDist = rank.shootDist;
    RecalcAccuracy();
    rotationXTime = rank.rotationXTime;
    ps.SetFastInventar(MakeInventory());
    if (record) record->InternalCacheProperties(engine::Table{{"@w", ps.fastInventar()[0].num}});
    ps.ChoseFirstAvailWeapon();
    if (Battle() && record) Battle()->SyncBot(record);
    ps.health = ps.maxHealth();
    // Random delays keep bots that start together from shooting and moving in the same frame.
    // Until nextMoveTime passes, Update neither looks for a target nor walks.
    nextShootTime = now + engine::Rng().Range(1.f, 3.f);
    nextMoveTime = now + engine::Rng().Range(0.3f, 3.f);
    if (_PFMS) {
        _PFMS->SetPathFinderParams(ps.walkSpeed(), ps.jumpSpeed, static_cast<int>(ps.playerConfig->height));
    }
    ChangeQuality();
}

// One frame of the brain. A frozen pawn or a finished battle halts it before anything else.
// InternalUpdate and PhyUpdate run even for a dead bot, so overrides check for death themselves,
// and a fall out of the world is handled before the death test below.
void BotScript::Update() {
    if (!_ps) return;
    PlayerScript& ps = *_ps;
    float now = engine::Time::now();
    ps.lastUpdateTime = now;
    if (ps.freezed() || (Battle() && Battle()->gameProcess == GameProcess::end)) return StopMovement();
    // The driver kept the old way, stale by now, and a wandering bot would wait for it to run out.
    if (std::exchange(_halted, false)) Resume();
    InternalUpdate();
    PhyUpdate();
    if (ps.dead) {
        // The respawn time set in Die must have passed and the mode must allow it. Respawn may
        // still leave the pawn dead, hence the second test, which ends the frame.
        if (now > nextRespawnTime && (!Mode() || Mode()->canRespawn)) ps.Respawn();
        if (ps.dead) return;
    }
    if (now >= nextMoveTime) {
        // The search for a target is spread over frames by myTurn. In between, the bot goes on
        // with the target it has, as long as that one lives.
        if (ps.myTurn()) FindTarget();
        if (_target && !_target->dead) {
            EngageTarget(*_target);
        } else {
            NonTargetMovement();
        }
    }
    WriteOutput();
}

void BotScript::WriteOutput() {
    PlayerScript& ps = *_ps;
    ps.correctPlayerPos = object()->position();
    ps.correctPlayerRot = engine::Euler(0, ps.rotationYmouseX, 0);
    engine::Vec3 local = velocity();
    ps.moveDir = local;
    // Only forward movement gets full speed: a local z of 0, standing or moving purely sideways,
    // takes the backward multiplier too.
    _sprintSpeedMultiplier = engine::Normalized(local).z > 0 ? 1 : config().BackwardsSpeedMultiplier;
    std::shared_ptr<const WeaponParamsObj> row = HeldRow(ps);
    SetBotSpeed(row ? row->Weight : 0);
    InputCode();
}

// Fires first, then chooses where to walk, then strikes, then turns. The walking depends on
// whether the shot was fired, so the order matters.
void BotScript::EngageTarget(Pawn& target) {
    PlayerScript& ps = *_ps;
    float now = engine::Time::now();
    std::shared_ptr<const WeaponParamsObj> row = HeldRow(ps);
    bool melee = row && row->weaponGroup == WeaponGroup::Melee;
    float range = ps.currentWeapon < 0 || melee ? kMeleeRange : _shootDist;
    engine::Vec3 own = object()->position();
    engine::Vec3 at = target.object()->position();
    float d = glm::distance(own, at);
    bool fired = d < range && FireToTarget(engine::Ref<Pawn>(&target));
    // For a gun, d >= keep holds from half the optimal distance outwards. With an optimum of 10,
    // at d = 6 keep is 4 and the bot walks up; at d = 4 keep is 6 and it backs off. A melee bot
    // closes in to 1 unit.
    float keep = melee ? 1 : std::abs(d - config().optimalDistance);
    engine::Vec3 away = at - own;
    away.y = 0;
    away = engine::LengthSquared(away) > 0 ? -engine::Normalized(away) : engine::Vec3{0};
    // A brain that keeps its course still fires and strikes here but gets no walking order.
    // FlagBotScript::Update then sends it on to its objective.
    bool course = KeepsCourse();
    if (!course) {
        if (d >= keep) {
            WalkingFollowTarget(at);
        } else if (melee) {
            // A point about 1 unit from the target on the bot's own side, shifted by up to 0.2 so
            // the bot does not stand rigid, and levelled to the target's height.
            engine::Vec3 point = at + engine::Rng().InsideUnitSphere() * 0.2f + away;
            point.y = at.y;
            WalkingFollowTarget(point);
        } else if (d > 1 && fired && stupidBot) {
            // Its own position as the goal makes a stupid bot stand still while it shoots.
            WalkingFollowTarget(own);
        } else {
            // Measured from the target towards the bot. With keep at 6 it backs off to between 5.1
            // and 6 units from the target; when it cannot shoot, it goes to 1.7 to 2 units
            // instead.
            float r = engine::Rng().Range(0.85f, 1.f) * (_canShoot ? keep : 2.f);
            WalkingFollowTarget(at + away * r);
        }
    }
    if (melee && d < keep && now >= _nextMeleeTime) {
        _nextMeleeTime = now + kMeleePause;
        ps.MeleeAttack();
    }
    // A bot on its way turns only to a target ahead of it; one behind would have it walk backwards, at half speed.
    if (course && Behind(target)) return RotationByPFMSVelocity();
    // The look goes from the eyes to where the target is aimed at: the others rebuild the bot's hits along it.
    engine::Vec3 delta = at + target.object()->up() * target.getAimHeight() - ps.getCamRay().origin;
    float pitch = Degrees(std::atan2(delta.y, glm::length(engine::Vec2{delta.x, delta.z})));
    float dt = engine::Time::delta();
    ps.rotationXmouseY = engine::Clamp(pitch, ps.minimumY, ps.maximumY);
    ps.rotationXmouseY = engine::Lerp(ps.rotationXmouseY, pitch, kPitchGain * dt);
    ps.rotationYmouseX =
        engine::LerpAngle(ps.rotationYmouseX, Degrees(std::atan2(delta.x, delta.z)), dt * rotationXTime);
}

// Compares on the ground plane only. A negative dot product means more than 90 degrees off the
// way: moving (0, 0, 5) with the target at (3, 0, -1) gives -5, so behind. A bot slower than
// kMinTurnSpeed has no heading to compare, and the answer is false.
bool BotScript::Behind(const Pawn& target) const {
    engine::Vec3 way = globalVelocity();
    engine::Vec3 to = target.object()->position() - object()->position();
    way.y = to.y = 0;
    return engine::LengthSquared(way) >= kMinTurnSpeed * kMinTurnSpeed && glm::dot(way, to) < 0;
}

void BotScript::WalkingFollowTarget(engine::Vec3 position) {
    if (_PFMS) _PFMS->WalkingFollowTarget(position);
}

// Rolls a loadout once and returns the cached one afterwards, so the bot keeps its weapons over
// its lives while the cache stands. Row indices serve as weapon ids. The mode gets the last word,
// and its result is what is cached.
std::vector<FastInventar> BotScript::MakeInventory() {
    if (cachedInventory) return *cachedInventory;
    std::vector<int> primaries, melees;
    if (Velk::IS) {
        const auto& rows = Velk::IS->weaponParams;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i]) continue;
            WeaponGroup group = rows[i]->weaponGroup;
            if (group == WeaponGroup::Shotgun || group == WeaponGroup::Assault || group == WeaponGroup::Machinegun) {
                primaries.push_back(static_cast<int>(i));
            } else if (group == WeaponGroup::Melee) {
                melees.push_back(static_cast<int>(i));
            }
        }
    }
    std::vector<FastInventar> slots(PlayerScript::kQuickSlots, FastInventar::NONE);
    if (!primaries.empty()) slots[0] = FastInventar(InventarType::Weapons, engine::Rng().Pick(primaries));
    if (!melees.empty()) slots[2] = FastInventar(InventarType::Weapons, engine::Rng().Pick(melees));
    if (Mode()) slots = Mode()->MakeBotInventory(std::move(slots));
    cachedInventory = slots;
    return slots;
}

void BotScript::InternalRespawn() {
    if (_PFMS) _PFMS->ChangePath();
}

// Drops the weapon in hand; an override can leave this out, as RandomBotScript does.
void BotScript::InternalDie() {
    if (_ps && _ps->currentWeapon >= 0) _ps->DropWeapon(_ps->currentWeapon);
}

void BotScript::NonTargetMovement() {
    // The first bot to get here fills the list shared through the world holder, and each bot then
    // keeps its own copy. While there is no world holder, the fetch is tried again on the next
    // call.
    if (!waypointsFetched && Velk::WHS) {
        if (Velk::WHS->waypointsObjs.empty()) Velk::WHS->waypointsObjs = engine::FindTagged("Waypoint");
        waypointsObjs = Velk::WHS->waypointsObjs;
        waypointsFetched = true;
    }
    std::erase_if(waypointsObjs, [](const engine::Ref<engine::Object>& point) { return !point; });
    if (waypointsObjs.empty()) {
        // Without waypoints the bot heads for a random spot on the map, centred on the origin: a
        // sizeX of 100 gives x from -50 to 50. If no mesh lies near the spot, no order is given
        // and the next call rolls again.
        int sx = Velk::WHS ? Velk::WHS->sizeX / 2 : 0, sz = Velk::WHS ? Velk::WHS->sizeZ / 2 : 0;
        _rPos = {engine::Rng().Range(static_cast<float>(-sx), static_cast<float>(sx)), 0,
                 engine::Rng().Range(static_cast<float>(-sz), static_cast<float>(sz))};
        if (const auto& mesh = engine::ActiveNavMesh()) {
            if (auto hit = mesh->SamplePosition(_rPos, kMeshReach)) WalkingFollowTarget(hit->position);
        }
    } else if (_PFMS && _PFMS->IsNeededToChangePath()) {
        _index = engine::Rng().Range(0, static_cast<int>(waypointsObjs.size()));
        GoToPointWithOffset(waypointsObjs[_index]->position(), config().offsetDistanceFromWaypoint);
    }
    RotationByPFMSVelocity();
}

void BotScript::YouKilledPlayerFull(PlayerScript*, std::int16_t, int, bool) {
    ++_kills;
    RecalcAccuracy();
}

// Replaces just the slot the weapon belongs to and keeps the others. The cached loadout is left
// alone, so the base MakeInventory does not return this weapon later.
void BotScript::GetNewWeapon(int weaponId) {
    if (!_ps) return;
    std::vector<FastInventar> slots(_ps->fastInventar().begin(), _ps->fastInventar().end());
    slots[PlayerScript::invSlotOfWeapon(weaponId)] = FastInventar(InventarType::Weapons, weaponId);
    _ps->SetFastInventar(slots);
    _ps->ChoseFirstAvailWeapon();
}

void BotScript::ChangeQuality() {
    int quality = engine::Quality::level();
    const std::vector<int>& levels = config().navMeshQuery;
    // The quality level is an index into the configured list: with levels 0, 2, 4 a quality of 1
    // gives 2, and a quality past the end gives kHighestAvoidance.
    int avoidance = engine::IsIndexOf(levels, quality) ? levels[quality] : kHighestAvoidance;
    if (_PFMS) _PFMS->ChangeQuality(avoidance);
}

void BotScript::SetPos(engine::Vec3 pos) {
    if (_PFMS) _PFMS->SetPos(pos);
}

void BotScript::Respawn() {
    if (_PFMS) _PFMS->Stop();
    InternalRespawn();
}

// InternalDie comes first, while the weapon to drop is still in hand. The random part of up to a
// second spreads out bots that die together: a respawnTime of 5 gives 5 to 6 seconds, which Update
// waits for.
void BotScript::Die() {
    if (!_ps) return;
    InternalDie();
    ++_deaths;
    StopMovement();
    RecalcAccuracy();
    nextRespawnTime = engine::Time::now() + _ps->playerConfig->respawnTime + engine::Rng().Range(0.f, 1.f);
    _target = {};
}

engine::Vec3 BotScript::velocity() const { return _PFMS ? _PFMS->velocity() : engine::Vec3{0}; }

engine::Vec3 BotScript::globalVelocity() const { return _PFMS ? _PFMS->globalVelocity() : engine::Vec3{0}; }

void BotScript::Enable() { Resume(); }

void BotScript::Disable() { StopMovement(); }

void BotScript::Resume() {
    _halted = false;
    if (_PFMS) _PFMS->ChangePath();
}

// Halts the driver and clears the animation and move direction, which would otherwise keep their
// last values. The _halted mark makes the next Update that is not frozen or past the end call
// Resume, so a lasting stop has to be ordered again every frame.
void BotScript::StopMovement() {
    _halted = true;
    if (_ps && _ps->anim) {
        _ps->anim->SetFloat("Z", 0);
        _ps->anim->SetFloat("X", 0);
    }
    if (_PFMS) {
        _PFMS->Stop();
        _PFMS->SetEnabled(false);
    }
    if (_ps) _ps->moveDir = engine::Vec3{0};
}

// Every call rolls a new point, with each axis off by at most the offset, at the height of pos. It
// is moved onto the mesh if one is within kMeshReach, else used as it is. Base wandering therefore
// calls this only when the driver wants a new path.
void BotScript::GoToPointWithOffset(engine::Vec3 pos, float offset) {
    engine::Vec3 r = engine::Rng().InsideUnitSphere();
    engine::Vec3 candidate{pos.x + r.x * offset, pos.y, pos.z + r.z * offset};
    if (const auto& mesh = engine::ActiveNavMesh()) {
        if (auto hit = mesh->SamplePosition(candidate, kMeshReach)) candidate = hit->position;
    }
    WalkingFollowTarget(candidate);
}

void BotScript::RotationByPFMSVelocity() {
    engine::Vec3 v = globalVelocity();
    if (glm::length(v) < kMinTurnSpeed || !_ps) return;
    PlayerScript& ps = *_ps;
    float dt = engine::Time::delta();
    // The pitch drifts slowly towards a fresh random angle each frame, so a walking bot seems to
    // look about. The yaw follows the way it moves: 0 along +z, 90 along +x.
    ps.rotationXmouseY =
        engine::Clamp(engine::LerpAngle(ps.rotationXmouseY, engine::Rng().Range(ps.minimumY, ps.maximumY), dt),
                      ps.minimumY, ps.maximumY);
    ps.rotationYmouseX = engine::LerpAngle(ps.rotationYmouseX, Degrees(std::atan2(v.x, v.z)), dt * rotationXTime);
}

void BotScript::SetBotSpeed(float weaponWeight) {
    if (!_PFMS || !_ps) return;
    // The weight is added after the multiplier and is not scaled by it: a sprint speed of 6 at 0.5
    // with a weight of 1 gives 4.
    _PFMS->SetPathFinderParams(_ps->sprintSpeed * _sprintSpeedMultiplier + weaponWeight, _ps->jumpSpeed,
                               static_cast<int>(_ps->playerConfig->height));
}

void BotScript::InputCode() {
    engine::Vec3 v = velocity();
    int code = (v.z > 0 ? kForward : 0) | (v.z < 0 ? kBackward : 0) | (v.x < 0 ? kLeft : 0) | (v.x > 0 ? kRight : 0);
    // Sent only on a change, so a bot that walks steadily costs no traffic.
    if (code == _lastInputCode) return;
    _lastInputCode = code;
    if (OrdaneNetwork::inRoom() && !OrdaneNetwork::offlineMode() && kelvorView()) {
        kelvorView()->RPC("_RcvInput", KelvorTargets::Others, {code});
    }
}

// Kills a bot that fell below kVoidHeight through the ordinary damage path, with itself as the
// killer. The weapon type of -1 can never count as a headshot in RealApplyDamage.
void BotScript::PhyUpdate() {
    if (!_ps || _ps->dead || object()->position().y >= kVoidHeight) return;
    auto record = std::make_shared<DamageMessage>();
    record->damage = kVoidDamage;
    record->weaponType = -1;
    record->id_killer = _ps->onlineId;
    record->team = kVoidTeam;
    record->damagePos = object()->position();
    _ps->ApplyDamage(record);
}

void BotScript::RealApplyDamage(engine::Ref<Pawn> attacker, std::int16_t weaponType, std::int16_t damage,
                                engine::Vec3 fromPos, engine::Vec3 hitPos, const KelvorMessageInfo& info) {
    if (!_ps || _ps->dead) return;
    PlayerScript& ps = *_ps;
    // A refused hit returns before anything changes: it costs no health and does not turn the bot
    // on the attacker either.
    if (Mode() && !Mode()->ValidateDamage(attacker.get(), weaponType, damage, fromPos, hitPos, info.timestamp()))
        return;
    bool blast = weaponType == static_cast<int>(WeaponType::Ignition) ||
                 weaponType == static_cast<int>(WeaponType::Molotov) ||
                 weaponType == static_cast<int>(WeaponType::Grenade);
    if (attacker && blast && Battle() &&
        !Battle()->ValidateExplosionDamage(ps, attacker->onlineId, object()->position(), weaponType)) {
        return;
    }
    if (attacker && attacker.get() != static_cast<Pawn*>(&ps)) {
        // Only a new attacker resets the shooting delay. If each hit did, steady fire from the
        // current target would keep pushing the bot's own shot back.
        if (attacker != _target) nextShootTime = engine::Time::now() + engine::Rng().Range(0.1f, 0.3f);
        _target = attacker;
        // FlagBotScript::KeepsCourse reads this to let a bot that was just hit leave its way and
        // fight.
        _hitTime = engine::Time::now();
    }
    // The hit's height above the bot's position decides: with a head height of 1.5 and the bot at
    // y 10, a hit at 11.6 counts and one at 11.5 does not.
    bool headshot = weaponType >= 0 && hitPos.y - object()->position().y > ps._headHeight();
    if (headshot && attacker) {
        if (engine::Ref<PlayerScript> shooter = attacker.As<PlayerScript>()) {
            std::shared_ptr<const WeaponParamsObj> row = HeldRow(*shooter);
            if (shooter->currentWeapon >= 1 && row && row->bulletGroup == BulletGroup::Rockets) headshot = false;
        }
    }
    // Damage equal to the health left kills: 30 against 30 leaves 0.
    if (ps.health - damage <= 0) {
        // A hit without an attacker (the world, a blast whose thrower has gone) credits nobody.
        int killer = attacker ? attacker->onlineId : 0;
        ps.Die(killer, ps.pointsForKillMe, headshot, weaponType, damage);
    } else {
        ps.health -= damage;
    }
}

}  // namespace velk
