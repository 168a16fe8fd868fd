/*
 * Binds the battle controller to the engine and holds small rules that the rest of the battle
 * relies on. Describe registers the fields, properties and messages by name, and its gameType
 * setter also derives the team, cooperative or shooter mode. Blasts are noted by AddExplosion,
 * consulted when damage from them is to be confirmed, and dropped one at a time by
 * ExpireExplosions. A helper compares server times across the point where that clock wraps.
 */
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

// The quoted names are what the engine knows these members by, so renaming a member in C++ leaves
// its string as it is. Properties given only a getter here have no setter through which to change
// them.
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
                // Both values are set together, since the rating code reads gameMode and would
                // follow the wrong rules if only the type changed. The number is cast without a
                // range check; an unlisted one ends up as shooter.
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
    // The bot part of the controller registers its own members on the same type.
    DescribeBots(type);
}

// A type that is not listed counts as shooter, where everyone fights alone, so a new team or
// cooperative type has to be added here.
GameMode BattleControllerScript::GameModeFromGameType(GameType type) {
    switch (type) {
        case GameType::survival:
        case GameType::mission:
        case GameType::bunnyhop: return GameMode::cooperative;
        // Capture the flag is fought by two teams: team mates do not hurt each other and bots join a side.
        case GameType::captureTheFlag:
        case GameType::teams:
        case GameType::dominating:
        case GameType::bomb:
        case GameType::clanwar:
        case GameType::snipers:
        case GameType::duel: return GameMode::teams;
        default: return GameMode::shooter;
    }
}

// Gives a minus b for a clock that wraps. A gap larger than half the range is taken for a wrap:
// with a = 5 and b = 4294967290 the plain difference is -4294967285, and the correction makes it
// 10. This holds only while the two times really lie less than half the range apart.
double BattleControllerScript::SafeServerTimeDiff(double a, double b) {
    double difference = a - b;
    if (difference > kHalfServerClock) difference -= kServerClockWrap;
    if (difference < -kHalfServerClock) difference += kServerClockWrap;
    return difference;
}

// Each line ends with a space and a line break, and nothing is trimmed here, so the log grows with
// the battle.
void BattleControllerScript::SaveMessage(const std::string& line) { chatLog += line + " \n"; }

// Damage is accepted if a noted blast has the same killer and weapon type and reaches at least as
// far as the target stands from the given position. A radius of 6 still covers a target at exactly
// 6. The blast is not used up by a match, so it can hit several victims.
bool BattleControllerScript::ValidateExplosionDamage(const Pawn& target, int killerId, engine::Vec3 position,
                                                     int weaponType) const {
    float distance = glm::length(target.object()->position() - position);
    return std::any_of(activeExplosionsList.begin(), activeExplosionsList.end(), [&](const ActiveExplosion& blast) {
        return blast.killerId == killerId && blast.type == weaponType && blast.dist >= distance;
    });
}

// Has to run before the damage of the blast is checked, because ValidateExplosionDamage knows only
// what is on this list. The stored time is the moment of expiry, not of the blast.
void BattleControllerScript::AddExplosion(int killerId, engine::Vec3 pos, float dist, int weaponType) {
    activeExplosionsList.push_back({killerId, pos, dist, engine::Time::now() + kExplosionLife, weaponType});
}

void BattleControllerScript::ExpireExplosions() {
    // Also keeps the modulo below from dividing by zero.
    if (activeExplosionsList.empty()) return;
    // Looks at one entry per call, chosen by the frame number: with 3 blasts, frame 100 checks
    // index 1. That keeps the cost constant, but an expired blast can stay on the list for some
    // frames until its turn comes.
    std::size_t index = static_cast<std::size_t>(engine::Time::frame()) % activeExplosionsList.size();
    if (activeExplosionsList[index].time < engine::Time::now()) {
        activeExplosionsList.erase(activeExplosionsList.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace velk
