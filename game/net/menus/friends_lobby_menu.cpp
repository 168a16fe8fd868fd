/*
 * Shows the rooms a player can enter as rows, filtered by search text, game type and level, and
 * joins the one he clicks. Events mostly just clear `valid` or set refreshRows; Update then does a
 * full Rebuild or only a RefreshRows. `hash` ties each row to its room name, so a rebuild reuses
 * rows instead of making them anew. Rows hold a copy of their room, and a click goes from the
 * pressed button through that copy to Join, which checks fill, rating and lock in turn.
 */
#include "game/net/menus/friends_lobby_menu.h"

#include <algorithm>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/menus/new_server_dialog.h"
#include "game/net/ordane_network.h"
#include "game/social/squad/invite_online_dialog.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/cell_items.h"

namespace velk {

namespace {

constexpr int kClanWar = 9;     // never listed: its rooms are made by clans
constexpr int kDominating = 7;  // joined only within a rating distance

// The search begins with the object itself and climbs to the root; the nearest match wins, and the
// result is empty when there is none.
template <class T>
engine::Ref<T> InAncestors(engine::Ref<engine::Object> object) {
    for (; object; object = object->parent())
        if (engine::Ref<T> found = object->Get<T>()) return found;
    return {};
}

/// The name of the room's built-in map; a room whose lobby has not chosen one, or whose number names none, has
/// an unknown map.
std::string MapName(const RoomsInfo& room) {
    const std::vector<std::string>& maps = Localize::TT("buildinMapName");
    bool named = room.hasMap() && room.roomMapNumber >= 0 && room.roomMapNumber < std::ssize(maps) &&
                 !maps[static_cast<std::size_t>(room.roomMapNumber)].empty();
    return named ? maps[static_cast<std::size_t>(room.roomMapNumber)] : Localize::T("onl_unknown_map");
}

/// The room's own name, else the name of its map.
std::string RoomTitle(const RoomsInfo& room) {
    // A name of exactly six characters holds just the numerals of its kind, so the title falls
    // back to the map.
    if (room.name.size() > RoomKey::NAME_OFFSET) return room.name.substr(RoomKey::NAME_OFFSET);
    return MapName(room);
}

/// The room's game type and the map it plays.
std::string ModeAndMap(const RoomsInfo& room) {
    const std::vector<std::string>& types = Localize::TT("gameTypeStr");
    std::string mode = room.gameType < types.size() ? types[room.gameType] : std::string();
    return mode.empty() ? MapName(room) : mode + " \u00b7 " + MapName(room);
}

/// The grid sorts its rows by name: fuller rooms first.
std::string RowName(const RoomsInfo& room) { return fmt::format("{:06}", 999999 - room.players); }

/// The avatar's sprite name: the look up to its first ";".
std::string AvatarOf(const FriendRecord& record) {
    // "hero;hat" gives "hero", and a look without a semicolon is taken whole. An empty result
    // becomes the sprite name "0".
    std::string look = record.curchar.substr(0, record.curchar.find(';'));
    return look.empty() ? "0" : look;
}

}  // namespace

void RoomItem::Describe(engine::Type<RoomItem>& type) {
    type.Field("title", &RoomItem::title)
        .Field("nnplayers", &RoomItem::nnplayers)
        .Field("mode", &RoomItem::mode)
        .Field("lockedSprite", &RoomItem::lockedSprite)
        .Field("botsSprite", &RoomItem::botsSprite)
        .Field("friendsCont", &RoomItem::friendsCont)
        .Field("friendTemplate", &RoomItem::friendTemplate);
}

void RoomItem::Show(const RoomsInfo& shown) {
    // A copy, because the manager's list is replaced at its next read while this row lives on and
    // is clicked later.
    room = shown;
    if (title) title->SetText(RoomTitle(room));
    if (nnplayers) nnplayers->SetText(fmt::format("{}/{}", room.players, room.maxPlayers));
    if (mode) mode->SetText(ModeAndMap(room));
    if (lockedSprite) lockedSprite->SetActive(room.locked);
    if (botsSprite) botsSprite->SetActive(RoomKey::HasBots(room.roomType));
    if (!friendsCont) return;
    // Show runs again on the same row at each refresh; without this the avatars of earlier calls
    // would pile up.
    for (const engine::Ref<engine::Object>& child : friendsCont->object()->children()) engine::Destroy(child);
    engine::Ref<engine::Object> original = engine::LoadTemplate(friendTemplate);
    if (original && Velk::OH)
        for (int id : room.friendsIds) {
            std::shared_ptr<FriendRecord> record = Velk::OH->friendList.GetFriend(id);
            // The ids date from when the room was read, so a friend may have left the list since
            // then.
            if (!record) continue;
            engine::Ref<engine::Object> cell = engine::Instantiate(original, friendsCont->object());
            engine::Ref<engine::Object> face = cell->Find("face");
            engine::Ref<engine::Sprite> sprite = face ? face->Get<engine::Sprite>() : engine::Ref<engine::Sprite>();
            std::string avatar = AvatarOf(*record);
            // An avatar that the atlas lacks leaves the template's own picture in place.
            if (sprite && sprite->atlas && sprite->atlas->Find(avatar)) sprite->sprite = avatar;
        }
    friendsCont->RequestReposition();
}

void PasswordDialog::Describe(engine::Type<PasswordDialog>& type) {
    type.Field("input", &PasswordDialog::input).Message("OnClick", &PasswordDialog::OnClick);
}

void PasswordDialog::Enable() {
    // Emptied at each opening, so a password typed for one room does not appear for the next.
    if (input) input->SetValue("");
}

void PasswordDialog::OnClick() {
    // A missing manager or input field also counts as not joined and ends in the same message as a
    // wrong password. The dialog closes in either case.
    bool joined = OnlineManager::Instance && input && OnlineManager::Instance->JoinWithPassword(room, input->value());
    object()->SetActive(false);
    if (!joined) Lox2UI::MessageBox(Localize::T("ui_wrongpassword"), {});
}

void FriendsLobbyMenu::Describe(engine::Type<FriendsLobbyMenu>& type) {
    type.Field("container", &FriendsLobbyMenu::container)
        .Field("rowTemplate", &FriendsLobbyMenu::rowTemplate)
        .Field("friendsInGame", &FriendsLobbyMenu::friendsInGame)
        .Field("newServerDialog", &FriendsLobbyMenu::newServerDialog)
        .Field("modes", &FriendsLobbyMenu::modes)
        .Field("modeGrid", &FriendsLobbyMenu::modeGrid)
        .Field("modeTemplate", &FriendsLobbyMenu::modeTemplate)
        .Field("findLabel", &FriendsLobbyMenu::findLabel)
        .Field("fullUpdateDelay", &FriendsLobbyMenu::fullUpdateDelay)
        .Message("onFind", &FriendsLobbyMenu::onFind)
        .Message("onGameTypeClick", &FriendsLobbyMenu::onGameTypeClick)
        .Message("onItemClick", &FriendsLobbyMenu::onItemClick)
        .Message("onMatchMake", &FriendsLobbyMenu::onMatchMake)
        .Message("onCreateServer", &FriendsLobbyMenu::onCreateServer)
        .Message("onInvite", &FriendsLobbyMenu::onInvite)
        .Message("onFindFrinds", &FriendsLobbyMenu::onFindFrinds)
        .Message("OnReceivedRoomListUpdate", &FriendsLobbyMenu::OnReceivedRoomListUpdate);
}

void FriendsLobbyMenu::Enable() {
    if (OnlineManager::Instance) OnlineManager::Instance->Connect();
    OnlineManager::FindFriends();
    Rebuild();
    // Rebuild has just set `valid`, so clearing it afterwards makes the next Update build the rows
    // once more.
    valid = false;
}

void FriendsLobbyMenu::Start() {
    if (Velk::GPS)
        for (GameType type : Velk::GPS->getPlayList()) playlistModes.push_back(static_cast<int>(type));
    // Must come before the loop, so that the toggles made from the template get their listener
    // there too.
    AddModeToggles();
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    for (const engine::Ref<engine::Toggle>& mode : modes) {
        if (!mode) continue;
        engine::Ref<IndexItem> index = mode->object()->Get<IndexItem>();
        engine::Ref<engine::Label> label = mode->object()->GetInChildren<engine::Label>();
        // Index 0, the playlist, and negative ones are no names from the table here and keep the
        // text they have.
        if (index && index->index > 0 && label && static_cast<std::size_t>(index->index) < names.size())
            label->SetText(names[static_cast<std::size_t>(index->index)]);
        mode->changed.Add(engine::Callback<void(bool)>(this, [this](bool) { onGameTypeClick(); }));
    }
}

void FriendsLobbyMenu::AddModeToggles() {
    engine::Ref<engine::Object> original =
        modeGrid ? engine::LoadTemplate(modeTemplate) : engine::Ref<engine::Object>();
    // Also ends the method when there is no modeGrid, which the lines below use without a further
    // test.
    if (!original) return;
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    for (int type : CustomRoomTypes()) {
        engine::Ref<engine::Object> made = engine::Instantiate(original, modeGrid->object());
        made->SetName("mode" + std::to_string(type));
        made->SetActive(true);
        // onGameTypeClick reads this index back as the filter, so without it the toggle would
        // stand for -1, which sets no type filter.
        if (engine::Ref<IndexItem> index = made->Get<IndexItem>()) index->index = type;
        // A type that the filter's own rule would not name (0, the playlist's) is named here.
        engine::Ref<engine::Label> label = made->GetInChildren<engine::Label>();
        if (label && type >= 0 && type < std::ssize(names)) label->SetText(names[static_cast<std::size_t>(type)]);
        if (engine::Ref<engine::Toggle> toggle = made->Get<engine::Toggle>()) modes.push_back(toggle);
    }
    modeGrid->Reposition();
}

void FriendsLobbyMenu::Update() {
    // The delay runs from the last accepted text, not from the last key: the first change after a
    // pause takes effect at once, and further typing is gathered until kFindDelay has passed.
    if (findLabel && findLabel->value() != _findRoomName && engine::Time::now() > _nextFindUpdate) {
        _findRoomName = findLabel->value();
        valid = false;
        _nextFindUpdate = static_cast<float>(engine::Time::now()) + kFindDelay;
    }
    // A rebuild goes first because it fills the rows as well and clears refreshRows, which makes a
    // separate refresh needless.
    if (!valid) {
        Rebuild();
    } else if (refreshRows) {
        RefreshRows();
    }
}

void FriendsLobbyMenu::onFind() {
    // Storing the text here keeps Update from seeing the same search as a new change; the button
    // does not wait for the delay.
    _findRoomName = findLabel ? findLabel->value() : std::string();
    Rebuild();
}

void FriendsLobbyMenu::onGameTypeClick() {
    engine::Ref<engine::Toggle> pressed = engine::Toggle::current();
    // A toggle that is being switched off reports a change too; only one that is now on, and
    // belongs to `modes`, may set the filter.
    if (!pressed || !pressed->value() || std::ranges::find(modes, pressed) == modes.end()) return;
    engine::Ref<IndexItem> index = pressed->object()->Get<IndexItem>();
    currentGameType = index ? index->index : -1;
    valid = false;
}

void FriendsLobbyMenu::OnReceivedRoomListUpdate() {
    float now = static_cast<float>(engine::Time::now());
    // Limits full rebuilds to one per fullUpdateDelay. With a delay of 5, an update at second 10
    // rebuilds, one at 12 only refreshes the rows, and one at 16 rebuilds again.
    if (now > fullUpdate) {
        valid = false;
        fullUpdate = now + fullUpdateDelay;
        return;
    }
    refreshRows = true;  // in the next frame, once the manager has read the same list
}

void FriendsLobbyMenu::RefreshRows() {
    refreshRows = false;
    for (const RoomsInfo* room : SelectedRooms()) {
        auto row = hash.find(room->name);
        // Rows are not made here, so a selected room without one asks for a rebuild in the next
        // Update, while the remaining rows are still refreshed. Rows of rooms that have gone also
        // stay until then.
        if (row == hash.end() || !row->second) {
            valid = false;
            continue;
        }
        // The grid sorts by this name, so it has to follow the player count: 3 players give 999996
        // and 12 give 999987, which sorts first.
        row->second->SetName(RowName(*room));
        if (engine::Ref<RoomItem> item = row->second->Get<RoomItem>()) item->Show(*room);
    }
    if (container) container->RequestReposition();
}

bool FriendsLobbyMenu::Selected(const RoomsInfo& room, const std::string& search) {
    // A private room chooses its map in its own lobby, where its friends must first get to.
    if (!room.isOpen || (!room.hasMap() && !RoomKey::IsClosed(room.roomType))) return false;
    // Without a search only closed rooms are listed: sub types 2 and 6 pass, while 0, 3 and 4 can
    // be found only by name.
    if (search.empty()) return RoomKey::IsClosed(room.roomType);
    std::string name = engine::ToLower(room.name), wanted = engine::ToLower(search);
    // The search starts behind the numerals, so typing a digit does not match the kind that is
    // coded at the front of a name. Both sides are in lower case, so "fun" finds "Fun house".
    return name.find(wanted, RoomKey::NAME_OFFSET) != std::string::npos;
}

// The filter has three forms. With 0 and a playlist of 2 and 4, types 0, 2 and 4 pass and 7 does
// not; with 7, only 7 passes; a negative filter leaves just the clan war and level rules.
bool FriendsLobbyMenu::Passes(int gameType) const {
    if (gameType == kClanWar) return false;
    if (currentGameType == 0 && gameType != 0 && std::ranges::find(playlistModes, gameType) == playlistModes.end())
        return false;
    if (currentGameType > 0 && gameType != currentGameType) return false;
    // Without player data there is no level to compare, so the level rule is left out.
    if (!Velk::GPS) return true;
    // Levels are indexes in memory and compared as index + 1, like every other level rule.
    return Velk::GPS->playerLevelIndex + 1 >= Velk::GPS->getGameTypeConfig(static_cast<GameType>(gameType)).needLevel;
}

// The pointers lead into the manager's list and hold only until CreateRoomList replaces it, so
// callers use them at once and do not store them.
std::vector<const RoomsInfo*> FriendsLobbyMenu::SelectedRooms() const {
    std::vector<const RoomsInfo*> selected;
    if (!OnlineManager::Instance || !OnlineManager::Instance->rooms) return selected;
    for (const RoomsInfo& room : *OnlineManager::Instance->rooms)
        if (Selected(room, _findRoomName)) selected.push_back(&room);
    std::ranges::sort(selected,
                      [](const RoomsInfo* a, const RoomsInfo* b) { return OnlineManager::RoomCompareFunc(*a, *b); });
    // Cut after sorting, so the rooms that fall away are the ones with the fewest players.
    if (selected.size() > kMostRows) selected.resize(kMostRows);
    return selected;
}

void FriendsLobbyMenu::Rebuild() {
    // Set before the container test, so that a menu without a container does not try again in each
    // frame.
    valid = true;
    refreshRows = false;
    if (!container) return;
    std::string empty;
    bool noFriends = !Velk::OH || Velk::OH->friendList.friends.empty();
    std::vector<const RoomsInfo*> rooms = SelectedRooms();
    // Having no friends is named ahead of having no rooms. During a search no message is chosen,
    // and the label keeps its text.
    if (_findRoomName.empty()) empty = noFriends ? "ui_friendsnohave" : rooms.empty() ? "ui_friendsnoingame" : "";
    std::map<std::string, engine::Ref<engine::Object>> kept;
    engine::Ref<engine::Object> original = engine::LoadTemplate(rowTemplate);
    for (const RoomsInfo* room : rooms) {
        if (!Passes(room->gameType)) continue;
        // Asking `contains` first avoids the empty entry that operator[] would add for an unknown
        // room.
        engine::Ref<engine::Object> row = hash.contains(room->name) ? hash[room->name] : engine::Ref<engine::Object>();
        if (!row && original) {
            row = engine::Instantiate(original, container->object());
            // Only a newly made row gets the listener; adding it to a reused row would run
            // onItemClick several times for one click.
            if (engine::Ref<engine::Button> button = row->Get<engine::Button>())
                button->click.Add(engine::Action(this, [this] { onItemClick(); }));
        }
        if (!row) continue;
        row->SetActive(true);
        row->SetName(RowName(*room));
        if (engine::Ref<RoomItem> item = row->Get<RoomItem>()) item->Show(*room);
        kept[room->name] = row;
    }
    // Runs once `kept` is complete: what is missing from it has left the selection or fails the
    // type filter, and its row object has to be destroyed before `hash` forgets it.
    for (auto& [name, row] : hash)
        if (!kept.contains(name) && row) engine::Destroy(row);
    hash = std::move(kept);
    if (friendsInGame) {
        if (!empty.empty()) friendsInGame->SetText(Localize::T(empty));
        // Tests the rows and not the selection, so the label also appears when the type filter has
        // removed each selected room.
        friendsInGame->object()->SetActive(hash.empty());
    }
    container->RequestReposition();
}

void FriendsLobbyMenu::onItemClick() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    // The pressed button may sit deeper inside the row, hence the climb; one handler thus serves
    // all rows.
    engine::Ref<RoomItem> item = pressed ? InAncestors<RoomItem>(pressed->object()) : engine::Ref<RoomItem>();
    if (item) Join(item->room);
}

