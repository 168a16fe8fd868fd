#include "game/battle/modes/bomb/bomb_script.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/battle/modes/ground.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_values.h"
#include "game/hud/ui_hud.h"
#include "game/player/player_script.h"
#include "game/progression/task_box.h"

namespace velk {

namespace {

constexpr float kForgetSapper = 1.5f;  // seconds without a touch after which the sapper is forgotten
constexpr float kTouchGap = 0.5f;      // seconds without a touch that lose a running defuse or plant
constexpr float kTakeReach = 1.5f;     // units from the lying bomb at which a pawn of team 0 takes it
constexpr float kTakeRetry = 0.5f;     // seconds between two requests of one client to take it
constexpr float kPlantReach = 2.2f;    // units that the planter may stray from where he began
constexpr float kCarriedScale = 0.6f;  // the bomb on its carrier's back
constexpr int kAttackers = 0;          // the team that carries and plants the bomb

PlayerScript* PawnOfOnlineId(int onlineId) {
    if (!Velk::BCS || onlineId == 0) return nullptr;
    for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
        if (row->ps && row->ps->onlineId == onlineId) return row->ps.get();
    }
    return nullptr;
}

/// The pawn is played on this client: the own pawn or a bot hosted here.
bool PlayedHere(PlayerScript& pawn) { return pawn.localBot || (Velk::BCS && Velk::BCS->ps.get() == &pawn); }

/// The own pawn takes the bomb in hand, in its quick slot; a bot carries it on its back alone.
void HandOut(PlayerScript& pawn) {
    if (pawn.bot || !PlayedHere(pawn)) return;
    std::vector<FastInventar> slots(pawn.fastInventar().begin(), pawn.fastInventar().end());
    slots[BombController::kBombSlot] = FastInventar(InventarType::Weapons, BombController::BOMB_ID());
    pawn.SetFastInventar(slots);
    pawn.ChoseFastInventar(BombController::kBombSlot);
}

/// The bomb leaves its carrier's hand: dropped with him or planted.
void TakeBack(PlayerScript* pawn) {
    if (!pawn || pawn->bot || !PlayedHere(*pawn)) return;
    bool inHand = pawn->currentWeapon == BombController::BOMB_ID();
    pawn->RemoveWeapon(BombController::BOMB_ID());
    if (inHand) pawn->ChoseFirstAvailWeapon();
}

bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void BombScript::Describe(engine::Type<BombScript>& type) {
    type.Property("disarmed", &BombScript::disarmed, &BombScript::SetDisarmed)
        .Property("defusing", &BombScript::defusing)
        .Property("planting", &BombScript::planting)
        .Property("planted", &BombScript::planted)
        .Property("state", [](const BombScript& self) { return static_cast<int>(self._state); })
        .Property("carrier", &BombScript::carrierId);
}

float BombScript::reloadTime() { return BombController::config ? BombController::config->timeToDifuse : 5.f; }

void BombScript::SetDisarmed(bool value) {
    _disarmed = value;
    if (value) _defusing = false;
}

PlayerScript* BombScript::carrier() const { return _state == BombState::carried ? _carrier.get() : nullptr; }

void BombScript::ActivateByPlayer(PlayerScript& player) {
    if (_disarmed) return;
    float now = engine::Time::now();
    if (_state == BombState::carried) {
        if (_carrier.get() != &player || player.dead) return;
        engine::Vec3 at = player.object()->position();
        BombController* mode = BombController::controller();
        if (!mode || !mode->canPlant(at)) return;
        _plantTick = now;
        if (_planting) return;
        _planting = true;
        _plantStart = now;
        _plantPos = at;
        return;
    }
    if (_state != BombState::planted) return;
    rechargingWeaponTick = now;
    if (player.team == kAttackers || _defusing) return;
    _defusing = true;
    rechargingWeaponStart = now;
    _sapper = engine::Ref<PlayerScript>(&player);
}

PlayerScript* BombScript::GetPossibleSapper() const {
    if (_sapper) return _sapper.get();
    if (_possibleSapper && !_possibleSapper->dead) return _possibleSapper.get();
    return nullptr;
}

void BombScript::SetPossibleSapper(PlayerScript* player) {
    _possibleSapper = player ? engine::Ref<PlayerScript>(player) : engine::Ref<PlayerScript>{};
}

void BombScript::Update() {
    float now = engine::Time::now();
    switch (_state) {
        case BombState::lying: OfferToLocalPawns(); return;
        case BombState::carried: {
            PlayerScript* pawn = _carrier.get();
            if (!pawn) {
                // The carrier has left the battle: every client lets the bomb fall where it saw him last.
                LieAt(_lastCarrierPos);
                return;
            }
            _lastCarrierPos = pawn->object()->position();
            if (!pawn->dead) Follow(*pawn);
            if (pawn->dead) {
                StopPlanting();
                // His own client tells where it fell; the others show it there at once.
                if (PlayedHere(*pawn) && !_dropAsked) {
                    _dropAsked = true;
                    if (BombController* mode = BombController::controller())
                        mode->SendBombDropped(_carrierId, _lastCarrierPos);
                }
                LieAt(_lastCarrierPos);
                return;
            }
            if (!_planting) return;
            BombController* mode = BombController::controller();
            bool keeps = now - _plantTick <= kTouchGap && glm::distance(_lastCarrierPos, _plantPos) <= kPlantReach &&
                         mode && mode->canPlant(_plantPos);
            if (!keeps) return StopPlanting();
            if ((now - _plantStart) / plantTime < 1) return;
            StopPlanting();
            if (PlayedHere(*pawn)) mode->SendBombPlanted(_carrierId, _lastCarrierPos);
            return;
        }
        case BombState::planted: break;
    }
    if (_sapper && now - rechargingWeaponTick > kForgetSapper) _sapper = {};
    if (!_defusing) return;
    bool sapperDead = _sapper && _sapper->dead;
    if (sapperDead || now - rechargingWeaponTick > kTouchGap) {
        _defusing = false;
        return;
    }
    if ((now - rechargingWeaponStart) / reloadTime() >= 1) BombDisarm();
}

void BombScript::OfferToLocalPawns() {
    float now = engine::Time::now();
    BombController* mode = BombController::controller();
    if (_disarmed || now < _nextTakeRequest || !mode || !Velk::BCS) return;
    if (Velk::BCS->gameProcess != GameProcess::game) return;
    engine::Vec3 at = object()->position();
    for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
        PlayerScript* pawn = row->ps.get();
        if (!pawn || pawn->dead || pawn->team != kAttackers || !PlayedHere(*pawn)) continue;
        engine::Vec3 offset = pawn->object()->position() - at;
        if (std::hypot(offset.x, offset.z) > kTakeReach || std::abs(offset.y) > kTakeReach) continue;
        _nextTakeRequest = now + kTakeRetry;
        mode->SendBombTaken(pawn->onlineId);
        return;
    }
}

