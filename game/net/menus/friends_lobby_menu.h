#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Label;
class TextInput;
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

    void onItemClick();
    void onMatchMake();
    void onCreateServer();
    void OnReceivedRoomListUpdate() { valid = false; }

    engine::Ref<engine::Grid> container;
    std::string rowTemplate = "net/room_row";
    engine::Ref<engine::Label> friendsInGame;
    engine::Ref<engine::TextInput> password;  // of a room made here
    engine::Ref<PasswordDialog> passwordDialog;

private:
    void Rebuild();
    bool valid = false;
    std::map<std::string, engine::Ref<engine::Object>> hash;
};

}  // namespace velk
