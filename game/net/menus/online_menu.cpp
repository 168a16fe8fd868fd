/*
 * Drives the tiles of the play menu: each one works out its mode, from that its lock, and from
 * both whether its counts are shown. The playlist's mode is calculated from the time and the
 * playlist alone, so clients that agree on these agree on the mode without a message. The menu
 * polls the connection and the region in Update, but counts rooms only while `valid` is false;
 * opening the menu, a new room list, joining the lobby or pressing a tile clears it. A press ends
 * in quick play for a lone player, and in a choice of mode for a squad.
 */
#include "game/net/menus/online_menu.h"

#include "engine/host/preferences.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/aux_func.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/menus/select_server.h"
#include "game/net/ordane_network.h"
#include "game/social/squad/squad_panel.h"
#include "game/net/regions.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

namespace {

// Without a profile the player counts as level 1, while NeedLevel then gives 0, so no tile is
// locked by level.
int PlayerLevel() { return Velk::GPS ? Velk::GPS->playerLevel() : 1; }

constexpr int kDuel = 15;  // a squad's leader cannot take his squad into one
constexpr std::string_view kRangeScene = "sr_polygon";

/// The localized description of a mode; the one of the dynamic type tells what the playlist is.
std::string ModeInfo(int mode) {
    const std::vector<std::string>& infos = Localize::TT("gameTypeInfo");
    // The mode can be -1 while the playlist is empty, so the sign is tested before the cast; such
    // a mode, or one past the list, has an empty description.
    return mode >= 0 && static_cast<std::size_t>(mode) < infos.size() ? infos[static_cast<std::size_t>(mode)] : "";
}

// Has to divide an hour evenly: NextModeTime looks only at the time within the hour, and
// GetRandomMode counts three slots per hour. Changing it means changing that factor of 3 as well.
constexpr int kSlotMinutes = 20;

std::chrono::sys_seconds ServerUtc() {
    // Server time keeps the slots alike for players whose own clocks differ; the local clock
    // serves only while there is no server script.
    return Velk::SS ? Velk::SS->getUTC()
                    : std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
}

bool Inside(engine::Ref<engine::Object> object, const engine::Object& ancestor) {
    // The walk begins with the object itself, so a button placed on the tile's own object counts
    // as inside it.
    for (; object; object = object->parent())
        if (object.get() == &ancestor) return true;
    return false;
}

}  // namespace

void OnlineModePlay::Describe(engine::Type<OnlineModePlay>& type) {
    type.Field("ModeInPlayMenu", &OnlineModePlay::ModeInPlayMenu)
        .Field("startButton", &OnlineModePlay::startButton)
        .Field("Ranglock", &OnlineModePlay::Ranglock)
        .Field("Squadlock", &OnlineModePlay::Squadlock)
        .Field("servers", &OnlineModePlay::servers)
        .Field("players", &OnlineModePlay::players)
        .Field("maps", &OnlineModePlay::maps)
        .Field("lockLabel", &OnlineModePlay::lockLabel)
        .Property("needLevel", [](const OnlineModePlay& self) { return self.NeedLevel(); })
        .Message("OnClickInfo", &OnlineModePlay::OnClickInfo);
}

void OnlineModePlay::OnClickInfo() { Lox2UI::MessageBox(ModeInfo(Mode()), {}); }

void OnlineModePlay::Start() { ShowStep(); }

void OnlineModePlay::ShowStep() {
    // Depends on the squad as well as on the mode, so it has to be worked out again whenever the
    // tile is shown, not just once at the start.
    bool squadLocked = MainMenu::isSquad() && MainMenu::isSquadMaster() && Mode() == kDuel;
    if (Squadlock) Squadlock->SetActive(squadLocked);
    // The level is not even looked at under a squad lock, so the two lock sprites never show
    // together.
    bool levelLocked = !squadLocked && CheckLock();
    if (Ranglock) Ranglock->SetActive(levelLocked);
    if (lockLabel) lockLabel->SetText(LockText());
    if (startButton)
        if (auto button = startButton->Get<engine::Button>()) button->SetIsEnabled(!squadLocked && !levelLocked);
}

int OnlineModePlay::NeedLevel() const {
    return Velk::GPS ? Velk::GPS->getGameTypeConfig(static_cast<GameType>(Mode())).needLevel : 0;
}

