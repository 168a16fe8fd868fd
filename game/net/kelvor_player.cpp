/*
 * Keeps the local copy of each player's and room's names, flags and custom properties, and passes
 * local changes on to the networking peer. Tables of properties enter through
 * InternalCacheProperties, which copies the known keys into fields and merges the string keys into
 * customProperties. The setters of custom properties usually change the local copy at once, but
 * when expected values are given online they leave that to the server's answer. Without a peer
 * nothing is sent, and lookups through it find nothing.
 */
#include "game/net/kelvor_player.h"

#include "engine/base/log.h"
#include "game/net/ordane_network.h"

namespace velk {

using engine::Table;
using engine::Value;

KelvorPlayer::KelvorPlayer(bool isLocal, int actorId, std::string name)
    : actorId(actorId), nickName(std::move(name)), isLocal(isLocal) {}

KelvorPlayer::KelvorPlayer(bool isLocal, int actorId, const Table& properties) : KelvorPlayer(isLocal, actorId, "") {
    InternalCacheProperties(properties);
}

// The new name is stored before the facade is told, so a call back into this method with the same
// name ends at the check for equality.
void KelvorPlayer::SetNickName(const std::string& name) {
    if (!isLocal) return engine::LogError("Error: Cannot change the name of a remote player!");
    if (name.empty() || name == nickName) return;
    nickName = name;
    OrdaneNetwork::SetPlayerName(name);
}

bool KelvorPlayer::IsMasterClient() const {
    NetworkingPeerBase* peer = OrdaneNetwork::networkingPeer();
    return peer && peer->MasterClientId() == actorId;
}

// Null without a peer or when its list has no such number; otherwise the caller shares ownership
// of the player.
std::shared_ptr<KelvorPlayer> KelvorPlayer::Find(int actorNumber) {
    NetworkingPeerBase* peer = OrdaneNetwork::networkingPeer();
    if (!peer) return nullptr;
    auto found = peer->Actors().find(actorNumber);
    return found == peer->Actors().end() ? nullptr : found->second;
}

void KelvorPlayer::InternalCacheProperties(const Table& properties) {
    // The player's own table is skipped, as merging it into itself would change nothing useful.
    if (properties.empty() || &properties == &customProperties) return;
    if (const Value* name = properties.Find(Value(ActorProperties::PlayerName))) nickName = name->AsText();
    if (const Value* id = properties.Find(Value(ActorProperties::UserId))) userId = id->AsText();
    if (const Value* inactive = properties.Find(Value(ActorProperties::IsInactive))) isInactive = inactive->AsBool();
    MergeDeletingNulls(customProperties, StripToStringKeys(properties));
}

// The text "-1" stands for no new user id and keeps the present one.
void KelvorPlayer::InternalChangeLocalID(int newId, const std::string& newUserId) {
    if (!isLocal) return engine::LogError("ERROR You should never change KelvorPlayer IDs!");
    actorId = newId;
    if (newUserId != "-1") userId = newUserId;
}

void KelvorPlayer::SetCustomProperties(const Table& propertiesToSet, const Table& expectedValues) {
    Table properties = StripToStringKeys(propertiesToSet);
    Table expected = StripToStringKeys(expectedValues);
    if (NetworkingPeerBase* peer = OrdaneNetwork::networkingPeer()) {
        peer->OpSetPropertiesOfActor(actorId, properties, expected);
    }
    // For actor 3 online, a non-empty `expected` ends the call here, with no local change and no
    // message. The same call offline, or for a bot with its actor number 0, goes on and applies
    // the values at once.
    if (actorId > 0 && !OrdaneNetwork::offlineMode() && !expected.empty()) return;  // the server's answer applies it
    MergeDeletingNulls(customProperties, properties);
    // The message needs a shared pointer, which `this` cannot give, so the player is looked up by
    // number; the record is null for one not in the peer's list.
    auto self = Find(actorId);
    NetworkingPeerBase::SendMonoMessage(OrdaneNetworkingMessage::OnKelvorPlayerPropertiesChanged,
                                        {Value::Record(self), Value(properties)});
}

// An empty list of keys removes all properties. Only the local copy changes: the peer is not told
// and no message goes out.
void KelvorPlayer::RemoveCustomProperties(const std::vector<std::string>& keys) {
    if (keys.empty()) return customProperties.Clear();
    for (const std::string& key : keys) customProperties.Remove(Value(key));
}

std::string KelvorPlayer::ToString() const { return "#" + std::to_string(actorId) + " '" + nickName + "'"; }

KelvorBotPlayer::KelvorBotPlayer(std::string name, std::shared_ptr<KelvorPlayer> owner, const std::string& userId,
                                 const Table& properties, int viewId)
    : KelvorPlayer(false, 0, std::move(name)), realOwner(std::move(owner)) {
    // Without an owner the bot keeps only its name: its properties, user id and view id stay
    // unset.
    if (!realOwner) {
        engine::LogError("Owner lost");
        return;
    }
    // The user id is set on a copy, so it replaces one already in `properties` and the caller's
    // table stays as it was.
    Table withUser = properties;
    withUser.Set(Value(ActorProperties::UserId), userId);
    InternalCacheProperties(withUser);
    sceneViewId = viewId;
}

Room::Room(std::string roomName, const RoomOptions& options)
    : name(std::move(roomName)),
      maxPlayers(options.MaxPlayers),
      playerTtl(options.PlayerTtl),
      isOpen(options.IsOpen),
      isVisible(options.IsVisible) {
    // This runs after the fields are set from the options, so a known key among the custom
    // properties overrides the option of the same meaning.
    InternalCacheProperties(options.CustomRoomProperties);
}

// Rooms are compared by name, so another Room object with the current room's name passes too.
bool Room::IsCurrent(std::string_view what) const {
    Room* current = OrdaneNetwork::room();
    if (current && current->name == name) return true;
    engine::LogWarning("Can't set {} when not in that room.", what);
    return false;
}

// The peer hears only of a real change while online; the field itself is set right away, without
// waiting for an answer.
void Room::SetIsOpen(bool open) {
    IsCurrent("open");
    if (open != isOpen && !OrdaneNetwork::offlineMode()) {
        if (auto* peer = OrdaneNetwork::networkingPeer())
            peer->OpSetPropertiesOfRoom({{GamePropertyKey::IsOpen, open}}, {});
    }
    isOpen = open;
}

void Room::SetIsVisible(bool visible) {
    IsCurrent("visible");
    if (visible != isVisible && !OrdaneNetwork::offlineMode()) {
        if (auto* peer = OrdaneNetwork::networkingPeer()) {
            peer->OpSetPropertiesOfRoom({{GamePropertyKey::IsVisible, visible}}, {});
        }
    }
    isVisible = visible;
}

void Room::SetMaxPlayers(int count) {
    IsCurrent("MaxPlayers");
    // The limit travels as one byte, so the count is brought into 0 to 255 before the comparison
    // and the cast. Uncapped, 300 would be sent as 44; here it becomes 255, and -4 becomes 0.
    if (count >= 256) {
        engine::LogWarning("Can't set Room.MaxPlayers to: {}. Using max value: 255.", count);
        count = 255;
    }
    count = std::max(count, 0);
    if (count != maxPlayers && !OrdaneNetwork::offlineMode()) {
        if (auto* peer = OrdaneNetwork::networkingPeer()) {
            peer->OpSetPropertiesOfRoom({{GamePropertyKey::MaxPlayers, static_cast<std::uint8_t>(count)}}, {});
        }
    }
    maxPlayers = count;
}

namespace {

// An empty list becomes a null value and not an empty array; InternalCacheProperties reads a null
// back as an empty list.
Value UsersValue(const std::vector<std::string>& users) {
    if (users.empty()) return {};
    engine::Array texts(users.begin(), users.end());
    return Value::TypedArray(Value::Kind::Text, std::move(texts));
}

}  // namespace

// The cached list goes along as the expected value. `expectedUsers` is not touched here and
// changes only when properties with that key are cached.
void Room::SetExpectedUsers(const std::vector<std::string>& users) {
    if (auto* peer = OrdaneNetwork::networkingPeer()) {
        peer->OpSetPropertiesOfRoom({{GamePropertyKey::ExpectedUsers, UsersValue(users)}},
                                    {{GamePropertyKey::ExpectedUsers, UsersValue(expectedUsers)}});
    }
}

int Room::PlayerCount() const { return static_cast<int>(OrdaneNetwork::playerList().size()); }

void Room::InternalCacheProperties(const Table& properties) {
    if (properties.empty() || &properties == &customProperties) return;
    auto at = [&](std::uint8_t key) { return properties.Find(Value(key)); };
    if (const Value* v = at(GamePropertyKey::MaxPlayers)) maxPlayers = v->AsInt();
    if (const Value* v = at(GamePropertyKey::IsOpen)) isOpen = v->AsBool();
    if (const Value* v = at(GamePropertyKey::IsVisible)) isVisible = v->AsBool();
    // The mere presence of the key marks the master client as chosen by the server, and nothing in
    // this method takes the mark back.
    if (const Value* v = at(GamePropertyKey::MasterClientId)) {
        serverSideMasterClient = true;
        masterClientId = v->AsInt();
    }
    if (const Value* v = at(GamePropertyKey::PlayerTtl)) playerTtl = v->AsInt();
    if (const Value* v = at(GamePropertyKey::ExpectedUsers)) {
        // The old list is cleared first, so the new one replaces it; a value that is no array
        // leaves it empty.
        expectedUsers.clear();
        if (v->isArray())
            for (const Value& user : v->AsArray())
                if (user.isText()) expectedUsers.push_back(user.AsText());
    }
    MergeDeletingNulls(customProperties, StripToStringKeys(properties));
}

void Room::SetCustomProperties(const Table& propertiesToSet, const Table& expectedValues) {
    Table properties = StripToStringKeys(propertiesToSet);
    Table expected = StripToStringKeys(expectedValues);
    bool offline = OrdaneNetwork::offlineMode();
    // Expected values make the change conditional, so online it is neither merged nor announced
    // here. Offline there is no server to check them, and the change applies regardless.
    bool applyNow = expected.empty() || offline;
    if (applyNow) MergeDeletingNulls(customProperties, properties);
    if (!offline) {
        if (auto* peer = OrdaneNetwork::networkingPeer()) peer->OpSetPropertiesOfRoom(properties, expected);
    }
    // The message goes out last, so its receivers already find the new values in customProperties.
    if (applyNow) {
        NetworkingPeerBase::SendMonoMessage(OrdaneNetworkingMessage::OnKelvorCustomRoomPropertiesChanged,
                                            {Value(properties)});
    }
}

}  // namespace velk