bool BombScript::ApplyTaken(int playerId) {
    if (_state != BombState::lying || _disarmed) return false;
    PlayerScript* pawn = PawnOfOnlineId(playerId);
    if (!pawn || pawn->dead || pawn->team != kAttackers) return false;
    _state = BombState::carried;
    _carrierId = playerId;
    _carrier = engine::Ref<PlayerScript>(pawn);
    _lastCarrierPos = pawn->object()->position();
    _dropAsked = false;
    if (engine::Ref<engine::RigidBody> body = object()->Get<engine::RigidBody>()) body->SetKinematic(true);
    if (engine::Ref<engine::Collider> collider = object()->Get<engine::Collider>()) collider->SetEnabled(false);
    object()->SetLocalScale(engine::Vec3(kCarriedScale));
    Follow(*pawn);
    HandOut(*pawn);
    return true;
}

bool BombScript::ApplyDropped(int playerId, engine::Vec3 position) {
    // The carrier's own client names the place; the others may already show it lying near there.
    bool fromCarrier = _state == BombState::carried && _carrierId == playerId;
    bool correction = _state == BombState::lying && _carrierId == playerId && playerId != 0;
    if ((!fromCarrier && !correction) || !Finite(position)) return false;
    if (glm::distance(position, _lastCarrierPos) > BombController::kDropReach) position = _lastCarrierPos;
    LieAt(position);
    return true;
}

