#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"

/// A game room carries its kind in its name, so that every client that lists or joins it can read it back: game type,
/// sub type, the creator's level index and a random number as server-code numerals, then an optional name from
/// position 6 on. A room's password is listed only as a digest of room name and password.
namespace velk {

enum class SubGameType : std::int32_t { Auto = 0, Closed = 2, BotPve = 3, BotBalance = 4, BotBalanceClosed = 6 };

namespace RoomKey {

inline constexpr std::size_t NAME_OFFSET = 6;
inline constexpr int kRandomLimit = 4095;  // excluded

/// `random` is drawn from the engine's sequence when not given.
std::string Encode(std::optional<std::string_view> name, int gameType, SubGameType subType, int levelIndex,
                   std::optional<int> random = std::nullopt);

struct Decoded {
    int gameType = 0;
    int subType = 0;
    int levelIndex = 0;
    int random = 0;
    std::string name;
};
/// Nothing for a name shorter than the numerals or with a character that is no numeral.
std::optional<Decoded> Decode(std::string_view roomName);

/// Rooms with bots; closed rooms, which matchmaking never picks.
inline bool HasBots(int subType) { return (subType & 4) != 0; }
inline bool IsClosed(int subType) { return (subType & 3) == 2; }

/// Lower-case hexadecimal SHA-256 of the room name followed by the password: what "pw" holds instead of the password.
std::string PasswordDigest(std::string_view roomName, std::string_view password);
/// "pw" as written: the digest, or with invited players a list of their ids (int32, 0 for a non-number) and then the
/// digest. An empty password without invitations writes nothing.
engine::Value PackPassword(std::string_view roomName, std::string_view password, const std::vector<std::string>& ids);
/// Whether a "pw" value locks its room: the server lists true in place of the digest, which it keeps to itself.
/// `invited` is set when `playerId` is among its ids.
bool IsLocked(const engine::Value& pw, int playerId, bool& invited);
/// "pw" as the master rewrites it to invite players into his room: their ids (int32, 0 for a non-number), then true
/// when the room is locked now, which the server reads as keeping its password, else null.
engine::Value InvitationPassword(const engine::Value* current, const std::vector<std::string>& ids);

}  // namespace RoomKey
}  // namespace velk
