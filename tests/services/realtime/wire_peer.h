#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"

struct _ENetHost;
struct _ENetPeer;

/// A client of the realtime server that writes and reads the wire itself, byte by byte as docs/protocol.md lays it
/// out, without the game's client library or the server's frame code: what an attacker's program would send.
namespace services::realtime::testing {

struct WireFrame {
    std::uint8_t code = 0;
    engine::Value parameters;
};

class WirePeer {
public:
    WirePeer();
    ~WirePeer();
    WirePeer(const WirePeer&) = delete;

    /// False when no connection was made within a few seconds.
    bool Connect(int port);
    bool connected() const { return isConnected; }
    /// True once the server ended the connection.
    bool dropped() const { return wasDropped; }

    void Send(std::uint8_t code, const engine::Value& parameters, bool reliable = true);
    void SendRaw(std::vector<std::uint8_t> bytes);
    /// Reads what has come, for at most `seconds` of real time or until `done` holds.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 5);
    void Pump() { Service(0); }

    /// Logs in as player `id` with that token (the fixture's by default) and waits for "logged in"; false on
    /// anything else.
    bool LogIn(std::int64_t id, const std::string& token = "good");
    /// The same with a custom-authentication text of one's own.
    bool LogInWith(const std::string& get);
    /// Join-or-create of a game room; the answer is the room's id, or nothing with the join error in `lastError`.
    std::optional<int> JoinOrCreate(const std::string& room, engine::Table variables = {}, engine::Value password = {});
    std::optional<int> Join(const std::string& room, engine::Value password = {});

    std::vector<WireFrame> frames;
    int lastError = 0;
    int userId = 0;

    /// The last frame of that code, and of an extension response of that command.
    const WireFrame* Last(std::uint8_t code) const;
    const WireFrame* LastResponse(std::string_view command) const;
    int Count(std::uint8_t code) const;

    static std::vector<std::uint8_t> Encode(std::uint8_t code, const engine::Value& parameters);
    static std::optional<WireFrame> Decode(const std::uint8_t* data, std::size_t size);

private:
    void Service(int milliseconds);
    std::optional<int> AwaitJoin(const std::string& room);

    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    bool isConnected = false;
    bool wasDropped = false;
};

}  // namespace services::realtime::testing
