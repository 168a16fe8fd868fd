/*
 * Runs the local player's climb up the weapon ladder and the announcements about everyone else's.
 * InternalAwake turns the configured stages into two ladders, one for players and one for bots.
 * The local player's kills raise the level, and the level picks the slots that the pawn is given.
 * The client that finishes the ladder raises the winner event, which ends the battle as a loss
 * wherever it is received. Update works apart from that: it reads the shared player rows and never
 * changes the local level.
 */
#include "game/battle/modes/gun_game_controller.h"

#include <algorithm>

#include "engine/base/log.h"
#include "game/backend/asset_holders.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/mode_config.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/battle/modes/small_modes.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_panels.h"
#include "game/hud/ui_hud.h"
#include "game/net/ordane_network.h"
#include "game/player/look/dress_script.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {

const engine::Color kYellow{1, 0.92f, 0.016f, 1};
const engine::Color kGreen{0.3f, 0.85f, 0.48f, 1};

// Null while ASS3 is not set, and ChangeMaterial takes null as the order to give the old look
// back.
std::shared_ptr<engine::Material> LeadMaterial() { return Velk::ASS3 ? Velk::ASS3->leadMat : nullptr; }

}  // namespace

void GunGameController::Describe(engine::Type<GunGameController>& type) {
    type.Base<ShooterController>()
        .Property("level", [](const GunGameController& self) { return self.level(); })
        .Property("killcnt", [](const GunGameController& self) { return self.killcnt(); })
        .Property("finalLevel", [](const GunGameController& self) { return self.finalLevel(); });
}

void GunGameController::InternalAwake() {
    // The base goes first, so that the switches set below have the last word.
    ShooterController::InternalAwake();
    canUseSpecItems = false;
    canDropWeapon = false;
    canShowShop = false;
    canUseKillstreak = false;
    _canCustomizeSetsAndLoadouts = false;
    autoRespawn = true;
    config = modes::GameConfig<GunGameConfigObj>();
    std::vector<modes::LadderStage> stages;
    _finalLevel = 0;
    for (const GunGameConfigObj::Weapons& stage : config->weapon) {
        stages.push_back({stage.weaponGroup, stage.count});
        // Stages of 3, 2 and 1 steps give a final level of 6: levels 0 to 5 are played, and
        // reaching 6 wins.
        _finalLevel += stage.count;
    }
    if (Velk::IS) {
        const auto& rows = Velk::IS->weaponParams;
        // Both ladders come from the same stages and room code; they differ only in the weapon
        // rows they may draw from.
        _wlist = modes::BuildGunGameLadder(stages, rows, modes::RoomCode(), config->KnifeId);
        _botLadder = modes::BuildGunGameLadder(stages, modes::BotWeapons(rows), modes::RoomCode(), config->KnifeId);
    }
    for (FastInventar step : _wlist) Velk::RM.Precache(step);
    for (FastInventar step : _botLadder) Velk::RM.Precache(step);
}

void GunGameController::Start() { ShowHudTimer(false); }

void GunGameController::BeginGame() {
    ShooterController::BeginGame();
    RefreshHud();
    if (UIHUD* shown = Hud()) {
        if (HUDDeadTab* tab = shown->deadTabScript()) tab->HideSets();
    }
    ShowHudTimer(false);
}

std::vector<FastInventar> GunGameController::RealMakeInventory(std::vector<FastInventar> fi, int level) const {
    return modes::GunGameSlots(std::move(fi), _wlist, level, knifeId());
}

std::vector<FastInventar> GunGameController::MakeInventory(std::vector<FastInventar> fi) {
    return RealMakeInventory(std::move(fi), _level);
}

// With killsInRow at 2, the first kill leaves the count at 1, and the second raises the level and
// starts the count again at 0. Warm-up kills are not counted.
void GunGameController::PlayerDeadByMe(PlayerScript&) {
    if (_warmup) return;
    ++_killcnt;
    if (!Velk::BCS || Velk::BCS->gameProcess != GameProcess::game) return;
    if (_killcnt >= config->killsInRow) {
        ++_level;
        _killcnt = 0;
        if (_level >= _finalLevel) {
            // Tells the other clients before this one ends its own game; their OnEvent turns the
            // event into a loss.
            RaiseModeWinner();
            EndGame(true, EndGameType::win);
        }
        if (engine::Ref<PlayerScript> own = Velk::BCS->ps) {
            // The order matters: the slots are built from the level just raised, a weapon is then
            // chosen from them, and the pawn is synchronized last.
            own->SetFastInventar(MakeInventory());
            own->ChoseFirstAvailWeapon();
            own->SynhronizePlayer();
        }
    }
    RefreshHud();
}

void GunGameController::OnEvent(std::uint8_t code, const engine::Value&, int) {
    if (code == kModeWinnerEvent) EndGame(true, EndGameType::lose);
}

// Accepts a hit by its weapon: a negative type, which is no weapon row, any melee row, or a weapon
// found on either ladder. The bots' ladder has to be asked too, as their steps can hold weapons
// that the players' ladder lacks.
bool GunGameController::ValidateDamage(Pawn*, int weaponType, int, engine::Vec3, engine::Vec3, double) {
    if (weaponType < 0) return true;
    if (Velk::IS && engine::IsIndexOf(Velk::IS->weaponParams, weaponType)) {
        const auto& row = Velk::IS->weaponParams[static_cast<std::size_t>(weaponType)];
        if (row && row->weaponGroup == WeaponGroup::Melee) return true;
    }
    auto onLadder = [&](const std::vector<FastInventar>& ladder) {
        return std::any_of(ladder.begin(), ladder.end(), [&](FastInventar item) { return item.num == weaponType; });
    };
    return onLadder(_wlist) || onLadder(_botLadder);
}

