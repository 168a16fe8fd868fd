#include "game/battle/modes/bomb/bomb_script.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/bomb/bomb_controller.h"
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
constexpr float kTouchGap = 0.5f;      // seconds without a touch that lose a running defuse
constexpr float kFallTime = 1;         // seconds the respawned bomb falls before it lies still

}  // namespace

void BombScript::Describe(engine::Type<BombScript>& type) {
    type.Property("disarmed", &BombScript::disarmed, &BombScript::SetDisarmed)
        .Property("defusing", &BombScript::defusing);
}

float BombScript::reloadTime() { return BombController::config ? BombController::config->timeToDifuse : 5.f; }

void BombScript::SetDisarmed(bool value) {
    _disarmed = value;
    if (value) _defusing = false;
}

void BombScript::ActivateByPlayer(PlayerScript& player) {
    if (_disarmed) return;
    float now = engine::Time::now();
    rechargingWeaponTick = now;
    if (player.team == 0 || _defusing) return;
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
    if (_sapper && now - rechargingWeaponTick > kForgetSapper) _sapper = {};
    if (!_defusing) return;
    bool sapperDead = _sapper && _sapper->dead;
    if (sapperDead || now - rechargingWeaponTick > kTouchGap) {
        _defusing = false;
        return;
    }
    if ((now - rechargingWeaponStart) / reloadTime() >= 1) BombDisarm();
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
    float elapsed = engine::Time::now() - rechargingWeaponStart;
    bool own = _sapper && Velk::BCS->ps && _sapper.get() == Velk::BCS->ps.get();
    if (_defusing && own && elapsed < reloadTime()) {
        HUDBar& bar = *hud->activityProgress;
        bar.format = Localize::T("disarm_msg");
        bar.showOneMinus = true;
        bar.SetMaxValue(reloadTime());
        bar.SetValue(elapsed);
        hud->ActivityMessage(Localize::Format("disarm_msg", reloadTime() - elapsed));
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
    _settling.Stop();
    _settling = StartRoutine(_Settle());
}

engine::Routine BombScript::_Settle() {
    engine::Ref<engine::RigidBody> body = object()->Get<engine::RigidBody>();
    if (!body) co_return;
    body->SetKinematic(false);
    co_await engine::Seconds(kFallTime);
    if (body) body->SetKinematic(true);
}

}  // namespace velk
