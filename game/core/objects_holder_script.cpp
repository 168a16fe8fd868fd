/*
 * Sets the state holder up, tears it down, and runs its loading overlay and error screens.
 * Describe ties fields and handlers to the names by which they are reached, Wake fills the global
 * slots, and Start makes the object outlive scene changes and sets the network rates. Link and
 * server errors pass through ShowOnce, whose isError flag lets only the first open a screen; the
 * maintenance, update and restart screens bypass it. All of them end in EmptyScreen, which swaps
 * the scene and then lifts the overlay.
 */
#include "game/core/objects_holder_script.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/console/gui_console.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/screens/empty.h"

namespace velk {
namespace {

constexpr int kSendRate = 10;            // network messages a second
constexpr int kSendRateOnSerialize = 4;  // observed-object updates a second

}  // namespace

// Handlers are registered under these strings, so a changed string cuts off whoever sends the old
// one, even though the code still compiles.
void ObjectsHolderScript::Describe(engine::Type<ObjectsHolderScript>& type) {
    type.Field("hideChat", &ObjectsHolderScript::hideChat)
        .Field("showFPS", &ObjectsHolderScript::showFPS)
        .Field("showPing", &ObjectsHolderScript::showPing)
        .Field("emptyScreen", &ObjectsHolderScript::emptyScreen)
        .Message("OnJoinedRoom", &ObjectsHolderScript::OnJoinedRoom)
        .Message("OnCreatedRoom", &ObjectsHolderScript::OnCreatedRoom)
        .Message("OnLeftRoom", &ObjectsHolderScript::OnLeftRoom)
        .Message("OnKelvorCustomRoomPropertiesChanged", &ObjectsHolderScript::OnKelvorCustomRoomPropertiesChanged)
        .Message("OnKelvorJoinRoomFailed", &ObjectsHolderScript::OnKelvorJoinRoomFailed)
        .Message("OnKelvorCreateRoomFailed", &ObjectsHolderScript::OnKelvorCreateRoomFailed)
        .Message("OnJoinedLobby", &ObjectsHolderScript::OnJoinedLobby)
        .Message("OnConnectedToKelvor", &ObjectsHolderScript::OnConnectedToKelvor)
        .Message("OnDisconnectedFromKelvor", &ObjectsHolderScript::OnDisconnectedFromKelvor)
        .Message("OnConnectionFail", &ObjectsHolderScript::OnConnectionFail)
        .Message("CMD_fps", &ObjectsHolderScript::CMD_fps)
        .Message("CMD_ping", &ObjectsHolderScript::CMD_ping)
        .Message("CMD_quit", &ObjectsHolderScript::CMD_quit)
        .Message("CMD_anr", &ObjectsHolderScript::CMD_anr);
}

void ObjectsHolderScript::Wake() {
    Velk::OH.Take(this);
    Velk::appHost.Take(this);
    friendList.host = this;
}

void ObjectsHolderScript::Start() {
    // EmptyScreen and the level loads run as routines of this component and change scenes midway,
    // so its object has to survive the change.
    object()->KeepAcrossScenes();
    ResetFPS();
    // The play times count from this call.
    SchedulePlayTime();
    // Commands every 100 ms and observed objects every 250 ms; the pawns interpolate by the observed rate.
    OrdaneNetwork::SetSendRate(kSendRate);
    OrdaneNetwork::SetSendRateOnSerialize(kSendRateOnSerialize);
}

void ObjectsHolderScript::Destroy() {
    Velk::appHost.Release(this);
    Velk::OH.Release(this);
}

std::string ObjectsHolderScript::versionString() { return fmt::format("{}.{}", kAppVersion, kBuildNumber); }

void ObjectsHolderScript::BeginLoading(std::optional<std::string> state) {
    _isLoading = true;
    Lox2UI::BeginLoading(std::move(state));
}

void ObjectsHolderScript::EndLoading() {
    _isLoading = false;
    Lox2UI::EndLoading();
}

// Logs the line on every call but answers true only for the first, so a burst of failures opens
// one screen.
bool ObjectsHolderScript::ShowOnce(std::string_view line) {
    engine::LogError("{}", line);
    if (isError) return false;
    isError = true;
    return true;
}

void ObjectsHolderScript::LinkError(std::string_view error, std::string_view url) {
    if (ShowOnce(fmt::format("Link Error: {} {}", error, url))) {
        StartRoutine(EmptyScreen(Localize::Format("link_error", std::string(error)), "server"));
    }
}

void ObjectsHolderScript::ServerError(std::string_view error, std::string_view url) {
    if (ShowOnce(fmt::format("Server Error: {} {}", error, url)))
        StartRoutine(EmptyScreen(std::string(error), "error"));
}

// Neither reads nor sets isError, so it shows even after an earlier link or server error.
void ObjectsHolderScript::ServerMaintenance() { StartRoutine(EmptyScreen(Localize::T("ui_techwork"), "maintenance")); }

void ObjectsHolderScript::UpdateApp() { StartRoutine(EmptyScreen(Localize::T("update_app"), "update")); }

void ObjectsHolderScript::RestartApp() { StartRoutine(EmptyScreen(Localize::T("restart_app"), "")); }

// Text and kind are taken by value because the routine outlives the call, and references to the
// callers' temporaries would dangle after the first wait.
engine::Routine ObjectsHolderScript::EmptyScreen(std::string text, std::string kind) {
    engine::Log("Error screen ({}): {}", kind.empty() ? "restart" : kind, text);
    co_await engine::LoadScene("Empty");
    // One more frame passes before the new scene's screen component is searched for.
    co_await engine::NextFrame();
    if (Velk::GPS) Velk::GPS->consoleCanOpen = true;
    if (Velk::console) Velk::console->canOpen = true;
    if (engine::Ref<Empty> screen = engine::FindFirst<Empty>(engine::Search::All)) {
        // "update" gives true, false and "server" gives false, true; the other kinds give false
        // for both.
        screen->Show(text, kind == "update", kind == "server");
    }
    // Comes last so that the overlay hides the change until the text is set, and it also runs when
    // no screen was found.
    EndLoading();
}

}  // namespace velk
