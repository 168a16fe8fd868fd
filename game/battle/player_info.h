#pragma once

#include <memory>
#include <string>

#include "engine/scene/ref.h"
#include "game/net/kelvor_player.h"

/// One row of a battle's players table: a network player of the room, a bot, or a player who left, with the
/// counters last copied from its pawn. Rows are shared and reused for the same network player for the whole battle.
namespace velk {

class PlayerScript;

struct PlayerInfo {
    std::string Name;
    int onlineId = -1;  // the pawn's view id; -1 until a pawn is found, 0 for a player who left
    int Frags = 0, Kills = 0, Deaths = 0, Score = 0, Help = 0, Level = 0, rating = 0;
    std::string profCustom;
    int Team = -1;
    int serverId = 0;  // the backend's player id, 0 when the user id is no number
    std::shared_ptr<KelvorPlayer> pp;
    float lastRefreshTime = 0;  // game clock
    engine::Ref<PlayerScript> ps;
};

}  // namespace velk
