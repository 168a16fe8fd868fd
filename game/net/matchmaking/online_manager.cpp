/*
 * Takes the player from the menu into a room: connecting, changing region, matchmaking, joining
 * and creating. Entries such as joinRoom, CreateRoom and QuickPlay show the popup and hand a
 * routine to StartProcess, which stops the one before it. The routines await one another, and
 * _Connect and _WaitTillInRoom look at the network state every frame. Failures arrive as messages
 * that stop the routines, while Update hides the popup once the process has ended and gives up
 * when the connection stays down past reconnectTimeout. processName, leaveOnJoin and the squad
 * fields are shared by these paths.
 */
#include "game/net/matchmaking/online_manager.h"

#include <bit>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/backend/service_start.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/menus/friends_lobby_menu.h"
#include "game/net/menus/popup_online.h"
#include "game/net/ordane_network.h"
#include "game/net/realtime_peer.h"
#include "game/net/regions.h"
#include "game/platform/i_platform.h"
#include "game/progression/mission_box.h"
#include "game/social/clans.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "services/wire/server_code.h"

namespace velk {

using engine::Table;
using engine::Value;

namespace {

constexpr float kReconnectWindow = 120;  // seconds in which a disconnection of our own ends nothing
// The game types as plain numbers, the form in which room keys, options and requests carry them.
constexpr int kDynamic = 0;
constexpr int kSurvival = 1;
constexpr int kDuel = 15;
constexpr float kRetryWait = 3;         // seconds before a match is asked for again
constexpr double kConnectLogEvery = 1;  // seconds
constexpr int kMission = 5;
constexpr int kClanWar = 9;
constexpr int kSurvivalTtl = 10000;  // milliseconds
constexpr int kPlayerTtl = 60000;
constexpr float kPingCheck = 0.1f;  // seconds between two looks at the pings under way

// Without the game parameters the warm-up counts as enabled.
bool WarmupDisabled(int gameType) {
    return Velk::GPS && Velk::GPS->getGameTypeConfig(static_cast<GameType>(gameType)).disableWarmUp;
}

// 0 stands for no clan, so that joining, leaving and changing a clan all show as a changed number.
int ClanId() { return Velk::GPS && Velk::GPS->clan() ? Velk::GPS->clan()->id : 0; }

/// The realtime server of a listed region, or without a list the one that this run's services named, as the settings
/// of the peer.
std::shared_ptr<RealtimeSettings> ServiceSettings(int region) {
    const ServiceStart& start = GetServiceStart();
    auto settings = std::make_shared<RealtimeSettings>();
    settings->priority = 1;
    if (const Ord::Region* listed = CloudRegions::Find(region)) {
        settings->Address = listed->Host;
        settings->Port = static_cast<std::uint16_t>(listed->Port);
        return settings;
    }
    // Null tells ConnectUsingSettings that there is no server to name, and it then connects by the
    // version alone.
    if (start.realtimePort <= 0) return nullptr;
    settings->Address = start.realtimeHost;
    settings->Port = static_cast<std::uint16_t>(start.realtimePort);
    return settings;
}

/// Where a region code from outside this client may lead: a listed region, or, when the backend listed none, the
/// one server that the run started with.
bool MayConnectTo(int region) {
    return CloudRegions::AvailableRegions().empty() ? true : CloudRegions::Find(region) != nullptr;
}

std::string QueryPair(std::string_view key, std::string_view value) {
    // Both halves are encoded, so that an "&" or "=" inside a value cannot split the query: "a&b"
    // goes out as "a%26b".
    return engine::UrlEncode(key) + "=" + engine::UrlEncode(value);
}

}  // namespace

void OnlineManager::Describe(engine::Type<OnlineManager>& type) {
    type.Field("newGamePlayersMax", &OnlineManager::newGamePlayersMax)
        .Property("CurrentRegion", [](const OnlineManager&) { return OnlineManager::CurrentRegion; })
        .Field("popup", &OnlineManager::popup)
        .Message("CancelPopup", &OnlineManager::CancelPopup)
        .Message("OnConnectedToKelvor", &OnlineManager::OnConnectedToKelvor)
        .Message("OnJoinedRoom", &OnlineManager::OnJoinedRoom)
        .Message("OnKelvorJoinRoomFailed", &OnlineManager::OnKelvorJoinRoomFailed)
        .Message("OnKelvorCreateRoomFailed", &OnlineManager::OnKelvorCreateRoomFailed)
        .Message("OnReceivedRoomListUpdate", &OnlineManager::OnReceivedRoomListUpdate)
        .Message("OnUpdatedFriendList", &OnlineManager::OnUpdatedFriendList)
        .Message("ExternalSquadInvite", &OnlineManager::ExternalSquadInvite);
}

void OnlineManager::Wake() {
    Instance = this;
    clanId = ClanId();
}

void OnlineManager::Start() {
    _maximumRatingDist = calcMaximumRatingDist();
    // A region chosen in an earlier run, if the preferences hold one; ConnectionRegion still
    // checks that it is listed.
    PreferredRegion = CloudRegions::BestRegionCodeInPreferences();
    StartPinging();
}

void OnlineManager::StartPinging() {
    // Stopped first, so that a restart after connecting does not leave two routines waiting and
    // writing the results.
    pinging.Stop();
    pinging = StartRoutine(PingRegions());
}

// Measures the regions that have no ping yet, waits for all of them, then derives the text for the
// matchmaking request and the best region. With an empty list it ends before making a pinger, and
// _Connect then has nothing to wait for.
engine::Routine OnlineManager::PingRegions() {
    if (CloudRegions::AvailableRegions().empty()) co_return;
    pinger = std::make_shared<KelvorPingManager>();
    for (const Ord::Region& region : CloudRegions::AvailableRegions())
        if (region.Ping == 0) StartRoutine(pinger->PingSocket(region.Code));
    while (!pinger->Done()) co_await engine::Seconds(kPingCheck);
    // Taken after the wait, so that the text for the backend is built from the finished list.
    std::vector<Ord::Region> regions = CloudRegions::AvailableRegions();
    _serializedPing = CloudRegions::SerializePings(regions);
    for (const Ord::Region& region : regions) engine::Log("{} {}", region.Code, region.Ping);
    BestRegion = CloudRegions::Best();
}

// The chosen region counts only while it is listed; otherwise the best one is taken, as after a
// Reconnect answer has cleared the choice.
int OnlineManager::ConnectionRegion() {
    if (CloudRegions::Find(PreferredRegion)) return PreferredRegion;
    return CloudRegions::Best();
}

void OnlineManager::changeRegion(int region) { StartProcess("_RegionChange", _RegionChange(region)); }

engine::Routine OnlineManager::_RegionChange(int region) {
    ShowPopup(true);
    co_await _ConnectRegion(region);
}

// Brings the client into the given region and returns once it is connected there. The order
// matters: PreferredRegion is set before the disconnection, because _Connect picks its server
// through ConnectionRegion.
engine::Routine OnlineManager::_ConnectRegion(int iregion) {
    if (!MayConnectTo(iregion)) {
        engine::LogWarning("online: region {} is not one that the backend listed; staying", iregion);
        EndAllActivity(false);
        co_return;
    }
    // With an empty list there is one server for every region code, so the connection is kept.
    if (iregion != CurrentRegion && !CloudRegions::AvailableRegions().empty()) {
        engine::Log("Changing region to {}", iregion);
        PreferredRegion = iregion;
        // Update ends all activity on a lost connection once this time is past; moving it ahead
        // keeps our own disconnection from ending this very routine.
        reconnectTimeout = engine::Time::now() + kReconnectWindow;
        OrdaneNetwork::Disconnect();
        while (OrdaneNetwork::connectionState() != ConnectionState::Disconnected) co_await engine::NextFrame();
    }
    co_await _Connect();
}

// The rating distance widens with the rating. With a distance of 100, a rating of 250 makes 2
// bands and gives 100, while 500 makes 5 bands and gives 5 * 100 / 2 = 250. A distance of 0 gives
// 0 and is kept out of the division.
int OnlineManager::calcMaximumRatingDist() {
    int distance = Velk::GPS ? Velk::GPS->maximumRatingDist : 0;
    int rating = Velk::GPS ? Velk::GPS->playerRating : 0;
    int bands = distance == 0 ? 0 : rating / distance;
    return bands <= 2 ? distance : bands * distance / 2;
}

void OnlineManager::Update() {
    // clanId is updated only when connected, so a clan change made offline is still noticed
    // afterwards.
    if (ClanId() != clanId && OrdaneNetwork::connectedAndReady()) {
        clanId = ClanId();
        SetPlayerCustomProps();
    }
    if (popup && popup->activeSelf() && !processName.empty()) {
        // This is what closes the popup for routines that simply return, such as _BotMatch when it
        // finds no map.
        if (!process.running()) ShowPopup(false);
        if (OrdaneNetwork::connectionState() == ConnectionState::Disconnected && reconnectTimeout < engine::Time::now())
            EndAllActivity(true);
    }
    RefreshPresence();
    OfferInvitations();
}

// Replaces whatever process is running. The name tells _Connect whether it runs by itself or
// inside another process, and tells OnKelvorJoinRoomFailed whether a matchmaking was under way.
void OnlineManager::StartProcess(std::string name, engine::Routine routine) {
    process.Stop();
    leaveOnJoin = false;
    processName = std::move(name);
    process = StartRoutine(std::move(routine));
}

void OnlineManager::ShowPopup(bool shown) {
    if (popup) popup->SetActive(shown);
}

void OnlineManager::Connect() {
    // A running process may be connecting already, so a plain connect does not replace it.
    if (process.running()) return;
    StartProcess("_Connect", _Connect());
}

void OnlineManager::joinRoom(const std::string& name, std::string password) {
    ShowPopup(true);
    StartProcess("_JoinRoom", _JoinRoom(name, std::move(password)));
}

void OnlineManager::CreateRoom(RoomCreateOptions options) {
    ShowPopup(true);
    StartProcess("_CreateRoom", _CreateRoom(std::move(options)));
}

void OnlineManager::EndAllActivity(bool leaveRoom) {
    if (leaveRoom && OrdaneNetwork::room()) OrdaneNetwork::LeaveRoom(false);
    // A join that the server has not answered yet would otherwise land the player in a room after all.
    if (leaveRoom && !OrdaneNetwork::room() && process.running()) leaveOnJoin = true;
    process.Stop();
    StopAllRoutines();
    ShowPopup(false);
}

void OnlineManager::CancelPopup() {
    // Emptied before the handlers run: each runs once, and one that registers a new handler does
    // not change the list being walked.
    std::vector<engine::Action> handlers = std::exchange(OnCancel, {});
    for (engine::Action& handler : handlers) handler();
    EndAllActivity(true);
}

// Sets server, name, properties and authentication before the connection is opened, so that all of
// them are in place for the login. Expects the caller to have found the client not connected.
void OnlineManager::ConnectUsingSettings() {
    if (OrdaneNetwork::offlineMode()) OrdaneNetwork::SetOfflineMode(false);
    clanId = ClanId();
    int region = ConnectionRegion();
    std::shared_ptr<RealtimeSettings> settings = ServiceSettings(region);
    if (settings) OrdaneNetwork::SwitchSettings(settings);
    // From here on _ConnectRegion takes this region as the current one and does not reconnect for
    // it.
    CurrentRegion = region;
    std::string name = Velk::GPS ? Velk::GPS->playerName : std::string();
    // A clan "abc" and a player "Max" give "[ABC]Max".
    if (Velk::GPS && Velk::GPS->clan()) name = "[" + engine::ToUpper(Velk::GPS->clan()->shortName) + "]" + name;
    OrdaneNetwork::SetPlayerName(name);
    SetPlayerCustomProps();
    std::string id = Velk::SS ? std::to_string(Velk::SS->serverId()) : std::string();
    std::string get = QueryPair("id", id);
    get += "&" + QueryPair("uid", Velk::SN ? Velk::SN->playerUID() : std::string());
    get += "&" + QueryPair("token", Velk::SS ? Velk::SS->secret_token : std::string());
    get += "&" + QueryPair("v", OrdaneNetwork::gameVersion());
    get += "&" + QueryPair("from", Velk::SS ? Velk::SS->phpServer : std::string());
    // The backend's id is also the user id, the same id that JoinOrCreateRoom puts among the
    // expected users.
    OrdaneNetwork::SetAuthValues({CustomAuthenticationType::Custom, std::move(get), id});
    std::string version = OrdaneNetwork::gameVersion().empty() ? "1" : OrdaneNetwork::gameVersion();
    if (settings) {
        OrdaneNetwork::ConnectUsingSettings(settings, version);
    } else {
        OrdaneNetwork::ConnectUsingSettings(version);
    }
}

// Returns once the client is connected and ready, and is awaited by the other processes as well as
// run alone. An existing connection passes straight through to the properties and the chat login.
// The waiting loop has no end of its own for a failure; Update or a cancel stops the process.
engine::Routine OnlineManager::_Connect() {
    // Offline mode has to be left first, or the check for a connection below could take it for a
    // real one.
    if (OrdaneNetwork::offlineMode()) {
        OrdaneNetwork::Disconnect();
        co_await engine::NextFrame();
    }
    if (!OrdaneNetwork::connected()) {
        // Without a region of his choice the player goes to the best, which the pings under way decide.
        while (!CloudRegions::Find(PreferredRegion) && pinger && !pinger->Done()) co_await engine::NextFrame();
        ConnectUsingSettings();
        ShowPopup(true);
    }
    // Looked at every frame, so that the popup, which covers the menu behind it, goes as soon as the connection
    // stands; the state is logged once a second.
    double nextLog = engine::Time::now();
    while (!OrdaneNetwork::connectedAndReady()) {
        if (engine::Time::now() >= nextLog) {
            engine::Log("online: {}", ClientStateName(OrdaneNetwork::connectionStateDetailed()));
            if (OrdaneNetwork::connectionState() == ConnectionState::Disconnected) engine::Log("WTF");
            nextLog = engine::Time::now() + kConnectLogEvery;
        }
        co_await engine::NextFrame();
    }
    SetPlayerCustomProps();
    ChatManager::ChatInstance().LoginToService();  // the chat rides on this connection
    // Inside another process the popup stays, since a room is still to be joined or made.
    if (processName == "_Connect") ShowPopup(false);
    co_await engine::Seconds(1);
    // Without a name Update leaves the popup alone, so one that is opened later for another
    // purpose is not closed.
    if (processName == "_Connect") processName.clear();
}

engine::Routine OnlineManager::_JoinRoom(std::string name, std::string password) {
    if (!OrdaneNetwork::connectedAndReady()) co_await _Connect();
    // False means that no join is under way, so no callback would come to end the wait for the
    // room.
    if (!OrdaneNetwork::JoinRoom(name, {}, password)) {
        ShowPopup(false);
        co_return;
    }
    co_await _WaitTillInRoom();
}

// Waits for as long as it takes; a failed join or creation ends it from outside, through the
// handlers that stop the routines.
engine::Routine OnlineManager::_WaitTillInRoom() {
    while (!OrdaneNetwork::room()) co_await engine::NextFrame();
    ShowPopup(false);
}

engine::Routine OnlineManager::_CreateRoom(RoomCreateOptions options) {
    engine::Log("New server, gameType={} mapNum={}", options.newGameType, options.newGameMap);
    if (options.offline) {
        // The disconnection that leads to offline mode is our own, so Update must not treat it as
        // a lost connection.
        reconnectTimeout = engine::Time::now() + kReconnectWindow;
        OrdaneNetwork::Disconnect();
        co_await engine::NextFrame();
        OrdaneNetwork::SetOfflineMode(true);
    } else if (!OrdaneNetwork::connectedAndReady()) {
        co_await _Connect();
    }
    JoinOrCreateRoom(options);
    co_await _WaitTillInRoom();
    co_await engine::Seconds(1);
}

// Turns the options into a room: the record for the level load, the name, the custom properties
// and the number of places, then the call itself. The record is stored before that call, since the
// join may follow from it.
void OnlineManager::JoinOrCreateRoom(const RoomCreateOptions& options) {
    int levelIndex = Velk::GPS ? Velk::GPS->playerLevelIndex : 0;
    // The room's record, which the level load of the join reads; a map of the catalogue names its scene.
    std::optional<data::MissionDesc> mission;
    // A mission travels as a negative map number: -12 is the mission with id 12.
    if (options.newGameType == kMission)
        mission = data::MissionBox::FindMissionById(static_cast<int>(-options.newGameMap));
    if (Velk::OH) {
        auto record = std::make_shared<ObjectsHolderScript::TempMap>();
        record->gameType = static_cast<GameType>(options.newGameType);
        if (mission) {
            record->missionId = static_cast<int>(-options.newGameMap);
            record->missionType = mission->type;
            record->missionConfig = mission->config;
            record->mapName = mission->mapId;
        } else if (options.newGameMap != RoomCreateOptions::kNoMap) {
            if (const BuiltInMap* map = Velk::OH->findMapInfo(options.newGameMap)) record->mapName = map->sceneName;
        }
        Velk::OH->tempMap = std::move(record);
    }
    // A mission's room carries its kind in the sub type, so a kill mission's room has half the places.
    SubGameType sub = mission ? static_cast<SubGameType>(mission->type) : options.subGameType;
    std::string roomName =
        options.roomName.value_or(RoomKey::Encode(std::nullopt, options.newGameType, sub, levelIndex));
    Table properties;
    // Left out when no map was chosen, so a room without "m" is one whose map is still open.
    if (options.newGameMap != RoomCreateOptions::kNoMap) properties.Set("m", options.newGameMap);
    if (options.defaultMapId != RoomCreateOptions::kNoMap) properties.Set("_m", options.defaultMapId);
    engine::Array config;
    if (mission) {
        for (int entry : mission->config) config.push_back(Value(static_cast<std::int32_t>(entry)));
    }
    properties.Set("mcfg", mission ? Value(std::move(config)) : Value());
    properties.Set("r", Velk::GPS ? Velk::GPS->playerRating : 0);
    Value pw = RoomKey::PackPassword(roomName, options.roomPassword, options.ids);
    if (!pw.isNull()) properties.Set(std::string(RoomCustomProperties::PASSWORD), pw);
    // Survival and mission rooms get no warm-up entry, nor does a type whose configuration
    // disables it.
    if (options.newGameType != kSurvival && options.newGameType != kMission && !WarmupDisabled(options.newGameType))
        properties.Set(std::string(RoomCustomProperties::WARMUP), 0.0);
    if (options.offline) {
        if (OrdaneNetwork::connected() && !OrdaneNetwork::offlineMode()) OrdaneNetwork::Disconnect();
        OrdaneNetwork::SetOfflineMode(true);
    }
    int places = Instance ? Instance->newGamePlayersMax : 10;
    std::vector<std::string> expected = options.ids;
    if (options.numSpectator > 0) {
        // Spectators come on top of the players: 10 and 1 make 11 places, unless the mode's own
        // limit below is smaller.
        places += options.numSpectator;
        properties.Set("spectator", Velk::SN ? Velk::SN->playerUID() : std::string());
        // With nobody else expected, the creator stands in the list himself.
        if (expected.empty() && Velk::SS) expected.push_back(std::to_string(Velk::SS->serverId()));
    }
    // A mode of a fixed size, such as the duel's two, has no more places than that.
    int most = Velk::GPS ? Velk::GPS->getGameTypeConfig(static_cast<GameType>(options.newGameType)).playersMax : 0;
    if (most > 0) places = std::min(places, most);
    RoomOptions room;
    room.CustomRoomProperties = std::move(properties);
    room.CustomRoomPropertiesForLobby = {"m", "pw", "r"};
    // The limit is applied before the halving: 10 places cut to 8 by the mode make 4 for BotPve.
    // The clamp keeps the number within the byte that the options hold.
    room.MaxPlayers = static_cast<std::uint8_t>(std::clamp(sub == SubGameType::BotPve ? places / 2 : places, 0, 255));
    room.PlayerTtl = options.newGameType == kSurvival ? kSurvivalTtl : kPlayerTtl;
    room.IsVisible = options.isVisible;
    OrdaneNetwork::JoinOrCreateRoom(roomName, room, expected);
}

// Sends the player's level, rating, win rate, inventory, clan and squad as one table. It runs
// before the login, again once connected, and whenever the clan changes. A null value deletes its
// key, so a player without a squad loses an earlier "sq".
void OnlineManager::SetPlayerCustomProps() {
    Table properties;
    if (GameParamsScript* gps = Velk::GPS.get()) {
        properties.Set("l", static_cast<std::int16_t>(gps->playerLevelIndex));
        properties.Set("r0", static_cast<std::int16_t>(gps->playerRating));
        properties.Set("wr", static_cast<std::int16_t>(gps->playerWinrate()));
        properties.Set("fi", gps->FastInventarToBytes());
        properties.Set("sig", gps->InventorySignature);
        if (gps->clan()) properties.Set("clan", gps->clan()->id);
    }
    properties.Set("@w", "-");
    const std::optional<std::string>& squad = MainMenu::SquadCode();
    properties.Set("sq", squad ? Value(*squad) : Value());
    // Takes back a "t" left from before; a player who has none sends nothing about it.
    if (OrdaneNetwork::player()->CustomProperties().Has(Value("t"))) properties.Set("t", Value());
    OrdaneNetwork::SetPlayerCustomProperties(Value(std::move(properties)));
}

// A map for a room that starts with its warm-up, or kNoMap when the warm-up is disabled, the maps
// are not loaded or none fits. kNoMap makes JoinOrCreateRoom leave the "m" entry out.
std::int64_t OnlineManager::WarmupMap(int type) {
    if (WarmupDisabled(type) || !Velk::OH) return RoomCreateOptions::kNoMap;
    std::int64_t map = Velk::OH->randomMap(type, static_cast<int>(SubGameType::Auto));
    return map < 0 ? RoomCreateOptions::kNoMap : map;
}

// Without a room or a password entry the answer is false and invited keeps the value that the
// caller gave it.
bool OnlineManager::CurrentRoomLocked(bool& invited) {
    Room* room = OrdaneNetwork::room();
    if (!room) return false;
    const Value* pw = room->CustomProperties().Find(Value(RoomCustomProperties::PASSWORD));
    return pw && RoomKey::IsLocked(*pw, Velk::SS ? Velk::SS->serverId() : 0, invited);
}

// A negative type means the dynamic one. The squad fields are reset here, so a caller that brings
// a squad must set them after this call.
void OnlineManager::QuickPlay(int type) {
    gameType = type < 0 ? kDynamic : type;
    squadStarted = {};
    squadEnded = {};
    squadPlayers = 1;
    ShowPopup(true);
    StartProcess("_NewMatchMake", _NewMatchMake());
}

OnlineManager::MatchAnswer OnlineManager::ReadMatchAnswer(std::string_view answer) {
    using Kind = MatchAnswer::Kind;
    // Matched by its beginning, so longer texts that start with these letters count too. The plain
    // words are tested before the JSON, which they are not.
    if (answer.starts_with("phr")) return {Kind::Reconnect};
    if (answer == "fallback") return {Kind::Fallback};
    if (answer == "retry") return {Kind::Retry};
    std::optional<Value> json = engine::ParseJson(answer);
    if (!json) return {};
    // Both ["K"] and {"key": "K", "srv": 2} name the room K; only the second can name a region.
    Value key = json->isArray() && json->size() > 0 ? (*json)[0] : (*json)["key"];
    // A key that does not decode is refused here, which lets _NewMatchMake read the decoded key
    // without a test of its own.
    if (!key.isText() || !RoomKey::Decode(key.AsText())) return {};
    // An array names no region: the match is in the one the player is in.
    const Value& region = json->isTable() ? (*json)["srv"] : Value();
    return {Kind::Room, key.AsText(), region.isNumber() ? region.AsInt() : services::wire::kNoRegion};
}

// Starts the creation and returns the join code at once, before the room exists. The name is
// therefore encoded here and passed in as roomName, so that the room gets the very name that the
// code contains. The map goes in as defaultMapId and ends up under "_m", not "m".
std::string OnlineManager::createPrivate(const std::string& playerName, int type, std::int64_t mapId,
                                         const std::string& password, bool isSpectator, std::vector<std::string> uids,
                                         bool isBots) {
    ShowPopup(true);
    SubGameType sub = isBots ? SubGameType::BotBalanceClosed : SubGameType::Closed;
    int level = Velk::GPS ? Velk::GPS->playerLevelIndex : 0;
    std::string name = RoomKey::Encode(playerName, type, sub, level);
    StartProcess("_CreateRoom", _CreateRoom({.roomName = name,
                                             .newGameType = type,
                                             .roomPassword = password,
                                             .subGameType = sub,
                                             .numSpectator = isSpectator ? 1 : 0,
                                             .ids = std::move(uids),
                                             .defaultMapId = mapId}));
    // The room is made where the player is; before any region is known, in the first.
    return services::wire::ServerCode(CurrentRegion == services::wire::kNoRegion ? 0 : CurrentRegion, 2) + name;
}

// Starts an offline room on the built-in map with that scene; the map's position in the list
// serves as its number. If several maps share the scene, the last one is used.
bool OnlineManager::CreateMap(std::string_view scene, SubGameType subType) {
    std::optional<std::size_t> position;
    if (Velk::GPS)
        for (std::size_t i = 0; i < Velk::GPS->builtInMaps.size(); ++i)
            if (Velk::GPS->builtInMaps[i].sceneName == scene) position = i;
    if (!position) {
        engine::LogError("online: no map has the scene {}", scene);
        return false;
    }
    // The map's own game type: the range's scene shares its prefix with the tutorial's, which is a mission.
    int flags = Velk::GPS->builtInMaps[*position].gameTypesFlags;
    // The lowest set flag is the type: flags 40 have bits 3 and 5 set and give type 3. Flags of 0
    // have no set bit to count to, so the type comes from the scene's name.
    int type =
        flags == 0 ? ObjectsHolderScript::gameTypeFromScane(scene) : std::countr_zero(static_cast<unsigned>(flags));
    std::string name = RoomKey::Encode(Velk::GPS->playerName, type, subType, Velk::GPS->playerLevelIndex);
    CreateRoom({.roomName = name,
                .newGameType = type,
                .newGameMap = static_cast<std::int64_t>(*position),
                .offline = true,
                .subGameType = subType});
    return true;
}

// True only says that the attempt has begun; the outcome comes later as a join or a failure
// message. The digest is made from the room's name as well, so the same password gives each room
// its own.
bool OnlineManager::JoinWithPassword(const RoomsInfo& room, const std::string& typed) {
    // The server checks it and answers a wrong one with its join error; the password itself never travels.
    joinRoom(room.name, room.locked ? RoomKey::PasswordDigest(room.name, typed) : std::string());
    return true;
}

void OnlineManager::ShowPasswordRequest(const RoomsInfo& room) {
    engine::Ref<PasswordDialog> dialog = Lox2UI::FindAndOpenDialog<PasswordDialog>("password_dialog");
    if (dialog) dialog->room = room;
}

void OnlineManager::RefreshBanList() {
    if (!Velk::SS) return;
    // The time of the last answer goes along; ReadBanList replaces it with the one that the
    // backend sends.
    Velk::SS->Request(static_cast<int>(ServerRequestCode::BanList), {{"t", std::to_string(banListTime)}},
                      JSONServerCallback(&ReadBanList));
}

// Adds to the list and never removes from it. An answer of the wrong shape changes neither the
// list nor the time, and an entry that is not an integer is skipped.
void OnlineManager::ReadBanList(const engine::Value& answer) {
    if (!answer.isTable() || !answer["t"].isInteger() || !answer["ban"].isArray()) return;
    const engine::Value& bans = answer["ban"];
    for (std::size_t i = 0; i < bans.size() && Velk::banList.size() < Velk::kBanListLength; ++i) {
        const engine::Value& id = bans[static_cast<std::int64_t>(i)];
        if (id.isInteger()) Velk::banList.insert(std::to_string(id.AsInt64()));
    }
    banListTime = answer["t"].AsInt64();
}

// Tells the backend of the room that the player is in, with the same request code as the
// matchmaking. Nothing happens outside a room, offline or without a backend, and the empty
// callback means that no routine waits for the answer.
void OnlineManager::PublishRoomRequest(int type) {
    Room* room = OrdaneNetwork::room();
    if (!room || !Velk::SS || OrdaneNetwork::offlineMode()) return;
    GameParamsScript* gps = Velk::GPS.get();
    services::wire::RequestFields fields{{"key", room->Name()},
                                         {"srv", std::to_string(CurrentRegion)},
                                         {"rank", std::to_string(gps ? gps->playerRank() : 0)},
                                         {"l", std::to_string(gps ? gps->playerLevelIndex : 0)},
                                         {"gt", std::to_string(type)},
                                         {"accept", "0"},
                                         {"ov", OrdaneNetwork::gameVersion()}};
    Velk::SS->Request(static_cast<int>(ServerRequestCode::Matchmake), std::move(fields), ServerCallback(), true);
}

bool OnlineManager::GoesToBotMatch(int gameType, bool belowOnline, bool losing) {
    // The dynamic type always meets people: its lobby chooses the map by vote. A duel has no bots, and its warm-up
    // waits for a second player, so an offline duel would never begin.
    if (gameType == kSurvival || gameType == kDynamic || gameType == kDuel) return false;
    return belowOnline || losing;
}

// Asks the backend for a match until it gives a final answer, then creates or joins the room that
// it named. Beginners and players on a losing run go to an offline bot match instead, and without
// a usable answer the room is chosen from the list by _MatchMakeWarmup.
engine::Routine OnlineManager::_NewMatchMake() {
    // QuickPlay has just cleared the squad fields; the frame's wait puts their first use after
    // whatever the caller sets behind that call.
    co_await engine::NextFrame();
    GameParamsScript* gps = Velk::GPS.get();
    bool belowOnline = gps && gps->playerLevel() < gps->minimumLvlForOnline;
    // A threshold of 0 switches this rule off; otherwise 0 lose points would already reach it.
    bool losing =
        gps && gps->CurrentLosePoints() >= gps->BotMatchLosePointsThreshold && gps->BotMatchLosePointsThreshold > 0;
    // A squad of two or more always goes online, whatever the level or the losses of its leader.
    if (squadPlayers < 2 && GoesToBotMatch(gameType, belowOnline, losing)) {
        co_await _BotMatch();
        co_return;
    }
    co_await _Connect();
    if (engine::Ref<PopupOnline> panels = popup ? popup->Get<PopupOnline>() : engine::Ref<PopupOnline>())
        panels->MatchmakePopup();
    ShowPopup(true);
    // Survival and the clan war fill no places with bots.
    SubGameType sub = gameType == kSurvival || gameType == kClanWar ? SubGameType::Auto : SubGameType::BotBalance;
    int level = gps ? gps->playerLevelIndex : 0;
    // Made once, before the loop, so that every retry asks under the same key; the random code
    // stands where a private room has the player's name.
    std::string key =
        RoomKey::Encode(services::wire::ServerCode(engine::Rng().Range(0, 4096), 2), gameType, sub, level);
    MatchAnswer answer;
    while (true) {
        // Shared with the request's callback, which may come after a cancel has ended this routine.
        auto reply = std::make_shared<std::optional<std::string>>();
        // Built anew in each round, because a reconnection may have changed the region and the
        // pings may have finished meanwhile.
        services::wire::RequestFields fields{{"key", key},
                                             {"srv", std::to_string(CurrentRegion)},
                                             {"rank", std::to_string(gps ? gps->playerRank() : 0)},
                                             {"l", std::to_string(level)},
                                             {"gt", std::to_string(gameType)},
                                             {"ov", OrdaneNetwork::gameVersion()}};
        if (squadPlayers > 1) fields.emplace("cnt", std::to_string(squadPlayers));
        squadStarted(key);
        if (!_serializedPing.empty()) fields.emplace("ping", _serializedPing);
        // _MatchMakeWarmup needs only the realtime connection, so play goes on without the
        // backend.
        if (!Velk::SS) {
            engine::LogWarning("online: no backend to matchmake with; choosing a room here");
            co_await _MatchMakeWarmup();
            co_return;
        }
        Velk::SS->Request(static_cast<int>(ServerRequestCode::Matchmake), std::move(fields),
                          ServerCallback(this, [reply](const std::string& text) { *reply = text; }), true);
        while (!*reply) co_await engine::NextFrame();
        engine::Log("after req");
        answer = ReadMatchAnswer(**reply);
        if (answer.kind == MatchAnswer::Kind::Retry) {
            co_await engine::Seconds(kRetryWait);
            continue;
        }
        if (answer.kind == MatchAnswer::Kind::Reconnect) {
            // The stored choice and the one in use are both dropped, so that ConnectionRegion
            // falls back to the best region. The disconnection is needed because _Connect would
            // keep a standing connection.
            CloudRegions::ResetBestRegionCodeInPreferences();
            PreferredRegion = services::wire::kNoRegion;
            OrdaneNetwork::Disconnect();
            co_await engine::NextFrame();
            co_await _Connect();
            continue;
        }
        break;
    }
    if (answer.kind != MatchAnswer::Kind::Room) {
        co_await _MatchMakeWarmup();
        co_return;
    }
    const std::optional<std::string>& squad = MainMenu::SquadCode();
    // Removes "t" and renews the squad code, which may have changed during the wait for the
    // backend.
    OrdaneNetwork::SetPlayerCustomProperties(Value(Table{{"t", Value()}, {"sq", squad ? Value(*squad) : Value()}}));
    // The backend may answer with a room of another type than the one asked for; the room's own
    // type counts from here.
    gameType = RoomKey::Decode(answer.key)->gameType;
    // An answer without a region, as each array is, means the region that the player is in.
    int region = answer.region == services::wire::kNoRegion ? CurrentRegion : answer.region;
    // The members join by the room's region and name, which the master tells them before he makes it.
    std::exchange(squadEnded, {})(services::wire::ServerCode(region, 1) + answer.key);
    // A room made with a map starts its battle with the warm-up; one without opens the lobby, which chooses it.
    co_await _CreateAnyRoom(region, {.roomName = answer.key,
                                     .newGameType = gameType,
                                     .newGameMap = WarmupMap(gameType),
                                     .subGameType = sub,
                                     .isVisible = false});
}

engine::Routine OnlineManager::_CreateAnyRoom(int iregion, RoomCreateOptions options) {
    // The room may be in another region; one that was not listed ends the process there.
    co_await _ConnectRegion(iregion);
    // Reached without a connection only when the region was refused; no room must be asked for
    // then.
    if (!OrdaneNetwork::connectedAndReady()) co_return;
    ShowPopup(true);
    co_await _CreateRoom(std::move(options));
}

engine::Routine OnlineManager::_BotMatch() {
    SetPlayerCustomProps();
    std::int64_t map = Velk::OH ? Velk::OH->randomMap(gameType, static_cast<int>(SubGameType::Auto)) : -1;
    // Returning ends the process, and Update then hides the popup.
    if (map < 0) {
        engine::LogError("online: no map offers game type {} to this player", gameType);
        co_return;
    }
    // Offline, so _CreateRoom leaves the server first; BotPve halves the number of places.
    co_await _CreateRoom(
        {.newGameType = gameType, .newGameMap = map, .offline = true, .subGameType = SubGameType::BotPve});
}

// Chooses a room on the client: it joins the first suitable one in the sorted list, or else
// creates one. Used when there is no backend, or when its answer names no room.
engine::Routine OnlineManager::_MatchMakeWarmup() {
    ShowPopup(true);
    co_await _Connect();
    co_await engine::Seconds(1);  // the room list follows the login
    CreateRoomList();
    engine::Log("_MatchMake Rooms {}", wholeNumRooms);
    // No list received yet counts as an empty one, which leads to a new room.
    std::vector<RoomsInfo> listed = rooms.value_or(std::vector<RoomsInfo>());
    std::ranges::sort(listed, RoomCompareFunc2);
    int ownLevel = Velk::GPS ? Velk::GPS->playerLevel() : 1;
    int split = Velk::GPS ? Velk::GPS->MinLevelForServerMatchmake : 5;
    for (const RoomsInfo& room : listed) {
        if (!room.isOpen || RoomKey::IsClosed(room.roomType) || room.gameType != gameType) continue;
        if (room.players >= room.maxPlayers || room.locked) continue;
        // Keeps low and high levels apart. Room levels count from 0, player levels from 1: with a
        // split of 5, a room of level 4 belongs to the lower group, and a player of level 6 passes
        // it by.
        if ((room.roomLevel + 1 <= split) != (ownLevel <= split)) continue;
        co_await _JoinRoom(room.name);
        co_return;
    }
    SubGameType sub = gameType == kSurvival || gameType == kClanWar ? SubGameType::Auto : SubGameType::BotBalance;
    // Without a roomName, JoinOrCreateRoom encodes a fresh one from the type, the sub type and the
    // level.
    co_await _CreateRoom({.newGameType = gameType, .newGameMap = WarmupMap(gameType), .subGameType = sub});
}

void OnlineManager::OnConnectedToKelvor() {
    engine::Log("Connected as : {} ", OrdaneNetwork::player()->UserId());
    // Fills in regions that still have no ping; those already measured are not asked again.
    StartPinging();
}

void OnlineManager::OnJoinedRoom() {
    // The flag is used up here, so that only the cancelled join is left and the next one stands.
    if (!std::exchange(leaveOnJoin, false)) return;
    engine::Log("online: the join was cancelled, so the room is left again");
    OrdaneNetwork::LeaveRoom(false);
}

void OnlineManager::OnKelvorJoinRoomFailed() {
    // The join has failed, so there is no room left to leave; a flag that stayed would throw the
    // player out of a later one.
    leaveOnJoin = false;
    // Asked before the routines stop, or a matchmaking whose room went away would end without a word.
    bool matchmaking = process.running() && processName == "_NewMatchMake";
    StopAllRoutines();
    process.Stop();
    squadStarted = {};  // a matchmaking begun again runs without the squad's callbacks
    squadEnded = {};
    // Begins again with the game type and squad size still held in the fields, and asks the
    // backend for another room.
    if (matchmaking) return StartProcess("_NewMatchMake", _NewMatchMake());
    ShowPopup(false);
}

void OnlineManager::OnKelvorCreateRoomFailed() {
    // Ends _WaitTillInRoom, which would otherwise wait for a room that is not coming. Unlike a
    // failed join, this does not start the matchmaking again.
    StopAllRoutines();
    ShowPopup(false);
}

}  // namespace velk
