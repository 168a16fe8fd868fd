// The mission road: a PvE mission is played in a room of game type 5 whose map number is the negated mission id.
// A listed room of that mission with two free places or more is joined, else a room is made for it.

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"

namespace velk {

namespace {

constexpr int kMissionGameType = 5;
constexpr std::size_t kMostCandidates = 512;
constexpr int kFreePlacesToJoin = 2;

}  // namespace

std::vector<const RoomsInfo*> OnlineManager::MissionRooms(const std::vector<RoomsInfo>& rooms, int missionId) {
    std::vector<const RoomsInfo*> candidates;
    for (const RoomsInfo& room : rooms) {
        if (candidates.size() >= kMostCandidates) break;
        if (room.gameType == kMissionGameType && room.roomMapNumber == -static_cast<std::int64_t>(missionId) &&
            room.players <= room.maxPlayers - kFreePlacesToJoin) {
            candidates.push_back(&room);
        }
    }
    return candidates;
}

void OnlineManager::PlayMission(data::MissionDesc mission) {
    ShowPopup(true);
    StartProcess("_PlayMission", _PlayMission(std::move(mission)));
}

engine::Routine OnlineManager::_PlayMission(data::MissionDesc mission) {
    if (!OrdaneNetwork::connectedAndReady()) {
        co_await _Connect();
        while (!OrdaneNetwork::connectedAndReady()) {
            engine::Log("_PlayMission Connect ");
            co_await engine::Seconds(1);
        }
        while (!rooms) co_await engine::Seconds(1);
        engine::Log("_QuickPlay Rooms");
    }
    std::vector<const RoomsInfo*> candidates =
        rooms ? MissionRooms(*rooms, mission.id) : std::vector<const RoomsInfo*>{};
    if (!candidates.empty()) {
        std::string name = engine::Rng().Pick(candidates)->name;
        co_await _JoinRoom(name);
    } else {
        co_await _CreateRoom({.newGameType = kMissionGameType,
                              .newGameMap = -static_cast<std::int64_t>(mission.id),
                              .offline = mission.offline});
    }
    while (!OrdaneNetwork::room()) co_await engine::Seconds(1);
    engine::Log("_QuickPlay connected");
}

}  // namespace velk
