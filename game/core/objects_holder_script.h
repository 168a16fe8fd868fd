#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/friends_list.h"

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
    /// Ticks the friends list.
    void Update() override;
    /// Once: numbers the map catalogue.
    void Init();

    // Loading screen.

    bool isLoading() const { return _isLoading; }
    /// Shows the loading overlay with a text; none for the localized loading text.
    void BeginLoading(std::optional<std::string> state = std::nullopt);
    void EndLoading();

    // Error screens. The first link or server error of a run shows the scene "Empty"; later ones are only logged.

    void LinkError(std::string_view error, std::string_view url);
    void ServerError(std::string_view error, std::string_view url);
    void ServerMaintenance();
    void UpdateApp();
    void RestartApp();
    /// An error screen was shown.
    bool isError = false;

    // Friends.

    FriendsList friendList;

    // Tasks.

    /// The tasks active now, as the task list last chose them.
    std::vector<std::shared_ptr<data::TaskDesc>> tasks;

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

    static constexpr int kBuildNumber = 808;
    static constexpr std::string_view kAppVersion = "1.01";
    /// The application's version and its build number: "1.01.808".
    static std::string versionString();

private:
    /// Shows the scene "Empty" with the text; `kind` is "server", "error", "maintenance", "update" or empty.
    engine::Routine EmptyScreen(std::string text, std::string kind);
    bool ShowOnce(std::string_view line);

    bool initialized = false;
    bool _isLoading = false;
};

}  // namespace velk
