#include "game/battle/modes/royale/battle_royale_bot_script.h"

#include <algorithm>
#include <cmath>

#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/ai/bots/nav_agent_move_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/royale/battle_royale_controller.h"
#include "game/battle/modes/royale/loot_pickup.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {

constexpr int kLandingMelee = 16;   // the knife
constexpr float kMeshReach = 1;     // m: the bot stands on the mesh
constexpr float kLootReach = 1.2f;  // m: a bot standing this close to loot takes it
const FastInventar kSpent(InventarType::None, -1);
constexpr engine::LayerMask kGroundMask = 257;  // Default and Cubes: a bot sinks through water to its bottom
constexpr float kGroundProbe = 0.5f;            // m above the feet from which the ground is looked for
constexpr float kHomeReach = 36;                // m from its landing within which an armed bot loots
constexpr float kLookRound = 30;                // degrees a second that a holding bot turns to look round
constexpr float kWellInside = 0.75f;            // of the zone's radius: how far in a bot that ran for it goes
constexpr float kCentreReach = 12;              // m from the zone's centre within which its ground is looked for

float Horizontal(engine::Vec3 a, engine::Vec3 b) {
    return glm::distance(engine::Vec2(a.x, a.z), engine::Vec2(b.x, b.z));
}

bool WellInside(const BattleroyaleController& mode, engine::Vec3 at) {
    return Horizontal(at, mode.centerStep()) <= kWellInside * mode.zoneRadius();
}

BattleroyaleController* Royale() {
    return Velk::BCS ? dynamic_cast<BattleroyaleController*>(Velk::BCS->controller()) : nullptr;
}

std::shared_ptr<WeaponParamsObj> Row(int weaponId) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, weaponId)) return nullptr;
    return Velk::IS->weaponParams[static_cast<std::size_t>(weaponId)];
}

}  // namespace

void BattleroyaleBotScript::Describe(engine::Type<BattleroyaleBotScript>& type) {
    type.Base<BotScript>()
        .Property("isOnNavMesh", [](const BattleroyaleBotScript& self) { return self.isOnNavMesh; })
        .Property("dropping", [](const BattleroyaleBotScript& self) { return self.dropping; })
        .Property("looting", [](const BattleroyaleBotScript& self) { return static_cast<bool>(self._loot); });
}

void BattleroyaleBotScript::InternalAwake() {
    // The body starts where the drop does, high over the map; the agent would hold it in the air, so it waits until
    // the body has landed.
    dropping = true;
    _fallSpeed = 0;
    if (_PFMS) _PFMS->Slave();
}

bool BattleroyaleBotScript::Fall(float dt) {
    if (!_ps) return false;
    float gravity = Velk::BCS ? Velk::BCS->cachedGravity : -15;
    _fallSpeed = std::min(_fallSpeed - gravity * dt, _ps->saveFallVelocity);
    float step = _fallSpeed * dt;
    engine::Vec3 at = object()->position();
    engine::Ray down{at + engine::kUp * kGroundProbe, -engine::kUp};
    std::optional<engine::RaycastHit> ground = engine::Physics::Raycast(down, kGroundProbe + step, kGroundMask);
    if (!ground) {
        object()->SetPosition(at - engine::kUp * step);
        return true;
    }
    object()->SetPosition(ground->point);
    _landing = ground->point;
    _fallSpeed = 0;
    if (_PFMS) {
        _PFMS->SetPosition(ground->point);
        if (engine::Ref<engine::NavMeshAgent> agent = _PFMS->agent()) {
            agent->SetEnabled(true);
            if (!agent->isOnNavMesh()) agent->Warp(object()->position());
        }
    }
    _nextResample = 0;
    return false;
}

std::vector<FastInventar> BattleroyaleBotScript::MakeInventory() {
    std::vector<FastInventar> slots(PlayerScript::kQuickSlots, FastInventar::NONE);
    slots[2] = FastInventar(InventarType::Weapons, kLandingMelee);
    _cachedWeaponSetup.reset();
    return slots;
}

void BattleroyaleBotScript::InternalUpdate() {
    if (!_ps || _ps->dead) return;
    if (dropping) {
        // On the way down the brain neither looks for targets nor walks: not even a shot turns it.
        dropping = Fall(engine::Time::delta());
        _target = {};
        return;
    }
    engine::Ref<WeaponScript> held = _ps->weaponGO();
    std::shared_ptr<WeaponParamsObj> row = Row(_ps->currentWeapon);
    if (!held || !row || row->weaponGroup == WeaponGroup::Melee || held->bullets > 0) return;
    // Out of rounds: the slot no longer holds the weapon, yet counts as armed for the target search.
    std::vector<FastInventar> slots(_ps->fastInventar().begin(), _ps->fastInventar().end());
    slots[0] = kSpent;
    _ps->SetFastInventar(slots);
    _ps->ChoseFirstAvailWeapon();
}

