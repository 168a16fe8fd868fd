// The joined room and its level: the lobby while the room has no map, else the battle scene for the room's map,
// loaded once per map.
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/content_delivery.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/console/gui_console.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/platform/velk_analytics.h"
#include "game/progression/mission_box.h"
#include "services/wire/server_code.h"

namespace velk {

namespace {

constexpr float kPendingPoll = 0.2f;  // seconds between looks at the asset packs
constexpr std::string_view kBattleScene = "HUDMob";
constexpr std::string_view kLobbyScene = "Lobby";
constexpr std::string_view kDebugColor = "#A569BD";
constexpr std::string_view kPlayerBody = "player/player";  // the battle controller's player template

/// The server-code digit at a place of the room's name; none when the name is shorter or holds no digit there.
std::optional<int> NameDigit(const std::string& name, std::size_t index) {
    // Checked first because substr throws for a place past the end; a short name thus gives none,
    // and callers fall back to 0.
    if (index >= name.size()) return std::nullopt;
    return services::wire::DecodeServerCode(std::string_view(name).substr(index, 1));
}

// Anything but an array, null included, gives an empty list.
std::vector<int> IntsOf(const engine::Value& value) {
    std::vector<int> ints;
    if (value.kind() != engine::Value::Kind::Array) return ints;
    for (std::size_t i = 0; i < value.size(); ++i) ints.push_back(value[static_cast<std::int64_t>(i)].AsInt());
    return ints;
}

}  // namespace

// Only a value stored as a 64-bit integer counts, and kNoMap is the explicit "no map yet". A
// missing room, a missing key and kNoMap all come back as none, so callers need a single test.
std::optional<std::int64_t> ObjectsHolderScript::RoomMap() {
    Room* room = OrdaneNetwork::room();
    if (!room) return std::nullopt;
    const engine::Value* map = room->CustomProperties().FindText("m");
    if (!map || !map->isNumber() || map->kind() != engine::Value::Kind::Int64) return std::nullopt;
    if (map->AsInt64() == TempMap::kNoMap) return std::nullopt;
    return map->AsInt64();
}

void ObjectsHolderScript::OnJoinedRoom() { OnRealJoinedRoom(); }

void ObjectsHolderScript::OnCreatedRoom() { engine::Log("OnCreatedRoom"); }

// Forgetting the name lets OnRealJoinedRoom handle a later join of the same room. The record in
// tempMap stays, because a return to a running battle is recognised by it.
void ObjectsHolderScript::OnLeftRoom() {
    _realRoom.reset();
    engine::Log("On left room");
}

void ObjectsHolderScript::OnKelvorJoinRoomFailed() {
    if (Velk::GPS) Velk::GPS->printMessage(Localize::T("connect_failed"), engine::Color{1, 0, 0});
}

void ObjectsHolderScript::OnKelvorCreateRoomFailed() {
    if (Velk::GPS) Velk::GPS->printMessage(Localize::T("create_room_failed"), engine::Color{1, 0, 0});
}

void ObjectsHolderScript::OnJoinedLobby() {
    engine::Table cleared;
    cleared.Set(engine::Value("t"), engine::Value());
    cleared.Set(engine::Value("t0"), engine::Value());
    OrdaneNetwork::SetPlayerCustomProperties(engine::Value(std::move(cleared)));
}

void ObjectsHolderScript::OnConnectedToKelvor() { engine::Log("Connected To Kelvor"); }

void ObjectsHolderScript::OnDisconnectedFromKelvor() {
    // Drops the handle of the level start, so StartGameLevel no longer hands out a task from the
    // lost connection.
    _state = {};
    engine::Log("Disconnected From Kelvor");
}

void ObjectsHolderScript::OnConnectionFail(const engine::Value& cause) {
    engine::Log("Disconnected From Kelvor {}", cause.ToString());
}

bool ObjectsHolderScript::TempMapValid() const {
    if (OrdaneNetwork::offlineMode()) return true;
    Room* room = OrdaneNetwork::room();
    return tempMap && room && tempMap->roomName == room->Name();
}

// Rows are tried in their configured order and the first match wins. With the prefix "dm", the
// name "dm_town" matches and "dmtown" does not; a row with an empty prefix is skipped, or it would
// claim names that begin with "_".
int ObjectsHolderScript::gameTypeFromScane(std::string_view mapName) {
    if (Velk::GPS) {
        for (const GameTypeConfig& row : Velk::GPS->gameTypeConfig) {
            std::string start = row.prefix + "_";
            if (!row.prefix.empty() && mapName.starts_with(start)) return static_cast<int>(row.gametype);
        }
    }
    return static_cast<int>(GameType::mission);
}

// Reached from the join message and from the property handler, in either order. The name kept in
// _realRoom makes the second call for one room return early.
void ObjectsHolderScript::OnRealJoinedRoom() {
    Room* room = OrdaneNetwork::room();
    if (!room) return;
    const std::string& name = room->Name();
    if (_realRoom == name) return;
    _realRoom = name;
    engine::Log("OnJoinedRoom {}", name);
    // Back in the room of a running battle: its record stands.
    if (tempMap && tempMap->roomName == name && Velk::BCS) return;
    // Online, each newly joined room gets a fresh record whose Id is kNoMap. Offline, an existing
    // record is kept with the game type and map name already in it, and only its room name and sub
    // type are rewritten.
    if (!OrdaneNetwork::offlineMode() || !tempMap) {
        tempMap = std::make_shared<TempMap>();
        tempMap->gameType = static_cast<GameType>(NameDigit(name, 0).value_or(0));
    }
    tempMap->roomName = name;
    tempMap->subGameType = static_cast<SubGameType>(NameDigit(name, 1).value_or(0));
    if (RoomMap()) {
        StartGameLevel();
        return;
    }
    engine::Log("Lobby");
    // Stopped before the scene load, as _StartGameLevel does before its own load.
    OrdaneNetwork::SetIsMessageQueueRunning(false);
    engine::LoadScene(kLobbyScene);
}

// Serves two phases. Once the room has been handled as joined, only a new "m" during a battle
// matters; before that, the table is used to correct the cached properties and then complete the
// join.
void ObjectsHolderScript::OnKelvorCustomRoomPropertiesChanged(const engine::Value& changed) {
    Room* room = OrdaneNetwork::room();
    if (!room || changed.kind() != engine::Value::Kind::Table) return;
    if (_realRoom == room->Name()) {
        const engine::Value* map = changed.AsTable().FindText("m");
        if (!map || !map->isNumber()) return;
        if (!Velk::BCS || !tempMap || map->AsInt64() == tempMap->Id) return;
        // Stored before the routine starts, so the same map delivered again fails the test above
        // and starts no second change.
        tempMap->Id = map->AsInt64();
        StartRoutine(_AutoNextMap());
        return;
    }
    // The transport hands the joined room's table here: the cached properties follow it, and keys it lacks go.
    engine::Table updates;
    const engine::Table& incoming = changed.AsTable();
    // Differences are gathered first and applied after the loop, since the loop walks the very
    // table that would change. With a cache of a=1, b=2, c=3 and incoming a=1, b=5, the updates
    // are b=5 and c=null.
    for (const engine::Table::Entry& cached : room->CustomProperties()) {
        const engine::Value* given = incoming.Find(cached.key);
        if (!given || given->isNull()) {
            engine::Log("<color={}>Room does not contain props {}</color>", kDebugColor, cached.key.ToString());
            updates.Set(cached.key, engine::Value());
        } else if (!(*given == cached.value)) {
            engine::Log("<color={}>Props differs. key {}, room value {}, input props value {}</color>", kDebugColor,
                        cached.key.ToString(), cached.value.ToString(), given->ToString());
            updates.Set(cached.key, *given);
        }
    }
    if (!updates.empty()) room->InternalCacheProperties(updates);
    // Must follow the cache update, because RoomMap reads "m" from the cached properties to choose
    // between lobby and level.
    OnRealJoinedRoom();
}

data::VelkTask ObjectsHolderScript::StartGameLevel() {
    // Callers that ask while a start is running share its task, so one room does not run two
    // starts side by side.
    if (_state.Alive()) return _state;
    _state = data::VelkTask::StartCoroutine(*this, {this, &ObjectsHolderScript::_StartGameLevel}, "_StartGameLevel");
    return _state;
}

engine::Routine ObjectsHolderScript::_StartGameLevel() {
    if (!OrdaneNetwork::offlineMode() && OrdaneNetwork::insideLobby()) co_return;
    if (!TempMapValid()) co_return;
    std::optional<std::int64_t> map = RoomMap();
    // An equal Id means that this map's level was already started, which is what limits loading to
    // once per map.
    if (!map || *map == tempMap->Id) co_return;
    OrdaneNetwork::SetIsMessageQueueRunning(false);
    tempMap->Id = *map;
    Room* room = OrdaneNetwork::room();
    // Online, the details are always derived again from the map's id. Offline, a record that
    // already names its map keeps its own details.
    if (!OrdaneNetwork::offlineMode() || tempMap->mapName.empty()) {
        if (tempMap->Id < 0) {
            // The sign tells the two kinds apart: an Id of -17 is mission 17, while 17 is looked
            // up in the catalogue.
            tempMap->missionId = static_cast<int>(-tempMap->Id);
            data::MissionDesc mission = data::MissionBox::FindMissionById(tempMap->missionId);
            tempMap->mapName = mission.mapId;
            tempMap->missionType = mission.type;
        } else if (const BuiltInMap* entry = findMapInfo(tempMap->Id)) {
            tempMap->mapName = entry->sceneName;
        } else {
            // No level can be loaded for it, so the room is left instead of waiting in it for ever.
            engine::LogError("The room's map {} is not in the map catalogue; the room is left", tempMap->Id);
            // Undoes the stop made above, as no scene load follows on this path.
            OrdaneNetwork::SetIsMessageQueueRunning(true);
            OrdaneNetwork::LeaveRoom(false);
            co_return;
        }
        // Also covers an offline record that was kept on joining, whose game type was not read
        // from the room's name there.
        if (room) tempMap->gameType = static_cast<GameType>(NameDigit(room->Name(), 0).value_or(0));
        if (room) {
            // Without a configuration the record keeps the list it has; one that is not an array
            // empties it.
            if (const engine::Value* config = room->CustomProperties().FindText("mcfg"); config && !config->isNull())
                tempMap->missionConfig = IntsOf(*config);
        }
    }
    engine::Log("Start game at MAP:{}", tempMap->Id);
    levelLoad.Stop();
    BeginLoading();
    if (_pendingMap == tempMap) co_return;
    _pendingMap = tempMap;
    levelLoad = StartRoutine(_LoadGameLevel());
    // Waiting here keeps the task in _state alive until the load has run, so StartGameLevel keeps
    // returning it meanwhile.
    co_await levelLoad;
}

// Asks for the needed packs, polls until none is pending, fills the player pool and only then
// changes the scene. Without a content delivery the pack steps are skipped.
engine::Routine ObjectsHolderScript::_LoadGameLevel() {
    if (Velk::console) Velk::console->Limit();
    VelkAnalytics::SendStat("loadGameLevel");
    Velk::RM.UnloadASS2();
    ContentDelivery* content = Velk::SS ? ContentDelivery::Of(*Velk::SS.get()) : nullptr;
    if (content) {
        content->DownloadGameData({});
        // Packs that the bundle table lacks ship with the game's own content.
        std::vector<std::string_view> packs{"Assets5", "Assets6"};
        if (tempMap->gameType == GameType::mission || tempMap->gameType == GameType::survival)
            packs.push_back("Assets7");
        for (std::string_view pack : packs) {
            if (content->findInfo(pack)) content->require(pack);
        }
        while (content->isPending()) co_await engine::Seconds(kPendingPoll);
    }
    co_await engine::NextFrame();
    engine::Log("Precache Players");
    // The cast gives null for another kind of pool, and precaching is then skipped. The room's
    // player limit sets how many bodies are prepared before the battle needs them.
    auto pool = std::dynamic_pointer_cast<KelvorPrefabPool>(OrdaneNetwork::PrefabPool());
    const std::string body(kPlayerBody);
    if (pool && OrdaneNetwork::room()) pool->PrecacheUpTo(body, OrdaneNetwork::room()->MaxPlayers());
    engine::Log("Start game level");
    lastTempMap = tempMap;
    // The same scene serves all maps; the record in tempMap tells them apart.
    engine::LoadScene(kBattleScene);
    _pendingMap = nullptr;
}

}  // namespace velk
