// The two decisions that make a bot fight: which pawn it attacks, and whether and how it fires at it this frame. The
// shot is the pawn's ordinary shot, so hits, damage and effects follow a human's path.
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/bots/bot_config.h"
#include "game/ai/bots/bot_script.h"
#include "game/ai/bots/nav_agent_move_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "game/weapons/weapon_variants.h"

namespace velk {

namespace {

constexpr float kOwnCap = 16;           // this client's own player and items are candidates from this far
constexpr int kBotsPerPlayerCap = 4;    // ... while there are at most this many bots per player
constexpr float kItemListLife = 3;      // seconds the placed items are listed for
constexpr float kFailedTestPause = 3;   // seconds
constexpr float kTacticalClean = 0.5f;  // share of a tactical weapon's shots that leave without spread

/// The pawns of the things players have placed (turrets and the like), listed anew every few seconds.
const std::vector<engine::Ref<Pawn>>& PlacedTargets() {
    static std::vector<engine::Ref<Pawn>> listed;
    static float listedAt = -kItemListLife - 1;
    float now = engine::Time::now();
    if (now - listedAt < kItemListLife && now >= listedAt) return listed;
    listedAt = now;
    listed.clear();
    for (std::string_view tag : {"PlayerItem", "ThisPlayerItem"}) {
        for (const engine::Ref<engine::Object>& item : engine::FindTagged(tag)) {
            if (engine::Ref<Pawn> pawn = item->Get<Pawn>()) listed.push_back(pawn);
        }
    }
    return listed;
}

bool IsTeams() { return Velk::BCS && Velk::BCS->gameMode == GameMode::teams; }

engine::Vec3 AimPoint(Pawn& pawn) { return pawn.object()->position() + pawn.object()->up() * pawn.getAimHeight(); }

bool Blocked(engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 delta = to - from;
    float length = glm::length(delta);
    if (length <= 0) return false;
    return engine::Physics::Raycast({from, delta / length}, length, GameLayerMask::solid, engine::QueryTriggers::Ignore)
        .has_value();
}

}  // namespace

engine::Ref<Pawn> BotScript::FindTarget() {
    if (!_ps) return {};
    PlayerScript& self = *_ps;
    float now = engine::Time::now();
    int team = self.team;
    int players = OrdaneNetwork::room() ? static_cast<int>(OrdaneNetwork::playerList().size()) : 1;
    bool highPing = players >= 2 && Velk::BCS && OrdaneNetwork::GetPing() > Velk::BCS->fatalPing;
    if (now < _nextTarget && _target && !_target->dead) return _target;
    const BotConfig& tuning = config();
    bool sniper = self.weaponGO() && self.weaponGO()->sniper;
    float best = sniper ? tuning.distToFindForSniper : tuning.distToFind;
    engine::Ref<Pawn> candidate;
    engine::Vec3 own = object()->position();
    for (const engine::Ref<Pawn>& item : PlacedTargets()) {
        if (!item || item->dead || (IsTeams() && item->getTeam() == team)) continue;
        float d = glm::distance(item->object()->position(), own);
        if (item->type == 0) d = std::min(kOwnCap, d);
        if (d <= best) {
            candidate = item;
            best = d;
        }
    }
    int bots = Velk::BCS ? static_cast<int>(Velk::BCS->_bots.size()) : 0;
    engine::Object* weaponModel = self.weaponGO() ? self.weaponGO()->thirdPersonGO.get() : nullptr;
    engine::Vec3 sightFrom = weaponModel ? weaponModel->position() : own + engine::kUp * self.getAimHeight();
    if (Velk::BCS) {
        for (const auto& row : Velk::BCS->playersInfo) {
            engine::Ref<PlayerScript> pawn = row->ps;
            if (!pawn || pawn.get() == &self || pawn->dead || (IsTeams() && pawn->team == team)) continue;
            if (highPing && pawn->viewType != 0 && !pawn->bot) continue;
            float d = glm::distance(pawn->object()->position(), own);
            if (pawn->type == 0 && players >= 2 && bots / players <= kBotsPerPlayerCap) {
                d = std::min(kOwnCap, d);
            }
            if (d > best) continue;
            if (Blocked(AimPoint(*pawn), sightFrom)) {
                _canSee = false;
                _lastTarget = {};
                continue;
            }
            _canSee = true;
            candidate = engine::Ref<Pawn>(pawn.get());
            best = d;
        }
    }
    if (candidate != _target && _PFMS) _PFMS->ChangePath();
    _nextTarget = now + engine::Rng().Range(1.f, 3.f);
    _target = candidate;
    return _target;
}

bool BotScript::FireToTarget(engine::Ref<Pawn> other) {
    if (!_ps || !other) return false;
    PlayerScript& self = *_ps;
    engine::Ref<WeaponScript> weapon = self.weaponGO();
    if (!weapon || !weapon->thirdPersonGO) return false;
    float now = engine::Time::now();
    if (self.dead || now <= nextShootTime) return _canSee;
    const WeaponParamsObj* row = self.cw();
    engine::Vec3 aim = AimPoint(*other);
    engine::Vec3 eye = self.getCamRay().origin;
    engine::Vec3 from = weapon->thirdPersonGO->position();
    // From arm's length the weapon in hand lies past the target: the bot then looks from its eyes.
    bool armsLength = glm::distance(eye, aim) <= glm::distance(eye, from);
    if (armsLength) from = eye;
    engine::Vec3 delta = aim - from;
    engine::Vec3 flat{delta.x, 0, delta.z};
    float angle = engine::LengthSquared(flat) > 0 ? engine::Angle(object()->forward(), flat) : 0;
    PlayerConfig* playerConfig = self.playerConfig.get();
    bool inCone = weapon.As<MeleeWeapon>() || angle < (playerConfig ? playerConfig->autoaimAngle : 10.f);
    bool blocked = Blocked(aim, aim - delta);
    _canSee = !blocked;
    _canShoot = inCone && !blocked;
    if ((!blocked && !_lastTarget) || _lastTarget != other) _lastMeetTime = now;
    bool seenLongEnough = now - _lastMeetTime >= _seeTime;
    if (!row || row->DeltaShotArray.empty() || row->reloadTime.empty()) {
        nextShootTime = now + kFailedTestPause;
        _lastTarget = other;
        return _canSee;
    }
    bool inRange = row->fatalDistance >= glm::length(delta);
    // A clip that cannot pay for one more shot is reloaded, even when it is not quite empty.
    bool loaded = weapon->clips >= row->UsingBullets;
    if (_canShoot && seenLongEnough && inRange && loaded) {
        engine::Object* muzzle = weapon->shotPointTr ? weapon->shotPointTr.get() : weapon->thirdPersonGO.get();
        engine::Vec3 forward = muzzle->forward();
        engine::Vec3 origin = muzzle->position() + forward;
        // A metre past the muzzle may already be past the target: the shot then leaves from the eyes.
        if (armsLength || glm::distance(eye, aim) <= glm::distance(eye, origin)) origin = eye;
        engine::Vec3 dir = aim - origin;
        bool clean = row->weaponGroup == WeaponGroup::Tactical && engine::Rng().Fraction() < kTacticalClean;
        if (!clean) dir = engine::Euler(engine::Rng().InsideUnitSphere() * accuracy) * dir;
        if (angle < config().difAngle) {
            autoaimCoef += engine::Time::delta() * autoAimForce;
        } else {
            autoaimCoef = 0;
        }
        dir = forward + (dir - forward) * engine::Clamp01(autoaimCoef);
        self.CreateShot(origin, dir, self.currentWeapon);
        weapon->clips -= row->UsingBullets;
        nextShootTime = now + row->DeltaShotArray[0];
    } else if (weapon->clips >= row->UsingBullets) {
        if (angle > config().lostFocusAngle) nextShootTime = now + engine::Rng().Range(0.1f, 1.f);
    } else if (weapon->clipSize > 0) {
        int n = std::min(weapon->clipSize - weapon->clips, weapon->bullets);
        weapon->clips += n;
        weapon->bullets -= n;
        self.CreateRechargeSound(row->id);
        nextShootTime = now + row->reloadTime[0];
    }
    _lastTarget = other;
    return _canSee;
}

}  // namespace velk
