#include "game/hud/hud_dead_tab.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_events.h"
#include "game/player/player_script.h"

namespace velk {

namespace {
constexpr float kKillCardSeconds = 5;

std::string HealthText(int health) { return Localize::Format("ui_killerhp", std::clamp(health, 0, 100)); }

void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void HUDDeadTab::Describe(engine::Type<HUDDeadTab>& type) {
    type.Field("killerNick", &HUDDeadTab::killerNick)
        .Field("killerHP", &HUDDeadTab::killerHP)
        .Field("killerWeaponName", &HUDDeadTab::killerWeaponName)
        .Field("killerLvlLabel", &HUDDeadTab::_killerLvlLabel)
        .Field("YouVersuskillerLabel", &HUDDeadTab::YouVersuskillerLabel)
        .Field("killMenu", &HUDDeadTab::killMenu)
        .Field("follow", &HUDDeadTab::follow)
        .Field("followLabel", &HUDDeadTab::followLabel)
        .Field("reportButton", &HUDDeadTab::reportButton)
        .Property("killCardShown", &HUDDeadTab::killCardShown);
}

bool HUDDeadTab::killCardShown() const { return killMenu && killMenu->activeSelf(); }

void HUDDeadTab::KilledPlayerFull(Pawn* killer, Pawn* victim, int weaponType) {
    auto* k = dynamic_cast<PlayerScript*>(killer);
    auto* v = dynamic_cast<PlayerScript*>(victim);
    if (k && v && k->type == 0) ++killedByMe[v->onlineId];
    if (!v || v->type != 0) return;

    // The mode rules switch the panels at the dead pawn's next update; the card's timer must run from now.
    if (!object()->activeSelf()) object()->SetActive(true);
    if (followLabel) followLabel->SetText(v->playerName());
    ShowObject(follow, false);
    ShowObject(killMenu, true);
    CancelTimedCalls();
    StartRoutine([](HUDDeadTab* self) -> engine::Routine {
        co_await engine::Seconds(kKillCardSeconds);
        self->FollowSwap();
    }(this));

    int myKills = 0, theirKills = 0;
    if (k) {
        myKills = killedByMe[k->onlineId];
        theirKills = ++killedBy[k->onlineId];
    }
    _lastKiller = k;
    if (k) {
        _displayHealth = k->health;
        if (killerNick) killerNick->SetText(k->playerName());
        if (killerHP) killerHP->SetText(HealthText(k->health));
        if (_killerLvlLabel) _killerLvlLabel->SetText(fmt::format("LVL: {}", k->levelIndex + 1));
    } else {
        if (killerNick) killerNick->SetText(Localize::T("killed_by_zombie"));
        if (killerHP) killerHP->SetText("-");
        if (_killerLvlLabel) _killerLvlLabel->SetText("");
    }
    if (killerWeaponName) killerWeaponName->SetText(KillWeaponName(weaponType));
    // TODO(backend): reporting a killer (request 1314); its button stays hidden until then.
    ShowObject(reportButton, false);
    if (YouVersuskillerLabel) {
        YouVersuskillerLabel->object()->SetActive(k != nullptr);
        if (k)
            YouVersuskillerLabel->SetText(Localize::Format("ui_youkillerfrags", myKills, theirKills, k->playerName()));
    }
}

void HUDDeadTab::Update() {
    if (!_lastKiller || _lastKiller->health == _displayHealth) return;
    _displayHealth = _lastKiller->health;
    if (killerHP) killerHP->SetText(HealthText(_displayHealth));
}

void HUDDeadTab::ClearKillsCounters() {
    killedBy.clear();
    killedByMe.clear();
}

void HUDDeadTab::FollowSwap() {
    ShowObject(killMenu, false);
    ShowObject(follow, true);
    onFollowChange();
}

void HUDDeadTab::onFollowChange() {
    if (!Velk::BCS || !Velk::BCS->ps || !Velk::BCS->ps->dead) return;
    Velk::BCS->ps->SwapFollowTarget({});
}

void HUDDeadTab::ShowFollowTarget(PlayerScript* target) {
    if (followLabel) followLabel->SetText(target ? target->playerName() : std::string("..."));
}

void HUDDeadTab::CancelTimedCalls() { StopAllRoutines(); }

void HUDDeadTab::HideKillCard() { ShowObject(killMenu, false); }

}  // namespace velk
