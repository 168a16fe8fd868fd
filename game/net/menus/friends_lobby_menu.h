#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/net/matchmaking/room_list.h"

namespace engine {
class Label;
class TextInput;
class Toggle;
class Grid;
}  // namespace engine

/// The room browser, the tab "LOBBY_MENU_QD": the private rooms that players made for their friends, fullest first,
/// each joined with a press (after its password when it has one); and the making of such a room.
namespace velk {

/// One row of the browser: the room it stands for, its lock and bots, and the faces of the player's friends inside.
class RoomItem : public engine::Component {
public:
    static void Describe(engine::Type<RoomItem>& type);

    /// Shows the record.
    void Show(const RoomsInfo& shown);

    RoomsInfo room;
    engine::Ref<engine::Label> title, nnplayers, mode;
    engine::Ref<engine::Object> lockedSprite, botsSprite;
    engine::Ref<engine::Grid> friendsCont;
    std::string friendTemplate = "net/friend_avatar";
};

/// Asks for the password of a room before joining it.
class PasswordDialog : public engine::Component {
public:
    static void Describe(engine::Type<PasswordDialog>& type);

    void Enable() override;
    void OnClick();

    RoomsInfo room;
    engine::Ref<engine::TextInput> input;
};

class FriendsLobbyMenu : public engine::Component {
public:
    static void Describe(engine::Type<FriendsLobbyMenu>& type);
    static constexpr std::size_t kMostRows = 100;

    void Start() override;
    void Enable() override;
    void Update() override;

    void onItemClick();
    void onMatchMake();
    void onCreateServer();
    /// Invites friends to a squad.
    void onInvite();
    /// Opens the friends menu.
    void onFindFrinds();
    void onFind();
    void onGameTypeClick();
    /// A full rebuild at most every `fullUpdateDelay`; between those the rows are refreshed in place and only a new
    /// room rebuilds.
    void OnReceivedRoomListUpdate();
    /// Whether the browser lists the room for this search text (empty: only closed rooms), before the mode filter.
    static bool Selected(const RoomsInfo& room, const std::string& search);
    /// The mode filter (-1 all; 0 the dynamic type and the playlist's) and the player's level.
    bool Passes(int gameType) const;
    /// Joins the room, after its password when it has one; a full room, or a domination room of a rating too far
    /// from the player's, is not joined.
    void Join(const RoomsInfo& room);

    engine::Ref<engine::Grid> container;
    std::string rowTemplate = "net/room_row";
    engine::Ref<engine::Label> friendsInGame;
    /// The create-room dialog that the create button shows.
    engine::Ref<engine::Object> newServerDialog;
    /// Each carries an IndexItem whose index becomes the mode filter. Beside those of the content, the browser adds
    /// one `modeTemplate` under `modeGrid` for every type that a private room may be made for.
    std::vector<engine::Ref<engine::Toggle>> modes;
    engine::Ref<engine::Grid> modeGrid;
    std::string modeTemplate = "net/mode_filter";
    std::vector<int> playlistModes;
    int currentGameType = -1;
    engine::Ref<engine::TextInput> findLabel;
    float fullUpdateDelay = 10;  // seconds

private:
    static constexpr float kFindDelay = 2;  // seconds between takes of a typed search
    std::vector<const RoomsInfo*> SelectedRooms() const;
    void AddModeToggles();
    void Rebuild();
    /// The rows' records, players and order anew; a room without a row yet rebuilds.
    void RefreshRows();
    bool valid = false;
    bool refreshRows = false;
    std::string _findRoomName;
    float _nextFindUpdate = 0;
    float fullUpdate = 0;
    std::map<std::string, engine::Ref<engine::Object>> hash;
};

}  // namespace velk
