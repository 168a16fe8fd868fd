#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/friends_list.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk_task.h"

/// The application's state: one component on an object kept across scenes, holding what must outlive them: the
/// loading screen state, the joined room and its map, the map catalogue, the user options and the telemetry. It owns
/// the error screens that the backend client and the content downloads open.
namespace velk {

namespace data {
struct TaskDesc;
}

class ObjectsHolderScript : public engine::Component {
public:
    static void Describe(engine::Type<ObjectsHolderScript>& type);

    // Life cycle.

    /// Takes the slot and hosts the deferred calls of owners that are no components.
    void Wake() override;
    /// Keeps its object across scene loads.
    void Start() override;
    void Destroy() override;
    /// Telemetry, the full-screen and screenshot keys, and the friends list.
    void Update() override;
    /// The frame rate and ping, when the console turned them on.
    void LateUpdate() override;
    /// Once: numbers the map catalogue.
    void Init();

    // Loading screen.

    bool isLoading() const { return _isLoading; }
    /// Shows the loading overlay with a text; none for the localized loading text.
    void BeginLoading(std::optional<std::string> state = std::nullopt);
    void EndLoading();
    /// Resumes each frame while the content delivery downloads.
    engine::Routine WaitDownloadingAssets();
    /// Ends the loading overlay once no download runs any more.
    engine::Routine EndLoadingAfterWait();

    // Error screens. The first link or server error of a run shows the scene "Empty"; later ones are only logged.

    void LinkError(std::string_view error, std::string_view url);
    void ServerError(std::string_view error, std::string_view url);
    void ServerMaintenance();
    void UpdateApp();
    void RestartApp();
    /// An error screen was shown.
    bool isError = false;

    // The joined room and its level.

    /// The record of one joined room, which the battle, its HUD, its end and the tasks read.
    struct TempMap {
        static constexpr std::int64_t kNoMap = std::numeric_limits<std::int64_t>::max();

        /// A catalogue map's id when 0 or more, minus a mission's id when negative.
        std::int64_t Id = kNoMap;
        GameType gameType = GameType::dynamic;
        SubGameType subGameType = SubGameType::Auto;
        int missionId = 0;
        data::MissionType missionType{};
        std::string mapName;
        std::vector<int> missionConfig;
        std::shared_ptr<EndGameStats> endGameStats;
        std::string roomName;

        /// A room closed to matchmaking. A mission's room carries the mission's kind in its sub type instead.
        bool privateRoom() const { return gameType != GameType::mission && (static_cast<int>(subGameType) & 3) == 2; }
    };
    std::shared_ptr<TempMap> tempMap;
    std::shared_ptr<TempMap> lastTempMap;  // the record of the scene loaded last

    void OnJoinedRoom();
    void OnCreatedRoom();
    void OnLeftRoom();
    void OnKelvorCustomRoomPropertiesChanged(const engine::Value& changed);
    void OnKelvorJoinRoomFailed();
    void OnKelvorCreateRoomFailed();
    void OnJoinedLobby();
    void OnConnectedToKelvor();
    void OnDisconnectedFromKelvor();
    void OnConnectionFail(const engine::Value& cause);
    /// Once per joined room: the lobby while it has no map, else the level of its map.
    void OnRealJoinedRoom();
    /// The running level start, or a new one.
    data::VelkTask StartGameLevel();
    /// Offline, or the record is the current room's.
    bool TempMapValid() const;
    /// The game type whose prefix and "_" begin the map's name; a mission without one.
    static int gameTypeFromScane(std::string_view mapName);

    // The map catalogue: the profile's list, numbered by Init.

