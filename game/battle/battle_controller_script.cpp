#include "game/battle/battle_controller_script.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/player_config.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_events.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

constexpr double kServerClockWrap = 4294967295.0;
constexpr double kHalfServerClock = 2147483647.0;
constexpr float kExplosionLife = 2;  // seconds a blast can be checked by its victims

}  // namespace

void BattleControllerScript::Describe(engine::Type<BattleControllerScript>& type) {
    type.Base<engine::Component>()
        .Field("gravity", &BattleControllerScript::gravity)
        .Field("damegeDelay", &BattleControllerScript::damegeDelay)
        .Field("updatePlayerTimeout", &BattleControllerScript::updatePlayerTimeout)
        .Field("playerTemplate", &BattleControllerScript::playerTemplate)
        .Field("teamColor", &BattleControllerScript::teamColor)
        .Field("battleCamera", &BattleControllerScript::battleCamera)
        .Field("hud", &BattleControllerScript::hud)
        .Property(
            "gameType", [](const BattleControllerScript& self) { return static_cast<int>(self.gameType); },
            [](BattleControllerScript& self, int value) {
                self.gameType = static_cast<GameType>(value);
                self.gameMode = GameModeFromGameType(self.gameType);
            })
        .Message("OnKelvorPlayerConnected", &BattleControllerScript::OnKelvorPlayerConnected)
        .Message("OnKelvorPlayerDisconnected", &BattleControllerScript::OnKelvorPlayerDisconnected)
        .Message("OnKelvorPlayerPropertiesChanged", &BattleControllerScript::OnKelvorPlayerPropertiesChanged)
        .Property("gameProcess", [](const BattleControllerScript& self) { return static_cast<int>(self.gameProcess); })
        .Field("menu", &BattleControllerScript::menu)
        .Field("time_Text", &BattleControllerScript::time_Text)
        .Field("cancelPendingTimeout", &BattleControllerScript::cancelPendingTimeout)
        .Field("spectatorTemplate", &BattleControllerScript::spectatorTemplate)
        .Field("gameEndTime", &BattleControllerScript::gameEndTime)
        .Field("gameStartTime", &BattleControllerScript::gameStartTime)
        .Property("isLoadingWorldChanges",
                  [](const BattleControllerScript& self) { return self.isLoadingWorldChanges; })
        .Property("endGame", [](const BattleControllerScript& self) { return self._endGame; })
        .Message("OnKelvorCustomRoomPropertiesChanged", &BattleControllerScript::OnKelvorCustomRoomPropertiesChanged)
        .Message("OnJoinedRoom", &BattleControllerScript::OnJoinedRoom)
        .Message("OnDisconnectedFromKelvor", &BattleControllerScript::OnDisconnectedFromKelvor)
        .Message("OnKelvorJoinRoomFailed", &BattleControllerScript::OnKelvorJoinRoomFailed)
        .Message("OnConnectionFail", &BattleControllerScript::OnConnectionFail)
        .Message("ExitToMainMenu", &BattleControllerScript::ExitToMainMenu)
        .Message("ExitGame", &BattleControllerScript::ExitGame);
    DescribeBots(type);
}

GameMode BattleControllerScript::GameModeFromGameType(GameType type) {
    switch (type) {
        case GameType::survival:
        case GameType::mission:
        case GameType::bunnyhop: return GameMode::cooperative;
        case GameType::teams:
        case GameType::dominating:
        case GameType::bomb:
        case GameType::clanwar:
        case GameType::snipers:
        case GameType::duel: return GameMode::teams;
        default: return GameMode::shooter;
    }
}

double BattleControllerScript::SafeServerTimeDiff(double a, double b) {
    double difference = a - b;
    if (difference > kHalfServerClock) difference -= kServerClockWrap;
    if (difference < -kHalfServerClock) difference += kServerClockWrap;
    return difference;
}

