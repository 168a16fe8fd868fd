// The mission road: a PvE mission is played in a room of game type 5 whose map number is the negated mission id.
// A listed room of that mission with two free places or more is joined, else a room is made for it. A task's battle
// takes the same road to a deathmatch or survival room, or to a random mission.

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"

namespace velk {

namespace {

// Rooms of this type carry a mission in their map number, so the same value is used both when
// filtering the room list and when creating a mission room.
constexpr int kMissionGameType = 5;
constexpr int kShooterGameType = 2;
constexpr int kSurvivalGameType = 1;
constexpr std::size_t kMostCandidates = 512;
constexpr int kFreePlacesToJoin = 2;

}  // namespace

// The result points into `rooms`, so it is valid only while that vector is neither changed nor
// destroyed. The size is tested before each push, which stops the list at exactly 512.
std::vector<const RoomsInfo*> OnlineManager::MissionRooms(const std::vector<RoomsInfo>& rooms, int missionId) {
    std::vector<const RoomsInfo*> candidates;
    for (const RoomsInfo& room : rooms) {
        if (candidates.size() >= kMostCandidates) break;
        // Mission 12 matches map number -12. With 10 places, a room of 8 players passes and one of
        // 9 does not.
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

// `road` is a view kept across suspensions, so its text must outlive the routine, as the callers'
// string literals do. When already connected it returns at once without waiting for a room list,
// so callers must still check `rooms`.
engine::Routine OnlineManager::_ConnectForRooms(std::string_view road) {
    if (OrdaneNetwork::connectedAndReady()) co_return;
    co_await _Connect();
    while (!OrdaneNetwork::connectedAndReady()) {
        engine::Log("{} Connect ", road);
        co_await engine::Seconds(1);
    }
    while (!rooms) co_await engine::Seconds(1);
    engine::Log("_QuickPlay Rooms");
}

engine::Routine OnlineManager::_PlayMission(data::MissionDesc mission) {
    co_await _ConnectForRooms("_PlayMission");
    std::vector<const RoomsInfo*> candidates =
        rooms ? MissionRooms(*rooms, mission.id) : std::vector<const RoomsInfo*>{};
    if (!candidates.empty()) {
        // The name is copied before the routine suspends, because the room list may be rebuilt
        // meanwhile and leave the candidate pointers dangling.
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

void OnlineManager::PlayTask(std::shared_ptr<data::TaskDesc> task) {
    // The routine dereferences the task without a check of its own, so null has to stop here,
    // before the popup shows.
    if (!task) return;
    ShowPopup(true);
    StartProcess("_PlayTask", _PlayTask(std::move(task)));
}

engine::Routine OnlineManager::_PlayTask(std::shared_ptr<data::TaskDesc> task) {
    co_await _ConnectForRooms("_PlayTask");
    bool kills = task->type == data::TaskType::killNPlayers;
    // Any task other than a kill task looks for a survival room, yet makes a mission room when
    // none is found.
    int wanted = kills ? kShooterGameType : kSurvivalGameType;
    std::vector<const RoomsInfo*> candidates;
    for (const RoomsInfo& room : rooms ? *rooms : std::vector<RoomsInfo>{}) {
        if (room.gameType == wanted && !room.locked && room.players <= room.maxPlayers - kFreePlacesToJoin)
            candidates.push_back(&room);
    }
    if (!candidates.empty()) {
        std::string name = engine::Rng().Pick(candidates)->name;
        co_await _JoinRoom(name);
    } else if (kills) {
        // Without the objects holder no map can be drawn, and the room is asked for with none
        // chosen.
        std::int64_t map = Velk::OH ? Velk::OH->randomMap(kShooterGameType) : RoomCreateOptions::kNoMap;
        co_await _CreateRoom({.newGameType = kShooterGameType, .newGameMap = map});
    } else {
        data::MissionDesc mission = data::MissionBox::RandomMission();
        co_await _CreateRoom({.newGameType = kMissionGameType,
                              .newGameMap = -static_cast<std::int64_t>(mission.id),
                              .offline = mission.offline});
    }
    while (!OrdaneNetwork::room()) co_await engine::Seconds(1);
    engine::Log("_QuickPlay connected");
}

}  // namespace velk
