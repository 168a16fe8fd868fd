/*
 * Turns the network layer's raw rooms into RoomsInfo records and keeps friends' presence and
 * pending invitations up to date beside them. A new room list and a new friend list both end in
 * CreateRoomList, because a room's record also names the friends inside it. Reading a room that
 * invites the player enters its name in _inviteHash as unanswered; OfferInvitations turns such
 * entries into boxes, and the answer marks them. Squad invitations arrive on their own path but
 * share that map.
 */
#include "game/net/matchmaking/room_list.h"

#include <algorithm>
#include <set>

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/widgets/markup.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"
#include "game/social/clans.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

using engine::Value;

namespace {

constexpr int kDominating = 7;           // its rooms invite only players of a near rating
constexpr int kFriendsListAgeMs = 5000;  // before presence is asked for again
constexpr float kInviteEvery = 5;        // seconds between showings of pending invitations
constexpr int kAcceptButton = 1;
constexpr std::size_t kLongestSquadCode = 32;   // as the backend keeps them
constexpr std::size_t kLongestInviteName = 64;  // bytes of an inviter's name in the box

int PlayerId() { return Velk::GPS ? Velk::GPS->playerId : 0; }

// A view of the list that Velk::OH holds, not a copy, so it must not be kept across a change of
// that list.
std::span<const std::shared_ptr<FriendRecord>> FriendRecords() {
    if (!Velk::OH) return {};
    return Velk::OH->friendList.friends;
}

// Points at the clan's own members, so that OnlineFriendRebuild writes presence into them; null
// when there is no clan.
std::vector<data::ClanMember>* ClanMembers() {
    data::ClanInfo* clan = Velk::GPS ? Velk::GPS->clan().get() : nullptr;
    return clan ? &clan->members : nullptr;
}

}  // namespace

// A rating or map that is absent or no integer leaves its default, 0 or kNoMap, and a room without
// a password property stays unlocked.
std::optional<RoomsInfo> ReadRoom(const RoomInfo& room, const RoomReader& reader) {
    std::optional<RoomKey::Decoded> kind = RoomKey::Decode(room.name);
    if (!kind) return std::nullopt;
    RoomsInfo info;
    info.name = room.name;
    info.gameType = static_cast<std::uint16_t>(kind->gameType);
    info.roomType = static_cast<std::uint16_t>(kind->subType);
    info.roomLevel = kind->levelIndex;
    const Value* rating = room.customProperties.Find(Value("r"));
    if (rating && rating->isInteger()) info.roomRating = rating->AsInt();
    if (const Value* pw = room.customProperties.Find(Value(RoomCustomProperties::PASSWORD)))
        info.locked = RoomKey::IsLocked(*pw, reader.playerId, info.invited);
    // Has to follow IsLocked, which sets `invited`. With a player rating of 1500 and a distance of
    // 200, a room rated 1700 keeps its invitation and one rated 1750 loses it; the lock is left as
    // it was.
    if (info.gameType == kDominating && std::abs(info.roomRating - reader.playerRating) > reader.maximumRatingDist)
        info.invited = false;
    const Value* map = room.customProperties.Find(Value(RoomCustomProperties::MAP));
    if (map && map->isInteger()) info.roomMapNumber = map->AsInt64();
    info.players = room.playerCount;
    info.maxPlayers = room.maxPlayers;
    info.isOpen = room.isOpen;
    // An info can belong to a clan mate, since FindFriends asks for both. He sets gameWithFriends,
    // but only a match in the friend list adds an id to friendsIds.
    for (const FriendInfo& friendInfo : reader.friendInfos) {
        if (friendInfo.Room != room.name) continue;
        info.gameWithFriends = true;
        for (const std::shared_ptr<FriendRecord>& record : reader.friends) {
            if (record && std::to_string(record->id) == friendInfo.UserId) {
                info.friendsIds.push_back(record->id);
                break;
            }
        }
    }
    return info;
}

std::string ShownInviter(std::string_view written) {
    // Markup goes first, so that the cut cannot split a tag and the limit counts shown bytes: an
    // 80-byte name that loses 20 bytes of markup still appears whole.
    return engine::StripMarkup(written).substr(0, kLongestInviteName);
}

void OnlineManager::CreateRoomList() {
    const std::vector<RoomInfo>& raw = OrdaneNetwork::GetRoomList();
    RoomReader reader{.playerId = PlayerId(),
                      .playerRating = Velk::GPS ? Velk::GPS->playerRating : 0,
                      .maximumRatingDist = _maximumRatingDist,
                      .friendInfos = OrdaneNetwork::Friends(),
                      .friends = FriendRecords()};
    std::vector<RoomsInfo> read;
    for (const RoomInfo& room : raw) {
        std::optional<RoomsInfo> info = ReadRoom(room, reader);
        if (!info) continue;  // the list holds only game rooms with a kind; this guards against a foreign client
        // A name already in the map keeps its state; setting it to false again would bring back an
        // answered invitation with the next list update.
        if (info->invited && !_inviteHash.contains(info->name)) _inviteHash[info->name] = false;
        read.push_back(std::move(*info));
    }
    // Replaces the whole list, so pointers into the old one, such as those from
    // FriendsLobbyMenu::SelectedRooms, end here. It is assigned even when nothing was read, which
    // gives readers an empty list rather than none.
    rooms = std::move(read);
    wholeNumRooms = static_cast<int>(rooms->size());
}