void BattleControllerScript::PlayerSpawned(PlayerScript& pawn) {
    if (rejoin && pawn.type == 0) {
        pawn.SpawnAfterReconnect();
        rejoin = false;
    }
    if (std::shared_ptr<KelvorPlayer> owner = pawn.owner()) {
        std::shared_ptr<PlayerInfo> row = InternPlayerInfo(owner);
        row->ps = engine::Ref<PlayerScript>(&pawn);
        if (std::find(playersInfo.begin(), playersInfo.end(), row) == playersInfo.end()) playersInfo.push_back(row);
    }
    if (gameTypeController) gameTypeController->PlayerSpawned(pawn);
    RebuildPlayersTable(true);
}

std::shared_ptr<BattleControllerScript::PlayerInfo> BattleControllerScript::InternPlayerInfo(
    const std::shared_ptr<KelvorPlayer>& player) {
    for (const std::shared_ptr<PlayerInfo>& row : _playersPool) {
        if (row->pp == player) return row;
    }
    auto row = std::make_shared<PlayerInfo>();
    row->pp = player;
    _playersPool.push_back(row);
    return row;
}

void BattleControllerScript::RebuildPlayersTable(bool always) {
    if (!always && (gameProcess == GameProcess::end || !OrdaneNetwork::room())) return RefreshPlayersTable();
    _lastRefreshPlayersTable = engine::Time::now();
    playersInfo.clear();
    for (const std::shared_ptr<KelvorPlayer>& player : OrdaneNetwork::playerList()) {
        std::shared_ptr<PlayerInfo> row = InternPlayerInfo(player);
        row->onlineId = -1;
        row->ps = player->TagObject.As<PlayerScript>();
        playersInfo.push_back(row);
    }
    AppendBotRows();
    RefreshPlayersTable();
    if (botBalanceDelegate && gameProcess == GameProcess::game) {
        std::function<void()> step = botBalanceDelegate;  // the step may clear the delegate
        step();
    }
    if (OrdaneNetwork::isMasterClient() && OrdaneNetwork::playerList().size() > 1) TransferBots();
}

void BattleControllerScript::RefreshPlayersTable() {
    float now = engine::Time::now();
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (!row->pp) continue;
        row->ps = row->pp->TagObject.As<PlayerScript>();
        row->Name = row->pp->NickName();
        if (!row->ps) {
            const engine::Value* team = row->pp->CustomProperties().Find(engine::Value("t"));
            row->Team = team && team->isNumber() ? team->AsInt() : -1;
            continue;
        }
        PlayerScript& pawn = *row->ps;
        row->onlineId = pawn.onlineId;
        row->Frags = pawn.frags;
        row->Kills = pawn.kills;
        row->Help = pawn.fragsHelp;
        row->Deaths = pawn.deadTimes;
        row->Level = pawn.levelIndex;
        row->Score = pawn.score;
        row->Team = pawn.team;
        row->rating = pawn.rating;
        if (pawn.viewType == 1 && now - pawn.lastUpdateTime > updatePlayerTimeout) pawn.Ghetto();
    }
    ShowNames(ps && ps->dead);
}

void BattleControllerScript::OnKelvorPlayerConnected(const std::shared_ptr<KelvorPlayer>& player) {
    if (!player) return;
    engine::Log("New player: {} {}", player->UserId(), player->NickName());
    // TODO(hud): "<name> joined" in the battle chat.
    InternPlayerInfo(player);
    RebuildPlayersTable(true);
}

void BattleControllerScript::OnKelvorPlayerDisconnected(const std::shared_ptr<KelvorPlayer>& player) {
    if (player && !std::dynamic_pointer_cast<KelvorBotPlayer>(player)) BotHostLeft(player);
    // TODO(hud): "<name> left" in the battle chat.
    RebuildPlayersTable(false);
}

void BattleControllerScript::OnKelvorPlayerPropertiesChanged(const engine::Array& arguments) {
    if (arguments.size() != 2) return;
    std::shared_ptr<KelvorPlayer> player = arguments[0].AsRecord<KelvorPlayer>();
    RebuildPlayersTable(false);
    if (engine::Ref<PlayerScript> pawn = FindPlayerByPP(player)) pawn->_ReadSynhronizePlayer(arguments[1]);
}

