#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/base/bytes.h"
#include "engine/base/value.h"

/// One message between the realtime server and its clients: a code and a table of parameters, written in the value
/// encoding of docs/protocol.md ("Realtime server"). Both ends read frames from the other side, so the reader checks
/// every length, count, kind and the nesting depth, and refuses what it cannot read whole.
namespace services::wire {

enum class RealtimeCode : std::uint8_t {
    // Requests, client to server.
    Login = 1,
    JoinOrCreate = 2,
    Join = 3,
    Leave = 4,
    SetRoomVariables = 5,
    SetUserVariables = 6,
    Extension = 7,
    PublicMessage = 8,
    PrivateMessage = 9,
    GoOnline = 10,
    // Events, server to client.
    LoginDone = 64,
    LoginError = 65,
    RoomJoined = 66,
    RoomJoinError = 67,
    UserEntered = 68,
    UserLeft = 69,
    RoomVariables = 70,
    UserVariables = 71,
    ExtensionResponse = 72,
    PublicMessageIn = 73,
    PrivateMessageIn = 74,
    RoomCreationError = 75,
};

struct RealtimeFrame {
    RealtimeCode code{};
    engine::Value parameters;  // always a table
};

inline constexpr std::size_t kMaxRealtimeFrame = 256 * 1024;  // bytes
inline constexpr int kMaxValueDepth = 16;                     // arrays and tables inside one another
inline constexpr std::uint32_t kMaxTableEntries = 1024;       // look-ups in a table are linear

/// Tables travel with text keys only; an entry with a key of another kind, and a record, are written as nothing and
/// null. Any value of the kinds Null to Double, Text, Bytes, Array and Table comes back with its exact kind.
engine::Bytes WriteRealtimeFrame(RealtimeCode code, const engine::Value& parameters);
void WriteRealtimeValue(engine::Bytes& out, const engine::Value& value);

/// The frame of an "rpcs" batch, {"cmd", "room", "params": {"t", "a"}}, whose events were each written once with
/// WriteRealtimeValue, so that a room's events are encoded once however many members hear them. It reads back as the
/// frame of the same batch written as values.
engine::Bytes WriteRealtimeBatch(int roomId, std::int64_t time, std::span<const engine::Bytes* const> events);

/// Nothing for a frame that is malformed, too deep, oversized, has an unknown code or bytes left over.
std::optional<RealtimeFrame> ReadRealtimeFrame(engine::ByteView bytes);

}  // namespace services::wire
