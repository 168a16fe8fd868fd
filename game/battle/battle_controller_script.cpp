#include "game/battle/battle_controller_script.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/player_config.h"
#include "game/battle/modes/mode_factory.h"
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
        .Message("OnKelvorPlayerActivityChanged", &BattleControllerScript::OnKelvorPlayerActivityChanged)
        .Message("OnMasterClientSwitched", &BattleControllerScript::OnMasterClientSwitched)
        .Message("CMD_plist", &BattleControllerScript::CMD_plist)
        .Message("CMD_gametime", &BattleControllerScript::CMD_gametime)
        .Message("CMD_clearscreen", &BattleControllerScript::CMD_clearscreen)
        .Message("CMD_clearhud", &BattleControllerScript::CMD_clearhud)
        .Property("gameProcess", [](const BattleControllerScript& self) { return static_cast<int>(self.gameProcess); });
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

void BattleControllerScript::Wake() {
    Velk::BCS.Take(this);
    cachedGravity = gravity;
    gameTypeController = object()->Get<GameTypeControllerBase>();
    if (!gameTypeController) gameTypeController = CreateModeController(*object(), gameType);
}

void BattleControllerScript::Start() {
    // A battle scene opened without a room (a practice battle) plays in an offline room of its own.
    if (!OrdaneNetwork::inRoom()) {
        OrdaneNetwork::SetOfflineMode(true);
        OrdaneNetwork::CreateRoom("practice");
    }
    if (hud) hud->Init();
    BeginGame();
}

void BattleControllerScript::BeginGame() {
    RebuildPlayersTable(true);
    if (gameTypeController) {
        gameTypeController->BeginGame();
        gameTypeController->PostWarmUp();
    }
}

void BattleControllerScript::Update() {
    float now = engine::Time::now();
    if (now - _lastRefreshPlayersTable > refreshPlayersTableDeltaTime &&
        (gameProcess == GameProcess::start || gameProcess == GameProcess::game)) {
        RebuildPlayersTable(false);
    }
    if (gameTypeController) gameTypeController->BattleUpdate();
    ExpireExplosions();
}

void BattleControllerScript::Destroy() { Velk::BCS.Release(this); }

void BattleControllerScript::EnterGame() {
    if (battleCamera) battleCamera->SetActive(false);
    std::vector<engine::Ref<engine::Object>> places = engine::FindTagged("Respawn");
    engine::Vec3 position{0, 40, 0};
    engine::Quat rotation{1, 0, 0, 0};
    if (!places.empty()) {
        const engine::Ref<engine::Object>& place = engine::Rng().Pick(places);
        position = place->position();
        rotation = place->rotation();
    }
    ps = CreatePlayer(position, rotation);
    gameProcess = GameProcess::game;
}

engine::Ref<PlayerScript> BattleControllerScript::CreatePlayer(engine::Vec3 position, engine::Quat rotation) {
    if (ps) {
        engine::LogError("Duplicate player");
        return ps;
    }
    engine::Ref<engine::Object> made = OrdaneNetwork::Instantiate(playerTemplate, position, rotation);
    if (!made) return {};
    engine::Ref<PlayerScript> pawn = made->Get<PlayerScript>();
    if (!pawn) {
        engine::LogError("The player template {} has no PlayerScript", playerTemplate);
        return {};
    }
    pawn->Init();
    made->SetLocalRotation(rotation);
    return pawn;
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

IBattleViewer* BattleControllerScript::viewer() const { return _viewer.get(); }

void BattleControllerScript::SetViewer(PlayerScript* pawn) {
    if (_viewer.get() == pawn) return;
    engine::Ref<PlayerScript> previous = _viewer;
    _viewer = engine::Ref<PlayerScript>(pawn);
    if (previous) {
        previous->SetView(true);
        if (engine::Ref<engine::Camera> camera = previous->GetCamera()) camera->object()->SetActive(false);
    }
    if (pawn) {
        if (engine::Ref<engine::Camera> camera = pawn->GetCamera()) camera->object()->SetActive(true);
    }
    if (battleCamera) battleCamera->SetActive(!pawn);
}

engine::Ref<engine::Camera> BattleControllerScript::battleCam() const {
    return battleCamera ? battleCamera->Get<engine::Camera>() : engine::Ref<engine::Camera>();
}

bool BattleControllerScript::MoveCameraTowardsTarget(engine::Vec3 point) {
    if (_viewer) {
        if (battleCamera) {
            if (engine::Ref<engine::Camera> from = _viewer->GetCamera(); from && battleCam()) {
                battleCam()->fieldOfView = from->fieldOfView;
            }
        }
        SetViewer(nullptr);
    }
    if (!battleCamera) return true;
    PlayerConfig* config = PlayerConfig::playerConfig();
    float speed = config ? config->battleCamSpeed : 5;
    engine::Vec3 now = battleCamera->position();
    battleCamera->SetPosition(engine::MoveTowards(now, point, speed * engine::Time::delta()));
    return glm::length(battleCamera->position() - point) < 0.01f;
}

}  // namespace velk