engine::Ref<PlayerScript> BattleControllerScript::FindPlayerById(int id) const {
    if (id < 0) return {};
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (row->onlineId == id && row->ps) return row->ps;
    }
    engine::Ref<KelvorView> view = KelvorView::Find(id);
    return view ? view->object()->Get<PlayerScript>() : engine::Ref<PlayerScript>();
}

engine::Ref<Pawn> BattleControllerScript::FindPawnById(int id) const {
    engine::Ref<KelvorView> view = KelvorView::Find(id);
    if (!view) return {};
    for (const engine::Ref<engine::Component>& component : view->ObservedComponents) {
        if (engine::Ref<Pawn> pawn = component.As<Pawn>()) return pawn;
    }
    return view->object()->Get<Pawn>();
}

engine::Ref<PlayerScript> BattleControllerScript::FindPlayerByPP(const std::shared_ptr<KelvorPlayer>& player) const {
    if (!player) return {};
    if (player->IsLocal()) return ps;
    if (engine::Ref<PlayerScript> tagged = player->TagObject.As<PlayerScript>()) return tagged;
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (row->ps && row->ps->owner() == player) {
            player->TagObject = row->ps;
            return row->ps;
        }
    }
    return {};
}

int BattleControllerScript::playerOnlineId() const { return ps ? ps->onlineId : -1; }

void BattleControllerScript::ShowFrag(PlayerScript* killer, PlayerScript* victim, int weaponType, bool headshot) {
    std::string left = killer && killer != victim ? killer->playerName() : (victim ? victim->playerName() : "");
    std::string right = killer && killer != victim && victim ? victim->playerName() : "";
    if (hud && hud->kills) {
        engine::Color logColor = engine::kWhite;
        auto colorOf = [&](PlayerScript* pawn) {
            bool teams = gameMode == GameMode::teams && pawn && engine::IsIndexOf(teamColor, pawn->team);
            return teams ? teamColor[static_cast<std::size_t>(pawn->team)] : logColor;
        };
        bool isMine = (killer && killer->type == 0) || (victim && victim->type == 0);
        if (right.empty()) right = Localize::T(killer == victim && killer ? "hud_self_kill" : "hud_died");
        hud->kills->Add(left, right, weaponType, colorOf(killer), colorOf(victim), headshot, isMine);
    }
    // Only a kill of another player has someone to name.
    if (hud && hud->killBanner && killer && killer->type == 0 && victim && victim != killer) {
        hud->killBanner->ShowKillBanner(victim->playerName(), victim->avaId(), victim->titulId(), victim->levelIndex);
    }
    engine::Log("Kill: {} {} weapon {}{}", left, right, weaponType, headshot ? " headshot" : "");
}

void BattleControllerScript::ShowNames(bool show) {
    for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
        if (row->ps) row->ps->ShowName(show || (gameTypeController && gameTypeController->alwaysShowNames));
    }
}

void BattleControllerScript::SaveMessage(const std::string& line) { chatLog += line + " \n"; }

bool BattleControllerScript::ValidateExplosionDamage(const Pawn& target, int killerId, engine::Vec3 position,
                                                     int weaponType) const {
    float distance = glm::length(target.object()->position() - position);
    return std::any_of(activeExplosionsList.begin(), activeExplosionsList.end(), [&](const ActiveExplosion& blast) {
        return blast.killerId == killerId && blast.type == weaponType && blast.dist >= distance;
    });
}

void BattleControllerScript::AddExplosion(int killerId, engine::Vec3 pos, float dist, int weaponType) {
    activeExplosionsList.push_back({killerId, pos, dist, engine::Time::now() + kExplosionLife, weaponType});
}

void BattleControllerScript::ExpireExplosions() {
    if (activeExplosionsList.empty()) return;
    std::size_t index = static_cast<std::size_t>(engine::Time::frame()) % activeExplosionsList.size();
    if (activeExplosionsList[index].time < engine::Time::now()) {
        activeExplosionsList.erase(activeExplosionsList.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace velk