void BattleroyaleBotScript::InternalDie() {
    if (_ps && _ps->weaponGO()) _ps->weaponGO()->bullets = 0;
    BotScript::InternalDie();
}

engine::Ref<Pawn> BattleroyaleBotScript::FindTarget() {
    if (dropping) return {};
    BattleroyaleController* mode = Royale();
    if (!_ps || !mode) return BotScript::FindTarget();
    float now = engine::Time::now();
    engine::Vec3 own = object()->position();
    if (!mode->IsSafe(own)) {
        if (now >= _nextLoot) {
            _nextLoot = now + 2;
            _loot = mode->NearestSafe();
            _runningIn = true;
            // The safe point is loot of the node nearest the zone's centre, which may lie outside a zone that has
            // shrunk since, or the zone itself, under the ground: then the bot makes for the ground at the centre.
            _safePoint.reset();
            if (!_loot || !_loot->Get<FastWorldPickup>() || !WellInside(*mode, _loot->position())) {
                _loot = {};
                engine::Vec3 centre = mode->centerStep();
                if (const auto& mesh = engine::ActiveNavMesh()) {
                    if (auto ground = mesh->SamplePosition({centre.x, own.y, centre.z}, kCentreReach))
                        _safePoint = ground->position;
                }
            }
        }
        _target = {};
        return {};
    }
    // Well inside again, it has what it ran for: it stays there rather than crowd the middle with all the others
    // that the zone drove in. Until then it goes on in, or the closing zone would leave it outside at once.
    if (_runningIn && WellInside(*mode, own)) {
        _runningIn = false;
        _loot = {};
        _safePoint.reset();
    }
    if (now >= _nextResample) {
        _nextResample = now + 1;
        const auto& mesh = engine::ActiveNavMesh();
        isOnNavMesh = mesh && mesh->SamplePosition(own, kMeshReach).has_value();
    }
    if (!isOnNavMesh) return {};
    if (_target && !_target->dead) return _target;
    // Armed, it first takes the loot around where it landed, fighting only whoever attacks it; then it holds there
    // and fights whoever comes in sight. Unarmed, it looks for loot wherever it lies.
    bool armed = _ps->fastInventar()[0] != FastInventar::NONE;
    if (armed && lootedHome) return BotScript::FindTarget();
    if (!_loot && now >= _nextLoot) {
        _nextLoot = now + 2;
        engine::Vec3 from = armed ? _landing : own;
        // A node whose loot has all been taken is emptied by the search, which then finds nothing: the next one is
        // searched, until some loot is found or no node has any left.
        do {
            _loot = BattleroyaleController::FindLoot(from);
        } while (!_loot && BattleroyaleController::LootNode::find(from));
        if (armed && (!_loot || glm::distance(_loot->position(), _landing) > kHomeReach)) {
            _loot = {};
            lootedHome = true;
        }
        // Loot outside the zone stays there: fetching it would cost health.
        if (_loot && !mode->IsSafe(_loot->position())) _loot = {};
    }
    return {};
}

void BattleroyaleBotScript::NonTargetMovement() {
    if (dropping) return;
    if (!_ps || !isOnNavMesh) return BotScript::NonTargetMovement();
    if (_ps->activity() == PlayerScript::PlayerActivity::Pickup) {
        _ps->PickupItemTrigger();
        _loot = {};
        return;
    }
    if (_loot && !_loot->activeSelf()) _loot = {};
    // Loot that the agent found no way to, on a roof or behind a wall, is given up for other loot: else the bot
    // would stand for good where its way ended.
    if (_loot && _PFMS && !_PFMS->IsReachable(_loot->position())) _loot = {};
    if (_runningIn && !_loot && _safePoint) {
        WalkingFollowTarget(*_safePoint);
        RotationByPFMSVelocity();
        return;
    }
    if (!_loot && lootedHome) {
        StopMovement();
        _ps->rotationYmouseX = std::fmod(_ps->rotationYmouseX + kLookRound * engine::Time::delta(), 360.f);
        return;
    }
    if (!_loot) return BotScript::NonTargetMovement();
    engine::Vec3 at = _loot->position();
    if (auto pickup = _loot->Get<FastWorldPickup>();
        pickup && glm::distance(object()->position(), at) <= kLootReach && pickup->canPickup(*_ps)) {
        pickup->Pickup(*_ps);
        _loot = {};
        return;
    }
    WalkingFollowTarget(at);
    RotationByPFMSVelocity();
}

}  // namespace velk
