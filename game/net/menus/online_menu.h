#pragma once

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
    /// Locked while the player's level is below `needLevel`.
    bool CheckLock() const;

    int ModeInPlayMenu = 0;  // a game type; 0 is the dynamic type, whose lobby votes on the map
    int needLevel = 1;
    engine::Ref<engine::Object> startButton, Ranglock;
    engine::Ref<engine::Label> servers, players, lockLabel;
};

class OnlineMenu : public engine::Component {
public:
    static void Describe(engine::Type<OnlineMenu>& type);

    void Enable() override;
    void Update() override;

    /// A button inside a tile was pressed: quick play of that tile's mode.
    void onGameTypeClick();
    /// The big button: quick play of the dynamic type.
    void onMatchMake();
    void OnReceivedRoomListUpdate() { valid = false; }
    void OnJoinedLobby() { valid = false; }

    std::vector<engine::Ref<OnlineModePlay>> Gamemodes;
    engine::Ref<engine::Label> onlineLabel;

private:
    void Recount();
    bool valid = false;
};

}  // namespace velk