bool OnlineModePlay::CheckLock() const {
    // The player's own level comes first and counts in a squad too; the tests after it concern
    // squads only.
    if (PlayerLevel() < NeedLevel()) return true;
    if (!MainMenu::isSquad()) return false;
    std::vector<UserStatistic> members = SquadPanel::SquadMembers();
    int most = SquadLimit();
    if (most > 0 && std::ssize(members) > most) return true;
    // A member whose statistics have not come yet shows level 0, and locks nothing.
    return std::ranges::any_of(members, [&](const UserStatistic& member) {
        // The index counts from zero: index 4 is level 5, which passes a mode that needs 5 and
        // locks one that needs 6. `playerLevel` is tested apart from it because an index of 0
        // would otherwise pass for a real level 1.
        return member.playerLevel != 0 && member.playerLevelIndex + 1 < NeedLevel();
    });
}

int OnlineModePlay::SquadLimit() const {
    return Velk::GPS ? Velk::GPS->getGameTypeConfig(static_cast<GameType>(Mode())).maxPlayersSquad : 0;
}

std::string OnlineModePlay::LockText() const {
    // The reasons are tried in the order of CheckLock, so the label names the first one that
    // applies. With a limit of 3 and a squad of 4, a player of sufficient level reads about the
    // limit, even if a member's level is too low as well.
    if (!MainMenu::isSquad() || PlayerLevel() < NeedLevel()) return Localize::Format("ui_needlvlformode", NeedLevel());
    int most = SquadLimit();
    if (most > 0 && most < std::ssize(SquadPanel::SquadMembers())) return Localize::Format("ui_blitzmaxplayers3", most);
    return Localize::Format("ui_needlvlformodeinsquad", NeedLevel());
}

bool OnlineModePlay::LockShown() const {
    // Reads the sprites as ShowStep last left them, so ShowStep must run before the answer is of
    // use. A tile without lock sprites answers false even when its button is disabled.
    return (Ranglock && Ranglock->activeSelf()) || (Squadlock && Squadlock->activeSelf());
}

// For a playlist tile this is worked out anew on every call and can change between two calls when
// a slot ends. Code that needs one mode throughout should keep the result, as
// PlaylistModePlay::Update does.
int OnlineModePlay::Mode() const { return ModeInPlayMenu != 0 ? ModeInPlayMenu : OnlineMenu::GetRandomMode(); }

void PlaylistModePlay::Describe(engine::Type<PlaylistModePlay>& type) {
    type.Base<OnlineModePlay>()
        .Field("_changeModTimer", &PlaylistModePlay::_changeModTimer)
        .Field("_modName", &PlaylistModePlay::_modName)
        .Field("_modePlayersCount", &PlaylistModePlay::_modePlayersCount);
}

void PlaylistModePlay::Start() {
    OnlineModePlay::Start();
    // Fills in the timer and the name at once, or hides the tile of an empty playlist, instead of
    // leaving that to the first regular update.
    Update();
}

void PlaylistModePlay::OnClickInfo() { Lox2UI::MessageBox(ModeInfo(0) + "\n" + ModeInfo(Mode()), {}); }

void PlaylistModePlay::ShowStep() {
    OnlineModePlay::ShowStep();
    // The timer gives way to the squad lock alone; under a level lock it stays, since the next
    // mode may be open to the player.
    if (_changeModTimer) _changeModTimer->object()->SetActive(!(Squadlock && Squadlock->activeSelf()));
}

void PlaylistModePlay::Update() {
    int mode = Mode();
    if (mode < 0) {
        // An empty playlist has no slot to show.
        object()->SetActive(false);
        return;
    }
    if (_changeModTimer) {
        // Minutes go unpadded and seconds with two digits: 125 seconds give 2 and "05", and the
        // start of a slot gives 20 and "00".
        int seconds = OnlineMenu::NextModeTime(ServerUtc());
        _changeModTimer->SetText(
            Localize::Format("ui_playlisttimer", seconds / 60, fmt::format("{:02}", seconds % 60)));
    }
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    if (_modName && static_cast<std::size_t>(mode) < names.size())
        _modName->SetText(names[static_cast<std::size_t>(mode)]);
    // The timer and the name are renewed on every update, the rest only when the mode changes. The
    // stored mode starts at -1, which cannot reach this line, so the first update always passes.
    if (mode == _previousGameType) return;
    _previousGameType = mode;
    if (_modePlayersCount) _modePlayersCount->SetText(PlayersText(mode).value_or(""));  // no error text on screen
    ShowStep();  // the new mode may ask for another level
}

