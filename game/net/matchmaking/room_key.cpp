/*
 * Packs a room's settings into its name and back, and builds and reads the password value that
 * tells whether a room is locked and who is invited. The name is a prefix of fixed-width codes
 * followed by free text. The password value is either a lone lock or an array of player ids whose
 * last element is the lock.
 */
#include "game/net/matchmaking/room_key.h"

#include "engine/base/crypto.h"
#include "engine/base/random.h"
#include "game/core/try_convert.h"
#include "services/wire/server_code.h"

namespace velk::RoomKey {

using engine::Array;
using engine::Value;
using services::wire::DecodeServerCode;
using services::wire::ServerCode;

std::string Encode(std::optional<std::string_view> name, int gameType, SubGameType subType, int levelIndex,
                   std::optional<int> random) {
    // The order and widths 1, 1, 2, 2 must match the offsets that Decode reads.
    std::string key = ServerCode(gameType, 1) + ServerCode(static_cast<int>(subType), 1) + ServerCode(levelIndex, 2) +
                      ServerCode(random.value_or(engine::Rng().Range(0, kRandomLimit)), 2);
    if (name) key += *name;
    return key;
}

std::optional<Decoded> Decode(std::string_view roomName) {
    // A key of exactly NAME_OFFSET characters passes and yields an empty name.
    if (roomName.size() < NAME_OFFSET) return std::nullopt;
    std::optional<int> type = DecodeServerCode(roomName.substr(0, 1));
    std::optional<int> sub = DecodeServerCode(roomName.substr(1, 1));
    std::optional<int> level = DecodeServerCode(roomName.substr(2, 2));
    std::optional<int> random = DecodeServerCode(roomName.substr(4, 2));
    if (!type || !sub || !level || !random) return std::nullopt;
    return Decoded{*type, *sub, *level, *random, std::string(roomName.substr(NAME_OFFSET))};
}

std::string PasswordDigest(std::string_view roomName, std::string_view password) {
    // The room name goes into the hash first, so one password gives different digests in
    // differently named rooms.
    return engine::Sha256Hex(std::string(roomName) + std::string(password));
}

Value PackPassword(std::string_view roomName, std::string_view password, const std::vector<std::string>& ids) {
    if (ids.empty()) return password.empty() ? Value() : Value(PasswordDigest(roomName, password));
    Array packed;
    for (const std::string& id : ids) packed.push_back(data::TryConvert::ToInt32(id, 0));
    packed.push_back(password.empty() ? Value() : Value(PasswordDigest(roomName, password)));
    return Value(std::move(packed));
}

// `invited` is only ever set to true, so the caller must start it at false. For [7, 9, digest] and
// player 9 it becomes true, and the room still counts as locked.
bool IsLocked(const Value& pw, int playerId, bool& invited) {
    auto locks = [](const Value& last) {
        return (last.isBool() && last.AsBool()) || (last.isText() && !last.AsText().empty());
    };
    if (!pw.isArray()) return locks(pw);
    // An empty array has no last element for back() to read.
    if (pw.size() == 0) return false;
    const Array& packed = pw.AsArray();
    for (std::size_t i = 0; i + 1 < packed.size(); ++i)
        if (packed[i].isInteger() && packed[i].AsInt() == playerId) invited = true;
    return locks(packed.back());
}

Value InvitationPassword(const Value* current, const std::vector<std::string>& ids) {
    bool invited = false;
    bool locked = current && IsLocked(*current, 0, invited);
    Array packed;
    for (const std::string& id : ids) packed.push_back(data::TryConvert::ToInt32(id, 0));
    // Only the fact of the lock survives, not its digest: a locked room inviting "7" gets [7,
    // true]. Earlier ids are dropped.
    packed.push_back(locked ? Value(true) : Value());
    return Value(std::move(packed));
}

}  // namespace velk::RoomKey
