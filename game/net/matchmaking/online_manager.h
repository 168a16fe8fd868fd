#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/signal.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/matchmaking/room_list.h"
#include "game/net/regions.h"
#include "game/progression/mission_box.h"
#include "game/progression/task_box.h"

/// Takes the player from the menus into a room of the realtime server: it connects the multiplayer layer with the
/// player's name and the backend's login as credentials, joins named rooms and creates rooms. Each such job is one
/// process, a named routine; at most one runs, the wait popup covers the screen while it does, and closing the popup
/// cancels it and leaves the room.
namespace velk {

/// What a room is made with. A map of kNoMap means that none is chosen.
struct RoomCreateOptions {
    static constexpr std::int64_t kNoMap = std::numeric_limits<std::int64_t>::max();

    std::optional<std::string> roomName;  // none: encoded from the kind
    int newGameType = 0;
    std::int64_t newGameMap = kNoMap;
    bool offline = false;
    std::string roomPassword;
    SubGameType subGameType = SubGameType::Auto;
    int numSpectator = 0;
    std::vector<std::string> ids;  // invited players
    bool isVisible = true;
    std::int64_t defaultMapId = kNoMap;  // a private room's, until its lobby chooses
};

class OnlineManager : public engine::Component {
public:
    static void Describe(engine::Type<OnlineManager>& type);
    static inline engine::Ref<OnlineManager> Instance;
    /// Region codes: the one the player or the backend asked for, the best-pinged, and the one of the connection
    /// made last; none until known.
    static inline int PreferredRegion = services::wire::kNoRegion;
    static inline int BestRegion = services::wire::kNoRegion;
    static inline int CurrentRegion = services::wire::kNoRegion;

    void Wake() override;
    void Start() override;
    void Update() override;

    /// The rating distance within which a domination room invites the player: the profile's, widened for high
    /// ratings.
    static int calcMaximumRatingDist();

    /// Starts connecting unless a process runs.
    void Connect();
    /// Goes over to a listed region under the wait popup; a region the backend did not list is refused.
    void changeRegion(int region);
    /// The region that the next connection goes to: the preferred one while it is listed, else the best.
    static int ConnectionRegion();
    /// The pings: each region's code and milliseconds, in order of ping.
    const std::string& serializedPing() const { return _serializedPing; }
    void ConnectUsingSettings();
    void joinRoom(const std::string& name, std::string password = {});
    void CreateRoom(RoomCreateOptions options);
    /// A closed room that matchmaking never picks, for friends; its map is chosen in its lobby. Answers its full key:
    /// the region's two digits, then the room name.
    std::string createPrivate(const std::string& playerName, int gameType, std::int64_t mapId,
                              const std::string& password, bool isSpectator, std::vector<std::string> uids = {},
                              bool isBots = false);
    /// An offline room on the map of that scene, such as the shooting range's; false, logged, without such a map.
    bool CreateMap(std::string_view scene, SubGameType subType = SubGameType::Auto);
    /// Joins a listed room whose password digest matches the typed password; false, with nothing sent, otherwise.
    bool JoinWithPassword(const RoomsInfo& room, const std::string& typed);
    /// Asks the backend for a match of that game type (-1: the dynamic type 0) and joins it; players below the
    /// online level or after many losses get an offline bot match instead.
    void QuickPlay(int gameType = -1);
    /// The squad's text callbacks of a matchmaking: `started` gets each room key before it is asked for, `ended`
    /// the region's digit and the key of the room found.
    using KeyCallback = engine::Callback<void(const std::string&)>;
    /// The master's matchmaking for his whole squad: the backend keeps `playersCount` places in one room, and the
    /// callbacks tell the members the key and the room. A squad never gets a bot match.
    void QuickPlaySquad(int gameType, KeyCallback ended, KeyCallback started, int playersCount, int maxRating);
    /// A member's wait for his master's room, under the waiting popup, for at most two minutes.
    void QuickPlayFake(int gameType);
    /// Joins the room that the squad's master found in that region, once the room list shows it; after 10 s without
    /// it the squad is given up.
    void joinAnyRoom(int region, std::string room);
    const std::string& GetRoomKey() const { return _roomKey; }
    void SetRoomKey(std::string key) { _roomKey = std::move(key); }
    /// Joins a room of the mission with two free places or more, else makes one (offline for an offline mission).
    void PlayMission(data::MissionDesc mission);
    /// A battle for a task: a listed room without password and with two free places of deathmatch for a kill task,
    /// else of survival; without one, a deathmatch room on a random map for a kill task, else a random mission.
    void PlayTask(std::shared_ptr<data::TaskDesc> task);
    /// The rooms of that mission that a player may join, at most 512.
    static std::vector<const RoomsInfo*> MissionRooms(const std::vector<RoomsInfo>& rooms, int missionId);
    /// The backend's answer to a match request: the room's key, or "retry", "fallback" or a reconnect ("phr").
    struct MatchAnswer {
        enum class Kind { Room, Retry, Fallback, Reconnect, Unknown } kind = Kind::Unknown;
        std::string key;
        int region = services::wire::kNoRegion;  // none: the region the player is in
    };
    static MatchAnswer ReadMatchAnswer(std::string_view answer);
    /// Whether a quick play of that type is an offline match against bots: below the online level or after many
    /// losses, but never in survival, the dynamic type or a duel.
    static bool GoesToBotMatch(int gameType, bool belowOnline, bool losing);
    /// Tells the backend that the current room waits for players of that game type, so that matches fill it. The
    /// room lobby and the warm-up send it every 5 s while the local player is master.
    static void PublishRoomRequest(int gameType);
    /// Asks the backend for the bans made since the last refresh; its answer goes to ReadBanList.
    static void RefreshBanList();
    /// Adds the answer's ids to the room ban list (`Velk::banList`, which stays within its bound) and keeps the
    /// answer's time for the next refresh. An answer of another form changes nothing.
    static void ReadBanList(const engine::Value& answer);
    /// The backend's time of the last ban list answer; 0 before any.
    static inline std::int64_t banListTime = 0;
    /// Leaves the room, when asked to, and stops every process and routine.
    void EndAllActivity(bool leaveRoom = true);
    /// The user closed the wait popup.
    void CancelPopup();
    const std::string& currentProcess() const { return processName; }
    bool processAlive() const { return process.running(); }