// A full room is ignored without a message. The row's copy can be older than the room itself, so
// this count is only as fresh as the last refresh.
void FriendsLobbyMenu::Join(const RoomsInfo& room) {
    if (!OnlineManager::Instance || room.players >= room.maxPlayers) return;
    int rating = Velk::GPS ? Velk::GPS->playerRating : 0;
    int distance = Velk::GPS ? Velk::GPS->maximumRatingDist : 0;
    // With a rating of 1200 and a distance of 300, a room rated 1500 can be joined and one rated
    // 1501 brings the message. This comes before the lock, so no password is asked for a room that
    // is out of reach.
    if (room.gameType == kDominating && std::abs(room.roomRating - rating) > distance) {
        Lox2UI::MessageBox(Localize::T("maximumRatingDist"), {});
        return;
    }
    if (room.locked) return OnlineManager::Instance->ShowPasswordRequest(room);
    OnlineManager::Instance->joinRoom(room.name);
}

void FriendsLobbyMenu::onMatchMake() {
    if (OnlineManager::Instance) OnlineManager::Instance->QuickPlay(-1);
}

void FriendsLobbyMenu::onInvite() { InviteOnlineDialog::Open(true); }

void FriendsLobbyMenu::onFindFrinds() { Lox2Menu::OpenTab("Friends_menuQD", true); }

void FriendsLobbyMenu::onCreateServer() {
    if (!newServerDialog) return;
    newServerDialog->SetActive(true);
    // Hands over the filter as it stands, which can be 0 or -1 as well as a single mode, so
    // StartingMode has to cope with both.
    if (engine::Ref<NewServerDialog> dialog = newServerDialog->Get<NewServerDialog>())
        dialog->StartingMode(currentGameType);
}

}  // namespace velk