void GunGameController::Update() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || battle->gameProcess != GameProcess::game || !battle->ps || !config) return;
    int steps = static_cast<int>(_wlist.size());
    for (const std::shared_ptr<PlayerInfo>& row : battle->playersInfo) {
        // The first look at an id creates its entry as false; the reference lets the assignment
        // below stay in the map.
        bool& announced = knifeTake[row->onlineId];
        // An estimate from frags: 7 frags at 2 kills a step give step 3. On a ladder of 6 steps
        // the knife is step 5, reached at 10 frags.
        int step = config->killsInRow > 0 ? row->Frags / config->killsInRow : 0;
        // Without a pawn there is nothing to paint, so the announcement stays open and is tried
        // again on a later update.
        if (step >= steps - 1 && !announced && row->ps) {
            ShowSystemMessage(Localize::Format("ui_leaderhaveknife", row->Name), kYellow, config->knifetime);
            if (Velk::ASS4) PlayClip(Velk::ASS4->playergetknife);
            ChangeMaterial(*row->ps, LeadMaterial());
            announced = true;
        }
    }
    if (!battle->playersInfo.empty()) {
        // Relies on the rows being ordered with the leader in front. The check for frags keeps the
        // start of a battle, when nobody has scored, without a leader.
        const std::shared_ptr<PlayerInfo>& first = battle->playersInfo.front();
        if (first->ps && first->ps->frags > 0 && first->ps != PlayerLeader) {
            if (Velk::ASS4) PlayClip(Velk::ASS4->gunleaderswich);
            LeaderSwitched(*first->ps);
        }
    }
    if (OrdaneNetwork::isMasterClient()) TransportRespawnTick();
}

void GunGameController::LeaderSwitched(PlayerScript& newLeader) {
    engine::Ref<PlayerScript> old = PlayerLeader;
    PlayerLeader = engine::Ref<PlayerScript>(&newLeader);
    // The own pawn, type 0 and no bot, gets a message of its own and is not painted.
    if (newLeader.type != 0 || newLeader.bot) {
        ChangeMaterial(newLeader, LeadMaterial());
        ShowSystemMessage(Localize::Format("ui_newleader", newLeader.playerName()), engine::kWhite, config->leadertime);
    } else {
        ShowSystemMessage(Localize::T("ui_youleader"), kGreen, config->youleadertime);
    }
    // A former leader who has been announced with the knife keeps the material, which marks the
    // knife as well as the lead.
    if (old && old != PlayerLeader && !knifeTake[old->onlineId]) {
        ChangeMaterial(*old, nullptr);
        engine::Log("=============> Last leader : {}", old->playerName());
    }
}

// The body only: the weapon in its hand keeps its own look, and is replaced with every change of weapon anyway.
void GunGameController::ChangeMaterial(PlayerScript& lead, const std::shared_ptr<engine::Material>& mat) {
    engine::Ref<DressScript> dress = lead.object()->GetInChildren<DressScript>(engine::Search::All);
    // Without a DressScript the search covers the whole pawn, held weapon included, which is why
    // weapon parts are skipped below.
    engine::Object& body = dress ? *dress->object() : *lead.object();
    for (const engine::Ref<engine::MeshRenderer>& part :
         body.GetAllInChildren<engine::MeshRenderer>(engine::Search::All)) {
        if (part->object()->GetInParents<WeaponScript>()) continue;
        auto kept = _normalLooks.find(part);
        if (!mat) {
            // A part with no saved look was never painted, so asking for the old look twice
            // changes nothing.
            if (kept == _normalLooks.end()) continue;
            part->SetSharedMaterials(kept->second);
            _normalLooks.erase(kept);
            continue;
        }
        // Only the first painting saves the look. A pawn painted as leader and again for the knife
        // would otherwise have the lead material saved as its normal one.
        if (kept == _normalLooks.end()) _normalLooks.emplace(part, part->sharedMaterials());
        part->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(
            std::max<std::size_t>(part->sharedMaterials().size(), 1), mat));
    }
}

bool GunGameController::wearsLeadMaterial(const PlayerScript& pawn) const {
    std::vector<engine::Ref<engine::MeshRenderer>> parts =
        pawn.object()->GetAllInChildren<engine::MeshRenderer>(engine::Search::All);
    // A part is in the map only while it is painted, since giving the look back erases its entry.
    return std::any_of(parts.begin(), parts.end(), [&](const auto& part) { return _normalLooks.contains(part); });
}

void GunGameController::RefreshHud() {
    UIHUD* shown = Hud();
    // The cast gives null when another mode's panel or none is up, and the refresh is then
    // skipped.
    auto* panel = shown ? dynamic_cast<HUDGunGame*>(shown->curstat()) : nullptr;
    if (!panel) return;
    panel->killcnt = _killcnt;
    panel->level = _level;
    panel->_wlist = _wlist;
    panel->Refresh();
}

}  // namespace velk
