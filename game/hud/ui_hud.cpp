#include "game/hud/ui_hud.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/hud/fast_inventar_panel.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_events.h"
#include "game/hud/hud_values.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {
constexpr float kHitMarkerSeconds = 0.3f;

void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}
template <class T>
void ShowWidget(const engine::Ref<T>& widget, bool shown) {
    if (widget) ShowObject(widget->object(), shown);
}
}  // namespace

void UIHUD::Describe(engine::Type<UIHUD>& type) {
    type.Field("hp", &UIHUD::hp)
        .Field("armor", &UIHUD::armor)
        .Field("stamina", &UIHUD::stamina)
        .Field("ammo", &UIHUD::ammo)
        .Field("frags", &UIHUD::frags)
        .Field("recharge", &UIHUD::recharge)
        .Field("CrouchSprites", &UIHUD::CrouchSprites)
        .Field("kills", &UIHUD::kills)
        .Field("killBanner", &UIHUD::killBanner)
        .Field("weapons", &UIHUD::weapons)
        .Field("crosshair", &UIHUD::crosshair)
        .Field("respawnBanner", &UIHUD::respawnBanner)
        .Field("damages", &UIHUD::damages)
        .Field("hitMarkerGO", &UIHUD::hitMarkerGO)
        .Field("hudOff", &UIHUD::hudOff)
        .Field("deadTab", &UIHUD::deadTab)
        .Property("isVisible", &UIHUD::isVisible, &UIHUD::SetVisible);
}

PlayerScript* UIHUD::playerScript() const { return Velk::BCS ? Velk::BCS->ps.get() : nullptr; }

HUDDeadTab* UIHUD::deadTabScript() const { return deadTab ? deadTab->Get<HUDDeadTab>().get() : nullptr; }

void UIHUD::Init() {
    if (weapons) weapons->object()->Get<engine::Widget>()->alpha = 0;
    ShowDead(false);
    ShowReload(-1);
}

void UIHUD::BeginGame() {
    ShowWidget(ammo, true);
    if (frags && frags->object()->parent()) {
        ShowObject(frags->object()->parent(), !Velk::BCS || Velk::BCS->gameMode != GameMode::cooperative);
    }
}

void UIHUD::SetVisible(bool visible) {
    _isVisible = visible;
    object()->SetActive(visible);
}

void UIHUD::Update() {
    PlayerScript* pawn = playerScript();
    if (!pawn) return;
    float now = engine::Time::now();
    if (hitMarkerGO && _redTime < now) ShowObject(hitMarkerGO, false);
    if (hp) hp->SetValue(static_cast<float>(pawn->health));
    if (armor) armor->SetValue(static_cast<float>(pawn->armor));
    if (stamina) {
        stamina->SetMaxValue(pawn->maxStamina);
        stamina->SetValue(pawn->stamina());
    }
    if (ammo) {
        int w = pawn->currentWeapon;
        const auto* table = Velk::IS ? &Velk::IS->weaponParams : nullptr;
        const WeaponParamsObj* row =
            table && engine::IsIndexOf(*table, w) ? (*table)[static_cast<std::size_t>(w)].get() : nullptr;
        bool shown = row && row->UsingBullets >= 1;
        ShowWidget(ammo, shown);
        if (shown && pawn->weaponGOScript) {
            ammo->Show(pawn->weaponGOScript->clips, pawn->weaponGOScript->bullets, row->BulletsType);
        }
    }
    if (frags) {
        bool coop = Velk::BCS && Velk::BCS->gameMode == GameMode::cooperative;
        frags->SetText(std::to_string(coop ? pawn->kills : pawn->frags));
    }
}

void UIHUD::DamageShow() {
    ShowObject(hitMarkerGO, true);
    _redTime = engine::Time::now() + kHitMarkerSeconds;
}

void UIHUD::ChoseWeapon(int num) {
    ShowWeaponsSelect();
    if (weapons) weapons->CurrentSlot(num);
}

void UIHUD::ShowWeaponsSelect() {
    if (!weapons) return;
    weapons->object()->Get<engine::Widget>()->alpha = 1;
    ShowObject(weapons->object(), true);
}

void UIHUD::ShowReload(float progress) {
    if (!recharge.empty()) ShowWidget(recharge[0], progress >= 0);
    if (recharge.size() > 1 && recharge[1] && progress >= 0) recharge[1]->fillAmount = std::min(progress, 1.f);
}

void UIHUD::ShowDead(bool dead) {
    ShowObject(hudOff, !dead);
    ShowObject(deadTab, dead);
}

void UIHUD::ChangeCrouchState(bool isCrouch) {
    if (!CrouchSprites.empty()) ShowWidget(CrouchSprites[0], isCrouch);
    if (CrouchSprites.size() > 1) ShowWidget(CrouchSprites[1], !isCrouch);
}

}  // namespace velk
