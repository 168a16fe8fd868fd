/*
 * Runs a domination battle around one sorted list of points, which feeds the HUD stars, the
 * minimap and the scoring. BeginGame builds the list, so it has to run before anything is drawn or
 * scored. The point components change their holders themselves; the master's LegacyUpdate reads
 * those holders at intervals and sends the team scores through the network object. The master also
 * sends the present holders to a player who spawns late.
 */
#include "game/battle/modes/domination/dominating_controller.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/domination/dominating_point_script.h"
#include "game/battle/modes/mode_config.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/battle/network_object.h"
#include "game/core/velk.h"
#include "game/hud/hud_panels.h"
#include "game/hud/mini_map.h"
#include "game/hud/ui_hud.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

constexpr const char* kMinimapSprite = "star_minimap";

engine::Color HolderColour(int team) {
    // Neutral (-1), or a team without a colour of its own, is drawn white.
    if (team < 0 || !Velk::BCS || !engine::IsIndexOf(Velk::BCS->teamColor, team)) return engine::kWhite;
    return Velk::BCS->teamColor[static_cast<std::size_t>(team)];
}

}  // namespace

void DominatingConfigObj::Describe(engine::Type<DominatingConfigObj>& type) {
    type.Base<GameTypeConfigObj>().Field("timeToCapture", &DominatingConfigObj::timeToCapture);
}

void DominatingController::Describe(engine::Type<DominatingController>& type) {
    type.Base<TeamShooterController>()
        .Property("pointCount", [](const DominatingController& self) { return static_cast<int>(self.dpss.size()); })
        .Property("scoreLimit", [](const DominatingController&) { return Velk::BCS ? Velk::BCS->_gameMaxScore : 0; });
}

void DominatingController::InternalAwake() {
    TeamShooterController::InternalAwake();
    // The points read their capture time from this static config, and use the struct's default of
    // 5 seconds when it is null.
    config = modes::GameConfig<DominatingConfigObj>();
    dominatingScoreDeltaTime = 5;
}

// The spawn places and the points are looked up here, once the map's scene is loaded: at wake it is not there yet.
void DominatingController::BeginGame() {
    CheckDominatingPointsLoaded();
    if (UIHUD* shown = Hud()) {
        if (auto* stars = dynamic_cast<HudStars*>(shown->curstat())) {
            stars->ShowStars(static_cast<int>(dpss.size()));
            for (std::size_t i = 0; i < dpss.size(); ++i)
                stars->ToggleStar(static_cast<int>(i), dpss[i]->teamCaptured());
        }
    }
    TeamShooterController::BeginGame();
}

void DominatingController::EnterGame(int team) {
    TeamShooterController::EnterGame(team);
    if (Velk::BCS && Velk::BCS->ps) Velk::BCS->ps->ShowMyTeam();
}

bool DominatingController::CheckDominatingPointsLoaded() {
    if (_pointsLoaded) return !dpss.empty();
    // Set before the search, so a call made before the scene is loaded would leave the list empty
    // for good: later calls return without looking again.
    _pointsLoaded = true;
    dpss = engine::FindAll<DominatingPointScript>(engine::Search::All);
    for (const engine::Ref<DominatingPointScript>& point : dpss) {
        // A point under an inactive parent would not run its updates, so no capture could start on
        // it.
        if (engine::Ref<engine::Object> parent = point->object()->parent()) parent->SetActive(true);
    }
    // A star's number is the place in this order, not the index itself: indices 2, 5 and 9 give
    // stars 0, 1 and 2.
    modes::StableSort(dpss, [](const auto& a, const auto& b) { return sortDPSS(*a, *b) < 0; });
    return !dpss.empty();
}

void DominatingController::PostWarmUp() {
    TeamShooterController::PostWarmUp();
    for (const engine::Ref<DominatingPointScript>& point : dpss) {
        if (!point) continue;
        // ChangeTeam resets the point's own look and does not touch the HUD, hence the second call
        // for the star. Neither goes over the network, so each client has to do this for itself.
        point->ChangeTeam(-1);
        ChangeDominatingPointState(*point, -1);
    }
}

int DominatingController::sortDPSS(const DominatingPointScript& a, const DominatingPointScript& b) {
    return a.index - b.index;
}

void DominatingController::StopRound() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || !battle->ps) return;
    // The cast cuts the fraction, 125.7 becoming 125, so the end time never lies ahead of the
    // present.
    battle->gameEndTime = static_cast<int>(modes::SinceStartUp());
    EndGame(false, EndGameType::exit);
}

void DominatingController::ChangeDominatingPointState(const DominatingPointScript& point, int newTeam) {
    // Matched by address, because the star's number is the point's place in the list. A point
    // outside the list, or a HUD without stars, changes nothing.
    auto at = std::find_if(dpss.begin(), dpss.end(), [&](const auto& p) { return p.get() == &point; });
    if (at == dpss.end()) return;
    UIHUD* shown = Hud();
    auto* stars = shown ? dynamic_cast<HudStars*>(shown->curstat()) : nullptr;
    if (stars) stars->ToggleStar(static_cast<int>(at - dpss.begin()), newTeam);
}

void DominatingController::UpdateHUD() {
    TeamShooterController::UpdateHUD();
    UIHUD* shown = Hud();
    MiniMap* map = shown ? shown->miniMapScript() : nullptr;
    if (!map) return;
    // The markers are rebuilt on each call, since a marker's colour is fixed when it is added and
    // old ones would otherwise pile up.
    map->customPoints.clear();
    for (const engine::Ref<DominatingPointScript>& point : dpss) {
        if (point)
            map->customPoints.emplace_back(kMinimapSprite, point->object()->position(),
                                           HolderColour(point->teamCaptured()));
    }
}

void DominatingController::LegacyUpdate() {
    UpdateTick();
    BattleControllerScript* battle = Velk::BCS.get();
    // Clients other than the master stop here: if each sent the score, a held point would count
    // once per client.
    if (!battle || battle->gameProcess != GameProcess::game || !OrdaneNetwork::isMasterClient()) return;
    float now = engine::Time::now();
    if (now - dominatingScoreLastTime <= dominatingScoreDeltaTime) return;
    dominatingScoreLastTime = now;
    ScoreTick();
}

void DominatingController::ScoreTick() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || !battle->NO || dpss.empty()) return;
    // A tick that falls while a team is empty is lost, not saved up, as LegacyUpdate has already
    // restarted the interval.
    if (battle->playersInTeam[0] < 1 || battle->playersInTeam[1] < 1) return;
    for (const engine::Ref<DominatingPointScript>& point : dpss) {
        // With two points held by team 0, one by team 1 and one neutral, a tick adds 2 and 1.
        if (point && point->teamCaptured() >= 0) battle->NO->ChangeTeamScore(1, point->teamCaptured());
    }
}

// A player who joins late learns from the master who holds each point, once his pawn is there.
void DominatingController::PlayerSpawned(PlayerScript& pawn) {
    // Bots are left out, and so is the master's own pawn, as this client already knows the
    // holders.
    if (!OrdaneNetwork::isMasterClient() || !Velk::BCS || !Velk::BCS->NO || pawn.bot) return;
    std::shared_ptr<KelvorPlayer> owner = pawn.owner();
    if (!owner || owner->IsLocal()) return;
    for (const engine::Ref<DominatingPointScript>& point : dpss) {
        if (point) Velk::BCS->NO->ChangeDominatingPointState(point->pointId(), point->teamCaptured(), owner);
    }
}

}  // namespace velk
