#include "game/net/menus/friends_lobby_menu.h"

#include <algorithm>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/menus/new_server_dialog.h"
#include "game/net/ordane_network.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/cell_items.h"

namespace velk {

namespace {

constexpr int kClanWar = 9;  // never listed: its rooms are made by clans

template <class T>
engine::Ref<T> InAncestors(engine::Ref<engine::Object> object) {
    for (; object; object = object->parent())
        if (engine::Ref<T> found = object->Get<T>()) return found;
    return {};
}

}  // namespace

void RoomItem::Describe(engine::Type<RoomItem>& type) {
    type.Field("title", &RoomItem::title)
        .Field("nnplayers", &RoomItem::nnplayers)
        .Field("lockedSprite", &RoomItem::lockedSprite);
}

void PasswordDialog::Describe(engine::Type<PasswordDialog>& type) {
    type.Field("input", &PasswordDialog::input).Message("OnClick", &PasswordDialog::OnClick);
}

void PasswordDialog::Enable() {
    if (input) input->SetValue("");
}

void PasswordDialog::OnClick() {
    bool joined = OnlineManager::Instance && input && OnlineManager::Instance->JoinWithPassword(room, input->value());
    object()->SetActive(false);
    if (!joined) Lox2UI::MessageBox(Localize::T("ui_wrongpassword"), {});
}

void FriendsLobbyMenu::Describe(engine::Type<FriendsLobbyMenu>& type) {
    type.Field("container", &FriendsLobbyMenu::container)
        .Field("rowTemplate", &FriendsLobbyMenu::rowTemplate)
        .Field("friendsInGame", &FriendsLobbyMenu::friendsInGame)
        .Field("passwordDialog", &FriendsLobbyMenu::passwordDialog)
        .Field("newServerDialog", &FriendsLobbyMenu::newServerDialog)
        .Field("modes", &FriendsLobbyMenu::modes)
        .Field("findLabel", &FriendsLobbyMenu::findLabel)
        .Message("onFind", &FriendsLobbyMenu::onFind)
        .Message("onGameTypeClick", &FriendsLobbyMenu::onGameTypeClick)
        .Message("onItemClick", &FriendsLobbyMenu::onItemClick)
        .Message("onMatchMake", &FriendsLobbyMenu::onMatchMake)
        .Message("onCreateServer", &FriendsLobbyMenu::onCreateServer)
        .Message("OnReceivedRoomListUpdate", &FriendsLobbyMenu::OnReceivedRoomListUpdate);
}

void FriendsLobbyMenu::Enable() {
    if (OnlineManager::Instance) OnlineManager::Instance->Connect();
    valid = false;
}

void FriendsLobbyMenu::Start() {
    if (Velk::GPS)
        for (GameType type : Velk::GPS->getPlayList()) playlistModes.push_back(static_cast<int>(type));
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    for (const engine::Ref<engine::Toggle>& mode : modes) {
        if (!mode) continue;
        engine::Ref<IndexItem> index = mode->object()->Get<IndexItem>();
        engine::Ref<engine::Label> label = mode->object()->GetInChildren<engine::Label>();
        if (index && index->index > 0 && label && static_cast<std::size_t>(index->index) < names.size())
            label->SetText(names[static_cast<std::size_t>(index->index)]);
        mode->changed.Add(engine::Callback<void(bool)>(this, [this](bool) { onGameTypeClick(); }));
    }
}

void FriendsLobbyMenu::Update() {
    if (findLabel && findLabel->value() != _findRoomName && engine::Time::now() > _nextFindUpdate) {
        _findRoomName = findLabel->value();
        valid = false;
        _nextFindUpdate = engine::Time::now() + kFindDelay;
    }
    if (!valid) Rebuild();
}

void FriendsLobbyMenu::onFind() {
    _findRoomName = findLabel ? findLabel->value() : std::string();
    Rebuild();
}

void FriendsLobbyMenu::onGameTypeClick() {
    engine::Ref<engine::Toggle> pressed = engine::Toggle::current();
    if (!pressed || !pressed->value() || std::ranges::find(modes, pressed) == modes.end()) return;
    engine::Ref<IndexItem> index = pressed->object()->Get<IndexItem>();
    currentGameType = index ? index->index : -1;
    valid = false;
}

bool FriendsLobbyMenu::Selected(const RoomInfo& room, const std::string& search) {
    const engine::Value* map = room.customProperties.Find(engine::Value(RoomCustomProperties::MAP));
    if (!room.isOpen || !map || !map->isInteger() || map->AsInt64() == RoomCreateOptions::kNoMap) return false;
    std::optional<RoomKey::Decoded> kind = RoomKey::Decode(room.name);
    if (!kind) return false;
    if (search.empty()) return RoomKey::IsClosed(kind->subType);
    std::string name = engine::ToLower(room.name), wanted = engine::ToLower(search);
    std::size_t at = name.find(wanted, RoomKey::NAME_OFFSET);
    return at != std::string::npos;
}

bool FriendsLobbyMenu::Passes(int gameType) const {
    if (gameType == kClanWar) return false;
    if (currentGameType == 0 && gameType != 0 && std::ranges::find(playlistModes, gameType) == playlistModes.end())
        return false;
    if (currentGameType > 0 && gameType != currentGameType) return false;
    if (!Velk::GPS) return true;
    return Velk::GPS->playerLevelIndex >= Velk::GPS->getGameTypeConfig(static_cast<GameType>(gameType)).needLevel;
}

void FriendsLobbyMenu::Rebuild() {
    valid = true;
    if (!container) return;
    std::vector<const RoomInfo*> rooms;
    for (const RoomInfo& room : OrdaneNetwork::GetRoomList()) {
        if (Selected(room, _findRoomName)) rooms.push_back(&room);
    }
    std::ranges::sort(rooms, [](const RoomInfo* a, const RoomInfo* b) {
        return a->playerCount != b->playerCount ? a->playerCount > b->playerCount : a->name < b->name;
    });
    if (rooms.size() > kMostRows) rooms.resize(kMostRows);
    std::map<std::string, engine::Ref<engine::Object>> kept;
    engine::Ref<engine::Object> original = engine::LoadTemplate(rowTemplate);
    for (const RoomInfo* room : rooms) {
        if (!Passes(RoomKey::Decode(room->name)->gameType)) continue;
        engine::Ref<engine::Object> row = hash.contains(room->name) ? hash[room->name] : engine::Ref<engine::Object>();
        if (!row && original) {
            row = engine::Instantiate(original, container->object());
            if (engine::Ref<engine::Button> button = row->Get<engine::Button>())
                button->click.Add(engine::Action(this, [this] { onItemClick(); }));
        }
        if (!row) continue;
        row->SetName(fmt::format("{:06}", 999999 - room->playerCount));  // the grid sorts by name: fuller rooms first
        if (engine::Ref<RoomItem> item = row->Get<RoomItem>()) {
            item->roomName = room->name;
            // A room without a name of its own goes by its map, which the map catalogue would name.
            if (item->title)
                item->title->SetText(room->name.size() > RoomKey::NAME_OFFSET ? room->name.substr(RoomKey::NAME_OFFSET)
                                                                              : Localize::T("onl_unknown_map"));
            if (item->nnplayers) item->nnplayers->SetText(fmt::format("{}/{}", room->playerCount, room->maxPlayers));
            if (item->lockedSprite)
                item->lockedSprite->SetActive(
                    room->customProperties.Has(engine::Value(RoomCustomProperties::PASSWORD)));
        }
        kept[room->name] = row;
    }
    for (auto& [name, row] : hash)
        if (!kept.contains(name) && row) engine::Destroy(row);
    hash = std::move(kept);
    if (friendsInGame) {
        friendsInGame->SetText(Localize::T("ui_friendsnoingame"));
        friendsInGame->object()->SetActive(hash.empty());
    }
    container->RequestReposition();
}

void FriendsLobbyMenu::onItemClick() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    engine::Ref<RoomItem> item = pressed ? InAncestors<RoomItem>(pressed->object()) : engine::Ref<RoomItem>();
    if (!item || !OnlineManager::Instance) return;
    for (const RoomInfo& room : OrdaneNetwork::GetRoomList()) {
        if (room.name != item->roomName || room.playerCount >= room.maxPlayers) continue;
        if (room.customProperties.Has(engine::Value(RoomCustomProperties::PASSWORD)) && passwordDialog) {
            passwordDialog->room = room.name;
            passwordDialog->object()->SetActive(true);
            return;
        }
        OnlineManager::Instance->joinRoom(room.name);
        return;
    }
}

void FriendsLobbyMenu::onMatchMake() {
    if (OnlineManager::Instance) OnlineManager::Instance->QuickPlay(-1);
}

void FriendsLobbyMenu::onCreateServer() {
    if (!newServerDialog) return;
    newServerDialog->SetActive(true);
    if (engine::Ref<NewServerDialog> dialog = newServerDialog->Get<NewServerDialog>())
        dialog->StartingMode(currentGameType);
}

}  // namespace velk
