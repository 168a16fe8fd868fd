/*
 * Carries a start from stored options to the first scene as a chain of callbacks and routines.
 * LoadDataFromNetwork sends the request, ParamsLoaded starts a routine that decodes the reply, and
 * LoadFirstScene then picks the tutorial or the main menu, going through WaitPriceReady first
 * while prices are missing. Failures before that choice meet in ParamsFailed, whose menu button
 * starts the chain again from LoadDataFromNetwork. The steps share the global Velk holders, which
 * are tested before use because a scene may run without them.
 */
#include "game/backend/load_params_script.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "game/backend/game_params_script.h"
#include "game/backend/profile_decoding.h"
#include "game/backend/server_script.h"
#include "game/core/console/gui_console.h"
#include "game/core/music_manager_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/platform/i_platform.h"
#include "game/progression/mission_box.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr std::string_view kConnectionError = "ConnectionError";
constexpr std::string_view kMainMenu = "MainMenu";
constexpr std::string_view kTutorialKey = "tutorial";
constexpr std::string_view kTutorialMap = "sr_tutorial";

LoginIdentity IdentityOf(const IPlatform& platform) {
    // An empty session key becomes an absent one, so the login can tell "no key" from a key's
    // text.
    auto unlessEmpty = [](std::string text) -> std::optional<std::string> {
        if (text.empty()) return std::nullopt;
        return text;
    };
    return {
        .playerUID = platform.playerUID(),
        .prewUID = platform.prewUID(),
        .defaultNickname = platform.defaultNickname(),
        .platformName = platform.platformName(),
        .sn = platform.sn(),
        .sex = platform.sex(),
        .age = platform.age(),
        .sessionKey = unlessEmpty(platform.sessionKey()),
        .secret = platform.secret(),
        .refSite = platform.refSite(),
    };
}

}  // namespace

void LoadParamsScript::Describe(engine::Type<LoadParamsScript>& type) {
    type.Field("isPending", &LoadParamsScript::isPending)
        .Field("waitPrices", &LoadParamsScript::waitPrices)
        .Message("LoadDataFromNetwork", &LoadParamsScript::LoadDataFromNetwork);
}

// The overlay goes up in Wake, ahead of Start and of the login, which waits for its own message.
void LoadParamsScript::Wake() {
    if (Velk::OH) Velk::OH->BeginLoading();
}

void LoadParamsScript::Start() { ApplySettings(); }

void LoadParamsScript::ApplySettings() {
    engine::Audio::SetMasterVolume(engine::Preferences::GetFloat("soundVol", 1));
    // Without a stored value the music manager keeps the volume it already has, while the master
    // volume above falls back to 1.
    if (Velk::MM) Velk::MM->musicVolume = engine::Preferences::GetFloat("musicVol", Velk::MM->musicVolume);
    if (Velk::OH) Velk::OH->hideChat = engine::Preferences::GetInt("hideChat") == 1;
    engine::Log("ver. {} O{}", ObjectsHolderScript::versionString(), OrdaneNetwork::clientSettings().OnlineVersion);
}

void LoadParamsScript::LoadDataFromNetwork() {
    if (Velk::MM) Velk::MM->ChangeMusic(0);
    if (Velk::OH) Velk::OH->BeginLoading(Localize::T("ui_loading_data"));
    // Both are dereferenced below. A missing one takes the same path as a failed request, so the
    // player still gets the retry menu.
    if (!Velk::SS || !Velk::SN) {
        ParamsFailed("there is no backend client or platform");
        return;
    }
    Velk::SS->LoadPlayersParams(IdentityOf(*Velk::SN.get()), ServerCallbackBytes(this, &LoadParamsScript::ParamsLoaded),
                                ServerCallback(this, &LoadParamsScript::ParamsFailed));
}

void LoadParamsScript::ParamsFailed(const std::string&) {
    OpenConnectionError(*this, [this] { LoadDataFromNetwork(); });
}

// Static, with the owner passed in, so that a component other than this loader can show the same
// menu with its own retry.
bool LoadParamsScript::OpenConnectionError(engine::Component& owner, std::function<void()> retry) {
    if (Velk::OH) {
        Velk::OH->EndLoading();
    } else {
        Lox2UI::EndLoading();
    }
    engine::Ref<engine::Object> menu = Lox2UI::FindObjectNamed(kConnectionError);
    if (menu) menu->SetActive(true);
    // The console is unlocked before the menu is checked, so it can be opened even when the menu
    // is not found.
    if (Velk::GPS) Velk::GPS->consoleCanOpen = true;
    if (Velk::console) Velk::console->canOpen = true;
    if (!menu) {
        engine::LogError("There is no menu {} to try the login again", kConnectionError);
        return false;
    }
    // The first button that shows: the dialog's own close button is hidden.
    if (engine::Ref<engine::Button> button = menu->GetInChildren<engine::Button>()) {
        // Handlers of an earlier failure go first. Otherwise a click after the second failure
        // would run two retries and send two logins.
        button->click.Clear();
        button->click.Add(&owner, [retry = std::move(retry)] {
            // The menu must be hidden before the retry runs: LoadDataFromNetwork can fail at once
            // and show the menu again, and hiding it afterwards would leave the player with no
            // button.
            if (engine::Ref<engine::Object> shown = Lox2UI::FindObjectNamed(kConnectionError)) shown->SetActive(false);
            retry();
        });
    }
    return true;
}