    /// None when absent; valid until the catalogue changes.
    const BuiltInMap* findMapInfo(std::int64_t id);
    const BuiltInMap* findMapInfo(std::string_view sceneName);
    /// In catalogue order: those outside the editor that rating groups of the mask are offered and allow the type.
    std::vector<BuiltInMap> findMaps(int gameType, int rtMask);
    static std::vector<BuiltInMap> FindMapsIn(const std::vector<BuiltInMap>& maps, int gameType, int rtMask);
    /// The next map after `current`: up to four draws, each kept only when it is a map that differs and a coin allows
    /// it.
    static std::int64_t NextMap(std::int64_t current, const std::function<std::int64_t()>& draw,
                                const std::function<float()>& chance);
    /// A random map of the type for the player's rating group; -1 when there is none.
    std::int64_t randomMap(int gameType, int subGameType = 0);
    /// The master chooses the next map of the room and restarts the level.
    void AutoNextMap();
    std::vector<BuiltInMap> availMaps;

    // Friends.

    FriendsList friendList;

    // Tasks.

    /// The tasks active now, as the task list last chose them.
    std::vector<std::shared_ptr<data::TaskDesc>> tasks;
    /// The task that its dialog's Play button started a battle for; none otherwise.
    std::shared_ptr<data::TaskDesc> task;

    // User options.

    bool autofire = false;
    bool autoAim = false;
    bool showPing = false;
    bool showFPS = false;
    bool ShowHUDFPS = false;
    bool ShowHUDPing = false;
    bool lefthanded = false;
    bool lsticksStaticMode = false;
    bool fireOnUpShotgun = false;
    bool fireOnUpSniper = false;
    bool SendStat = false;
    bool fastWeaponChange = false;
    bool onlyFriendsInvite = false;
    bool visibleShootButton = false;
    bool holdAimButton = false;
    bool HoldToCrouch = false;
    bool DynamicCrosshair = true;
    bool EnableWeaponAutopickup = true;
    float shootZoneDefaul = 0;
    float shootZone = 0;
    int shootButtonMode = 0;
    int GyroscopeMode = 0;
    float accelerationThreshold = 1.5f;
    float accelerationAmplitude = 3;
    bool hideChat = false;
    bool emptyScreen = false;
    float voiceChatVol = 0.5f;
    float microVol = 0.5f;
    bool fpslock() const { return _fpslock; }
    /// A locked frame rate aims at 30 frames a second, else at 60.
    void SetFpslock(bool value);

    // Telemetry.

    /// The measured frame rate, rounded.
    int GetFPS() const;
    void ResetFPS();
    float updateFPSInterval = 0.5f;  // seconds over which the frame rate is averaged
    int CurrentPing = 0;             // milliseconds, refreshed once a second
    int CurrentFPS = 0;              // refreshed once a second

    static constexpr int kBuildNumber = 808;
    static constexpr std::string_view kAppVersion = "1.01";
    /// The application's version and its build number: "1.01.808".
    static std::string versionString();

private:
    using Words = std::vector<std::string>;

    void MeasureFrame();
    void SchedulePlayTime();
    void CMD_fps(const Words& words);
    void CMD_ping(const Words& words);
    void CMD_quit(const Words& words);
    void CMD_anr(const Words& words);

    /// Shows the scene "Empty" with the text; `kind` is "server", "error", "maintenance", "update" or empty.
    engine::Routine EmptyScreen(std::string text, std::string kind);
    bool ShowOnce(std::string_view line);

    engine::Routine _StartGameLevel();
    engine::Routine _LoadGameLevel();
    engine::Routine _AutoNextMap();
    /// The room's "m", when it names a map.
    static std::optional<std::int64_t> RoomMap();

    bool initialized = false;
    bool _isLoading = false;
    bool _fpslock = false;
    float fps = 0;
    float accum = 0;
    int frames = 0;
    float timeleft = 0.5f;
    float smoothDelta = 0;
    double nextTelemetry = 0;
    std::optional<std::string> _realRoom;
    data::VelkTask _state;
    std::shared_ptr<TempMap> _pendingMap;
    engine::RoutineHandle levelLoad;
};

}  // namespace velk