std::optional<std::string> PlaylistModePlay::PlayersText(int gameType) {
    switch (static_cast<GameType>(gameType)) {
        case GameType::shooter:
        case GameType::gungame:
        case GameType::knives:
        case GameType::random: return "10";
        case GameType::teams:
        case GameType::bomb:
        case GameType::snipers: return "5x5";
        case GameType::duel: return "1x1";
        default: return std::nullopt;
    }
}

std::string PlaylistModePlay::GetMaxPlayersByGameType(int gameType) {
    // Unlike the tile, which leaves its label blank, this answers with an error text for a mode
    // without a fixed size; a mode without a localized name appears there as its number.
    if (std::optional<std::string> text = PlayersText(gameType)) return *text;
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    auto index = static_cast<std::size_t>(gameType);
    return "Error: mode " + (index < names.size() ? names[index] : std::to_string(gameType));
}

std::vector<int> OnlineMenu::playlistMods() {
    std::vector<int> modes;
    if (Velk::GPS)
        for (GameType type : Velk::GPS->getPlayList()) modes.push_back(static_cast<int>(type));
    return modes;
}

int OnlineMenu::GetRandomMode(std::span<const int> playlist, std::chrono::sys_seconds utc) {
    if (playlist.empty()) return -1;
    std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(utc);
    std::chrono::hh_mm_ss time{utc - day};
    // The shuffle works on a copy, so the caller's playlist keeps its order for the next call.
    std::vector<int> copy(playlist.begin(), playlist.end());
    // Seeded by the day of the month, 1 to 31, so the order holds for a whole UTC day. The shuffle
    // must depend on nothing but its input and this seed, or clients would show different modes.
    RandomExtensions::ShuffleCode(std::span<int>(copy), static_cast<unsigned>(std::chrono::year_month_day(day).day()));
    // At 14:45 the slot is 14 * 3 + 45 / 20 = 44; with five modes, 44 % 5 picks entry 4 of the
    // shuffled copy. The day has 72 slots, so a shorter playlist repeats in the same order until
    // midnight UTC.
    auto slot = static_cast<std::size_t>(time.hours().count() * 3 + time.minutes().count() / kSlotMinutes);
    return copy[slot % copy.size()];
}

int OnlineMenu::GetRandomMode() {
    std::vector<int> modes = playlistMods();
    return GetRandomMode(modes, ServerUtc());
}

int OnlineMenu::NextModeTime(std::chrono::sys_seconds utc) {
    constexpr long kSlot = kSlotMinutes * 60;
    long intoHour = static_cast<long>((utc - std::chrono::floor<std::chrono::hours>(utc)).count());
    // At 14:45:30 the hour is 2730 seconds old, 330 of them in the current slot, which leaves 870.
    // Exactly on a boundary the remainder is 0 and the result is the full 1200, never 0.
    return static_cast<int>(kSlot - intoHour % kSlot);
}

void OnlineMenu::Describe(engine::Type<OnlineMenu>& type) {
    type.Field("Gamemodes", &OnlineMenu::Gamemodes)
        .Field("createButton", &OnlineMenu::createButton)
        .Field("onlineLabel", &OnlineMenu::onlineLabel)
        .Field("regionButton", &OnlineMenu::regionButton)
        .Field("regionLabel", &OnlineMenu::regionLabel)
        .Message("onGameTypeClick", &OnlineMenu::onGameTypeClick)
        .Message("onSelectRegion", &OnlineMenu::onSelectRegion)
        .Message("onMatchMake", &OnlineMenu::onMatchMake)
        .Message("OpenPolygon", &OnlineMenu::OpenPolygon)
        .Message("OnReceivedRoomListUpdate", &OnlineMenu::OnReceivedRoomListUpdate)
        .Message("OnJoinedLobby", &OnlineMenu::OnJoinedLobby);
}

void OnlineMenu::Start() {
    constexpr int kEveryRatingGroup = 255;
    for (const engine::Ref<OnlineModePlay>& tile : Gamemodes) {
        if (!tile || !tile->maps || !Velk::OH) continue;
        // Counted once, for the mode that the tile has at this moment.
        std::size_t count = Velk::OH->findMaps(tile->Mode(), kEveryRatingGroup).size();
        tile->maps->SetText(Localize::T("ui_gametypemaps") + " " + std::to_string(count));
    }
}

