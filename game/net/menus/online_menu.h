#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Label;
}

/// The play menu, the tab "PLAY_MENU_QD": one tile per game mode with the rooms and players of that mode, a lock for
/// modes above the player's level, and quick play when a tile is pressed. Opening the tab connects.
namespace velk {

class OnlineModePlay : public engine::Component {
public:
    static void Describe(engine::Type<OnlineModePlay>& type);

    void Start() override;
    /// Run each time the tile is shown and whenever its mode changes: the squad lock of a duel for a squad's leader,
    /// else the level lock of a mode above the player's level; the start button works only without either.
    virtual void ShowStep();
    /// Locked while the player's level is below the mode's; in a squad also while it has more members than the mode
    /// takes in one, or a member whose level is known is below the mode's.
    bool CheckLock() const;
    /// What the lock says: the level that the mode asks, of the player or of his squad, or the squad's limit.
    std::string LockText() const;
    /// The mode's most members of a squad; 0 for no limit of its own.
    int SquadLimit() const;
    /// A lock covers the tile's counts.
    bool LockShown() const;
    /// `ModeInPlayMenu`, or for 0 the mode of the playlist's current slot.
    int Mode() const;
    /// The player level that the mode asks for.
    int NeedLevel() const;
    /// A message box that tells what the mode is about.
    virtual void OnClickInfo();

    int ModeInPlayMenu = 0;  // a game type; 0 is the dynamic type, whose lobby votes on the map
    engine::Ref<engine::Object> startButton, Ranglock, Squadlock;
    engine::Ref<engine::Label> servers, players, maps, lockLabel;
};

/// The tile of the playlist's current mode, which changes every 20 minutes of server time alike on every client.
/// Hidden while the playlist is empty.
class PlaylistModePlay : public OnlineModePlay {
public:
    static void Describe(engine::Type<PlaylistModePlay>& type);

    void Start() override;
    void Update() override;
    void ShowStep() override;
    /// What the playlist is, then what its current mode is about.
    void OnClickInfo() override;
    /// "10" for free-for-all modes, "5x5" for team modes, "1x1" for the duel.
    static std::string GetMaxPlayersByGameType(int gameType);
    /// Nothing for a mode without a fixed size.
    static std::optional<std::string> PlayersText(int gameType);

    engine::Ref<engine::Label> _changeModTimer, _modName, _modePlayersCount;

private:
    int _previousGameType = -1;
};

class OnlineMenu : public engine::Component {
public:
    static void Describe(engine::Type<OnlineMenu>& type);

    /// The game type of the slot of that time: the playlist shuffled by the day of the month, one slot per 20
    /// minutes of the day. -1 for an empty playlist.
    static int GetRandomMode(std::span<const int> playlist, std::chrono::sys_seconds utc);
    static int GetRandomMode();
    /// Seconds until the next slot, 1 to 1200.
    static int NextModeTime(std::chrono::sys_seconds utc);
    static std::vector<int> playlistMods();

    void Start() override;
    void Enable() override;
    void Update() override;

    /// A button inside a tile was pressed: quick play of that tile's mode.
    void onGameTypeClick();
    /// The big button: quick play of the dynamic type.
    void onMatchMake();
    /// The shooting range, offline and alone.
    void OpenPolygon();
    /// The region choice.
    void onSelectRegion();
    void OnReceivedRoomListUpdate() { valid = false; }
    void OnJoinedLobby() { valid = false; }

    std::vector<engine::Ref<OnlineModePlay>> Gamemodes;
    /// Opens the room browser; a squad plays through matchmaking only.
    engine::Ref<engine::Object> createButton;
    engine::Ref<engine::Label> onlineLabel;
    /// The region choice's button, shown while there is more than one region, and its word, which names the region.
    engine::Ref<engine::Object> regionButton;
    engine::Ref<engine::Label> regionLabel;

private:
    void Recount();
    bool valid = false;
};

}  // namespace velk