    /// Makes the room or joins the one of that name. Static, since bot matches make rooms without a manager.
    static void JoinOrCreateRoom(const RoomCreateOptions& options);
    /// A random map of the type for a matchmade room, which then starts with the warm-up; none for a type whose
    /// warm-up is off, whose room opens the lobby that chooses the map.
    static std::int64_t WarmupMap(int gameType);
    /// The properties every client publishes before it joins.
    static void SetPlayerCustomProps();
    /// Whether the current room asks a password at the join; `invited` when the local player is among its ids.
    static bool CurrentRoomLocked(bool& invited);

    // The room list, invitations and friends' presence.
    /// Rebuilds `rooms` from the network's room list; a room whose password list names the player becomes a
    /// pending invitation.
    void CreateRoomList();
    void OnReceivedRoomListUpdate();
    void OnUpdatedFriendList();
    /// Asks the realtime server which friends and clan mates are online, while in its lobby.
    static void FindFriends();
    /// Copies the last friend search into the friend and clan member records, then tells `OnFriendRebuildEvent`.
    static void OnlineFriendRebuild();
    static inline engine::Signal<> OnFriendRebuildEvent;
    /// A squad invitation that came as a private chat message.
    void ExternalSquadInvite(const std::string& nick, const std::string& key, const std::string& sender);
    /// More players first, and rooms of as many players by name, so that every client lists them alike.
    static bool RoomCompareFunc(const RoomsInfo& left, const RoomsInfo& right);
    /// An earlier stamp first: the order in which matchmaking tries listed rooms.
    static bool RoomCompareFunc2(const RoomsInfo& left, const RoomsInfo& right);
    /// Opens the password dialog for the room.
    void ShowPasswordRequest(const RoomsInfo& room);
    /// Nothing until the first room list has come.
    std::optional<std::vector<RoomsInfo>> rooms;
    int wholeNumRooms = 0;
    /// Room names of invitations: false while the invitation waits for an answer.
    std::map<std::string, bool> _inviteHash;
    float nextInviteTime = 0;
    int _maximumRatingDist = 250;

    // Network callbacks.
    void OnConnectedToKelvor();
    void OnJoinedRoom();
    void OnKelvorJoinRoomFailed();
    void OnKelvorCreateRoomFailed();

    int newGamePlayersMax = 10;
    engine::Ref<engine::Object> popup;
    /// Called once when the user cancels the popup.
    std::vector<engine::Action> OnCancel;

private:
    void RefreshPresence();
    void StartPinging();
    engine::Routine PingRegions();
    engine::Routine _RegionChange(int region);
    /// Connected to that region, which must be listed; another ends every process.
    engine::Routine _ConnectRegion(int iregion);
    engine::Routine _CreateAnyRoom(int iregion, RoomCreateOptions options);
    void OfferInvitations();
    void StartProcess(std::string name, engine::Routine routine);
    void ShowPopup(bool shown);
    engine::Routine _Connect();
    engine::Routine _JoinRoom(std::string name, std::string password = {});
    engine::Routine _WaitTillInRoom();
    engine::Routine _CreateRoom(RoomCreateOptions options);
    engine::Routine _NewMatchMake();
    engine::Routine _FakeLoop();
    engine::Routine _JoinAnyRoom(int region, std::string room);
    /// False when the room did not appear within the time.
    engine::Routine _WaitForRoomToAppear(std::string room, float seconds, std::shared_ptr<bool> found);
    engine::Routine _BotMatch();
    engine::Routine _MatchMakeWarmup();
    engine::Routine _PlayMission(data::MissionDesc mission);
    engine::Routine _PlayTask(std::shared_ptr<data::TaskDesc> task);
    /// Connects when not connected yet, and waits for the room list.
    engine::Routine _ConnectForRooms(std::string_view road);

    engine::RoutineHandle process;
    engine::RoutineHandle pinging;
    std::shared_ptr<KelvorPingManager> pinger;
    std::string _serializedPing;
    std::string processName;
    float reconnectTimeout = 0;
    int clanId = 0;
    bool leaveOnJoin = false;
    int gameType = 0;  // the user cancelled while the server was still answering a join
    // The squad's part of the running matchmaking.
    KeyCallback squadStarted, squadEnded;
    int squadPlayers = 1;
    std::string _roomKey;  // the squad master's matchmaking key, which a member's drop report names
};

}  // namespace velk
