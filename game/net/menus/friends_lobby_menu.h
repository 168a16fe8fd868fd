#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/net/net_types.h"

namespace engine {
class Label;
class TextInput;
class Toggle;
class Grid;
}  // namespace engine

/// The room browser, the tab "LOBBY_MENU_QD": the private rooms that players made for their friends, fullest first,
/// each joined with a press (after its password when it has one); and the making of such a room.
namespace velk {

/// One row of the browser: the room it stands for.
class RoomItem : public engine::Component {
public:
    static void Describe(engine::Type<RoomItem>& type);

    std::string roomName;
    engine::Ref<engine::Label> title, nnplayers;
    engine::Ref<engine::Object> lockedSprite;
};

/// Asks for the password of a room before joining it.
class PasswordDialog : public engine::Component {
public:
    static void Describe(engine::Type<PasswordDialog>& type);

    void Enable() override;
    void OnClick();

    std::string room;
    engine::Ref<engine::TextInput> input;
};

class FriendsLobbyMenu : public engine::Component {
public:
    static void Describe(engine::Type<FriendsLobbyMenu>& type);
    static constexpr std::size_t kMostRows = 100;

    void Enable() override;
    void Update() override;

    void Start() override;

    void onItemClick();
    void onMatchMake();
    void onCreateServer();
    void onFind();
    void onGameTypeClick();
    void OnReceivedRoomListUpdate() { valid = false; }
    /// Whether the browser lists the room for this search text (empty: only closed rooms), before the mode filter.
    static bool Selected(const RoomInfo& room, const std::string& search);
    /// The mode filter (-1 all; 0 the dynamic type and the playlist's) and the player's level.
    bool Passes(int gameType) const;

    engine::Ref<engine::Grid> container;
    std::string rowTemplate = "net/room_row";
    engine::Ref<engine::Label> friendsInGame;
    engine::Ref<PasswordDialog> passwordDialog;
    /// The create-room dialog that the create button shows.
    engine::Ref<engine::Object> newServerDialog;
    /// Each carries an IndexItem whose index becomes the mode filter.
    std::vector<engine::Ref<engine::Toggle>> modes;
    std::vector<int> playlistModes;
    int currentGameType = -1;
    engine::Ref<engine::TextInput> findLabel;

private:
    static constexpr float kFindDelay = 2;  // seconds between takes of a typed search
    void Rebuild();
    bool valid = false;
    std::string _findRoomName;
    float _nextFindUpdate = 0;
    std::map<std::string, engine::Ref<engine::Object>> hash;
};

}  // namespace velk