bool BombScript::ApplyPlanted(int playerId, engine::Vec3 position) {
    if (_state != BombState::carried || _carrierId != playerId || _disarmed || !Finite(position)) return false;
    BombController* mode = BombController::controller();
    if (!mode || !mode->canPlant(position)) return false;
    StopPlanting();
    LieAt(position);
    _state = BombState::planted;
    return true;
}

void BombScript::LieAt(engine::Vec3 position) {
    // On the ground under the place, where every pawn's feet can reach it.
    position = modes::GroundUnder(position);
    TakeBack(_carrier.get());
    _state = BombState::lying;
    _carrier = {};
    _planting = false;
    object()->SetLocalScale(engine::Vec3(1));
    object()->SetRotation(engine::Quat{1, 0, 0, 0});
    object()->SetPosition(position);
    object()->SetActive(true);
    if (engine::Ref<engine::Collider> collider = object()->Get<engine::Collider>()) collider->SetEnabled(true);
    // It rests on the ground found above; a falling body would sink through the blocks of the world.
    if (engine::Ref<engine::RigidBody> body = object()->Get<engine::RigidBody>()) body->SetKinematic(true);
}

void BombScript::StopPlanting() { _planting = false; }

void BombScript::Follow(PlayerScript& pawn) {
    // It rides on the carrier's back without becoming part of him, so that it outlives a pawn that goes away.
    const engine::Ref<engine::Object>& holder = pawn.flagHolder ? pawn.flagHolder : pawn.object();
    object()->SetPosition(holder->position());
    object()->SetRotation(holder->rotation());
}

void BombScript::BombDisarm() {
    if (BombController* mode = BombController::controller()) mode->BombDisarm();
    SetDisarmed(true);
    if (_sapper && _sapper->type == 0 && !_sapper->bot && Velk::OH) {
        engine::Array task{engine::Value(static_cast<int>(data::SubTaskType::DefuseBomb)), engine::Value(1)};
        Velk::OH->object()->Send("AddValueOtherTask", engine::Value(std::move(task)));
    }
}

void BombScript::UpdateHUD() {
    UIHUD* hud = Velk::BCS ? Velk::BCS->hud.get() : nullptr;
    if (!hud || !hud->activityProgress) return;
    PlayerScript* own = Velk::BCS->ps.get();
    float now = engine::Time::now();
    const char* format = nullptr;
    float elapsed = 0, needed = 0;
    if (_defusing && own && _sapper.get() == own) {
        format = "disarm_msg";
        elapsed = now - rechargingWeaponStart;
        needed = reloadTime();
    } else if (_planting && own && carrier() == own) {
        format = "plant_msg";
        elapsed = now - _plantStart;
        needed = plantTime;
    }
    if (format && elapsed < needed) {
        HUDBar& bar = *hud->activityProgress;
        bar.format = Localize::T(format);
        bar.showOneMinus = true;
        bar.SetMaxValue(needed);
        bar.SetValue(elapsed);
        hud->ActivityMessage(Localize::Format(format, needed - elapsed));
        hud->ActivityProgress();
    } else {
        hud->activityProgress->object()->SetActive(false);
    }
}

void BombScript::Respawn() {
    _disarmed = false;
    _defusing = false;
    _sapper = {};
    _possibleSapper = {};
    _carrierId = 0;
    _dropAsked = false;
    _nextTakeRequest = 0;
    LieAt(object()->position());
}

}  // namespace velk