void OnlineMenu::Enable() {
    if (OnlineManager::Instance) OnlineManager::Instance->Connect();
    if (createButton) createButton->SetActive(!MainMenu::isSquad());
    // Level and squad may have changed while the menu was closed. The locks set here also decide
    // which counts the next Recount shows.
    for (const engine::Ref<OnlineModePlay>& tile : Gamemodes)
        if (tile) tile->ShowStep();
    valid = false;
}

void OnlineMenu::Update() {
    if (onlineLabel) {
        onlineLabel->SetText(OrdaneNetwork::connectedAndReady() ? Localize::T("ui_online_connected")
                                                                : Localize::T("ui_online_connecting"));
    }
    // A choice only where there is one: the backend lists more than one region.
    if (regionButton) regionButton->SetActive(CloudRegions::AvailableRegions().size() > 1);
    if (regionLabel)
        regionLabel->SetText(
            Localize::Format("ui_region_button", SelectServerToggle::RegionTitle(OnlineManager::ConnectionRegion())));
    // Called on every update but usually returns at once; the counting waits for `valid` to be
    // cleared.
    Recount();
}

void OnlineMenu::onSelectRegion() { Lox2UI::FindAndOpenDialog<SelectServerDialog>("dialog_choose_server"); }

void OnlineMenu::Recount() {
    // Without a manager or a room list the flag stays false, so each later update tries again
    // until the list is there.
    if (valid || !OnlineManager::Instance || !OnlineManager::Instance->rooms) return;
    for (const engine::Ref<OnlineModePlay>& tile : Gamemodes) {
        if (!tile) continue;
        int rooms = 0, people = 0;
        for (const RoomsInfo& room : *OnlineManager::Instance->rooms) {
            // A room whose map is not available here adds neither to the rooms nor to the players.
            // Two remaining rooms with 3 and 5 players show as 2 rooms and 8 players.
            if (room.gameType != tile->Mode() || !room.hasMap()) continue;
            ++rooms;
            people += room.players;
        }
        bool shown = !tile->LockShown();
        if (tile->players) {
            tile->players->SetText(Localize::Format("ui_gametypeplayers", people));
            tile->players->object()->SetActive(shown);
        }
        if (tile->servers) {
            tile->servers->SetText(Localize::Format("ui_gametypeservers", rooms));
            tile->servers->object()->SetActive(shown);
        }
    }
    valid = true;
}

void OnlineMenu::onGameTypeClick() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    if (!pressed || !OnlineManager::Instance) return;
    for (const engine::Ref<OnlineModePlay>& tile : Gamemodes) {
        // All tiles send the same message, so the pressed button's ancestors tell which tile is
        // meant; a press outside every tile does nothing.
        if (!tile || !Inside(pressed->object(), *tile->object())) continue;
        valid = false;  // a locked tile's start button takes no press
        if (!MainMenu::isSquad()) return OnlineManager::Instance->QuickPlay(tile->Mode());
        // In a squad the tile only chooses the squad's mode, which its master tells the others; all play once
        // everyone is ready.
        if (MainMenu::isSquadMaster()) {
            // Tells whether the squad follows the playlist or stays with a fixed mode. The next
            // message carries the mode itself, already resolved, because 0 would not say which
            // mode the current slot holds.
            Velk::SendMonoMessage("FollowPlaylistMode", {engine::Value(tile->ModeInPlayMenu == 0)});
            Velk::SendMonoMessage("SetModeGlobal", {engine::Value(tile->Mode())});
        }
        // The hint on how a squad starts is shown once; the stored preference keeps it away from
        // then on, after a restart too.
        if (engine::Preferences::GetInt("online_new", 0) == 0) {
            Lox2UI::MessageBox(Localize::T("ui_pressplayonce"), {});
            engine::Preferences::SetInt("online_new", 1);
        }
        // Reached by each squad member who presses a tile; for those who are not the master,
        // closing the menu is all that the press does apart from the hint.
        Lox2Menu::CloseAndPopTab();
        return;
    }
}

void OnlineMenu::onMatchMake() {
    if (OnlineManager::Instance) OnlineManager::Instance->QuickPlay(-1);
}

void OnlineMenu::OpenPolygon() {
    // Goes through the online manager although the range is played alone, so without a manager the
    // button does nothing.
    if (OnlineManager::Instance) OnlineManager::Instance->CreateMap(kRangeScene, SubGameType::Closed);
}

}  // namespace velk