void LoadParamsScript::ParamsLoaded(engine::ByteView bytes) {
    // The routine gets its own copy of the bytes, as it may run on after the caller's view has
    // ended.
    StartRoutine(ParamsLoadedJSON(engine::Bytes(bytes.begin(), bytes.end())));
}

engine::Routine LoadParamsScript::ParamsLoadedJSON(engine::Bytes reply) {
    if (!Velk::GPS || !Velk::SS) {
        ParamsFailed("there is no profile");
        co_return;
    }
    if (!DecodeLoginReply(reply, Velk::SS->signingKey(), *Velk::GPS.get(), Velk::SS.get())) {
        ParamsFailed("the login reply cannot be read");
        co_return;
    }
    // Cleared only once the reply has been decoded; each failure above leaves the profile pending.
    isPending = false;
    // The console opens only where the profile allows it.
    if (Velk::GPS->consoleCanOpen && Velk::console) Velk::console->canOpen = true;
    co_await engine::NextFrame();
    // The platform is tested after the wait, since it may have changed during the frame that
    // passed.
    if (Velk::SN) Velk::SN->InitPayments();
    engine::Log("MainMenu");
    LoadFirstScene();
}

// Runs a second time after a price wait. By then waitPrices is false, so the second pass goes
// straight to the choice of scene.
void LoadParamsScript::LoadFirstScene() {
    if (waitPrices && Velk::SN && !Velk::SN->isPriceReady()) {
        engine::Log("Price not ready - wait");
        StartRoutine(WaitPriceReady());
        return;
    }
    if (OpensTutorial(engine::Preferences::GetInt(kTutorialKey, kTutorialAbsent), Velk::GPS.get())) {
        StartTutorial();
    } else {
        engine::LoadScene(kMainMenu);
    }
}

bool LoadParamsScript::OpensTutorial(int storedFlag, const GameParamsScript* profile) {
    // Any stored flag decides alone: -1 opens the tutorial, 0 or 1 does not. The value -2, which
    // LoadFirstScene reads for a missing key, leaves the choice to the profile, where a first
    // visit with 0 experience opens it and 1 point does not.
    if (storedFlag != kTutorialAbsent) return storedFlag < 0;
    return profile && profile->firstVisit && profile->playerExp < 1;
}

void LoadParamsScript::StartTutorial() {
    if (!Velk::OH) {
        engine::LogError("There is no state holder to play the tutorial in");
        engine::LoadScene(kMainMenu);
        return;
    }
    Velk::OH->BeginLoading();
    if (OrdaneNetwork::inRoom()) OrdaneNetwork::LeaveRoom();
    OrdaneNetwork::SetOfflineMode(true);
    auto map = std::make_shared<ObjectsHolderScript::TempMap>();
    map->mapName = std::string(kTutorialMap);
    map->gameType = static_cast<GameType>(ObjectsHolderScript::gameTypeFromScane(kTutorialMap));
    map->missionId = 1;
    map->missionType = data::MissionType::reachTheExit;
    map->missionConfig.assign(kTutorialMissions, 0);
    // The map has to be in the state holder before CreateRoom, because joining the room loads the
    // level from there.
    Velk::OH->tempMap = std::move(map);
    RoomOptions options;
    options.MaxPlayers = 1;
    options.CustomRoomProperties = engine::Table{{"m", engine::Value(std::int64_t{-1})}};
    options.CustomRoomPropertiesForLobby = {"m", "pw"};
    // Joining the room loads the tutorial's level through the state holder.
    if (!OrdaneNetwork::CreateRoom(std::string(kTutorialMap), options)) {
        engine::LogError("The tutorial room could not be made");
        // No level load will follow, so the overlay is ended here and the main menu takes the
        // tutorial's place.
        Velk::OH->EndLoading();
        engine::LoadScene(kMainMenu);
    }
}

// Polls once a frame until prices are ready, the platform is gone or the deadline passes; started
// at clock 100, it gives up after 160.
engine::Routine LoadParamsScript::WaitPriceReady() {
    double deadline = engine::Time::exactNow() + kPriceWait;
    while (Velk::SN && !Velk::SN->isPriceReady()) {
        if (engine::Time::exactNow() > deadline) {
            engine::LogError("Price timeout!");
            break;
        }
        co_await engine::NextFrame();
    }
    engine::Log("Price done!");
    // Must precede the call below. After a timeout the prices are still not ready, and
    // LoadFirstScene would otherwise start another wait of the same length.
    waitPrices = false;
    LoadFirstScene();
}

}  // namespace velk