void OnlineManager::OnReceivedRoomListUpdate() { CreateRoomList(); }

// The rooms are read again although their list is the same, because gameWithFriends and friendsIds
// come from the friend infos.
void OnlineManager::OnUpdatedFriendList() {
    OnlineFriendRebuild();
    CreateRoomList();
}

void OnlineManager::FindFriends() {
    // The set drops doubles: friends 12 and 40 with clan mates 40 and 55 ask for three ids, not
    // four.
    std::set<std::string> ids;
    for (const std::shared_ptr<FriendRecord>& record : FriendRecords())
        if (record) ids.insert(std::to_string(record->id));
    if (std::vector<data::ClanMember>* members = ClanMembers())
        for (const data::ClanMember& member : *members)
            if (member.id != PlayerId()) ids.insert(std::to_string(member.id));
    if (ids.empty()) return;
    std::vector<std::string> list(ids.begin(), ids.end());
    // Outside the lobby the request is dropped, not queued; RefreshPresence asks again later.
    if (OrdaneNetwork::insideLobby()) OrdaneNetwork::FindFriends(list);
}

void OnlineManager::OnlineFriendRebuild() {
    const std::vector<FriendInfo>& infos = OrdaneNetwork::Friends();
    auto rebuild = [&](FriendRecord& record) {
        // Offline is the starting point, so a person whom the infos do not mention ends up offline
        // instead of keeping an old state.
        record.SetOnline(false);
        for (const FriendInfo& info : infos) {
            if (info.UserId != std::to_string(record.id)) continue;
            record.SetOnline(info.IsOnline);
            record.play = info.IsInRoom();
        }
    };
    for (const std::shared_ptr<FriendRecord>& record : FriendRecords())
        if (record) rebuild(*record);
    if (std::vector<data::ClanMember>* members = ClanMembers())
        for (data::ClanMember& member : *members) rebuild(member);
    OnFriendRebuildEvent();
}

void OnlineManager::RefreshPresence() {
    if (!OrdaneNetwork::connectedAndReady() || !OrdaneNetwork::insideLobby()) return;
    // An age of 0 counts as no list yet and asks at once. Otherwise an age of 3000 ms waits and
    // one of 6000 ms asks again.
    bool listed = OrdaneNetwork::FriendsListAge() > 0;
    if (!listed || OrdaneNetwork::FriendsListAge() > kFriendsListAgeMs) FindFriends();
}

void OnlineManager::OfferInvitations() {
    if (engine::Time::now() <= nextInviteTime) return;
    for (const auto& [key, answered] : _inviteHash) {
        if (answered) continue;
        // The room's name part, which its maker chose: usually his player name.
        std::string shown = ShownInviter(key.size() > RoomKey::NAME_OFFSET ? key.substr(RoomKey::NAME_OFFSET) : key);
        Lox2UI::PushBox(Localize::Format("ui_getinvite", shown), engine::Action(this, [this, key] {
                            // Marked for either button, so a refusal is not offered again. The key
                            // is captured by copy because the box is answered after the loop has
                            // moved on.
                            _inviteHash[key] = true;
                            engine::Ref<MessageBox> box = MessageBox::current();
                            if (box && box->modalResult == kAcceptButton) joinRoom(key);
                        }));
    }
    // Also set when nothing was pending, so a new invitation can wait up to 5 seconds for its box.
    nextInviteTime = static_cast<float>(engine::Time::now()) + kInviteEvery;
}

void OnlineManager::ExternalSquadInvite(const std::string& nick, const std::string& key, const std::string& sender) {
    if (Velk::OH && Velk::OH->onlyFriendsInvite && !Velk::OH->friendList.isFriend(data::TryConvert::ToInt32(sender, 0)))
        return engine::Log("Not friend invite you in squad");
    // Another player's client wrote both: the code names a squad only in letters and digits, and the name is shown
    // without its markup.
    bool codeFits = !key.empty() && key.size() <= kLongestSquadCode &&
                    std::ranges::all_of(key, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (!codeFits) return engine::LogWarning("online: a squad invitation from {} names no squad code", sender);
    Lox2UI::PushBox(Localize::Format("ui_getinvite", ShownInviter(nick)), engine::Action(this, [this, key] {
                        // Entered as answered from the start: an unanswered entry would make
                        // OfferInvitations offer the squad code as a room name.
                        _inviteHash[key] = true;
                        engine::Ref<MessageBox> box = MessageBox::current();
                        if (box && box->modalResult == kAcceptButton && MainMenu::meinMenu())
                            MainMenu::meinMenu()->JoinSquad(key, false);
                    }));
}

// Fuller rooms come first, and the name settles ties, so rooms with equal player counts keep their
// order from one update to the next.
bool OnlineManager::RoomCompareFunc(const RoomsInfo& left, const RoomsInfo& right) {
    return left.players != right.players ? left.players > right.players : left.name < right.name;
}

bool OnlineManager::RoomCompareFunc2(const RoomsInfo& left, const RoomsInfo& right) {
    return left.timestamp < right.timestamp;
}

}  // namespace velk
