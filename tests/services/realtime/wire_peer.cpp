/*
 * Speaks the realtime protocol over ENet, turning values into tagged bytes and back without other
 * protocol code. Outgoing frames pass from Encode through PutValue into an ENet packet. Incoming
 * packets are collected by Service, decoded through Reader and appended to frames, which the
 * lookups and the login and join calls then search. Nothing arrives unless the caller pumps:
 * PumpUntil drives Service until a condition over that shared state holds or time runs out.
 * Connect has to come before any send, since the sends use the peer it stores.
 */
#include "tests/services/realtime/wire_peer.h"

#include <enet/enet.h>

#include <bit>
#include <cstring>
#include <thread>

#include "engine/base/clock.h"

namespace services::realtime::testing {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;
using Kind = engine::Value::Kind;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kLoggedIn = 64, kLoginError = 65, kRoomJoined = 66, kJoinError = 67, kResponse = 72;

// Appends the bytes of a plain value in memory order. The wire is little-endian, so this matches
// it only on a little-endian machine, which the assertion demands; a 32-bit 5 becomes 5, 0, 0, 0.
template <class T>
void Put(Bytes& out, T value) {
    static_assert(std::endian::native == std::endian::little);
    auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
    out.insert(out.end(), raw.begin(), raw.end());
}

// Writes one tag byte and then the payload, calling itself for nested values. The tags and widths
// must stay in step with Reader::Read, because no length is written for fixed-size payloads and a
// mismatch would shift everything after it.
void PutValue(Bytes& out, const Value& value) {
    switch (value.kind()) {
        case Kind::Null: out.push_back(0); return;
        // Booleans have no payload: the tag itself is the value, 1 for false and 2 for true.
        case Kind::Bool: out.push_back(value.AsBool() ? 2 : 1); return;
        case Kind::Byte: out.push_back(3), out.push_back(static_cast<std::uint8_t>(value.AsInt())); return;
        case Kind::Int16: out.push_back(4), Put(out, static_cast<std::int16_t>(value.AsInt())); return;
        case Kind::Int32: out.push_back(5), Put(out, static_cast<std::int32_t>(value.AsInt())); return;
        case Kind::Int64: out.push_back(6), Put(out, value.AsInt64()); return;
        case Kind::Float: out.push_back(7), Put(out, value.AsFloat()); return;
        case Kind::Double: out.push_back(8), Put(out, value.AsDouble()); return;
        case Kind::Text:
            out.push_back(9), Put(out, static_cast<std::uint32_t>(value.AsText().size()));
            out.insert(out.end(), value.AsText().begin(), value.AsText().end());
            return;
        case Kind::Bytes:
            out.push_back(10), Put(out, static_cast<std::uint32_t>(value.AsBytes().size()));
            out.insert(out.end(), value.AsBytes().begin(), value.AsBytes().end());
            return;
        case Kind::Array:
            out.push_back(11), Put(out, static_cast<std::uint32_t>(value.size()));
            for (const Value& element : value.AsArray()) PutValue(out, element);
            return;
        case Kind::Table:
            out.push_back(12), Put(out, static_cast<std::uint32_t>(value.AsTable().size()));
            // Keys carry a 16-bit length and no tag, unlike text values with their tag and 32-bit
            // length. A table holding "a" as true is thus 12, then 1 0 0 0 for the count, 1 0 for
            // the key length, 97 for the key and 2 for the entry.
            for (const auto& [key, entry] : value.AsTable()) {
                Put(out, static_cast<std::uint16_t>(key.AsText().size()));
                out.insert(out.end(), key.AsText().begin(), key.AsText().end());
                PutValue(out, entry);
            }
            return;
        default: out.push_back(0); return;
    }
}

// A cursor over bytes that it does not own, so they must outlive it. `at` never passes `size`;
// that keeps the subtraction in the bounds checks from wrapping around, where adding a length to
// `at` could overflow.
struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;

    template <class T>
    bool Get(T& value) {
        if (size - at < sizeof(T)) return false;
        // Copied rather than read through a cast pointer, since a field can start at any offset
        // and need not be aligned for T.
        std::memcpy(&value, data + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool Text(std::size_t length, std::string& text) {
        if (size - at < length) return false;
        text.assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return true;
    }
    // T has to be the width that PutValue writes for the same tag, or the next field would be read
    // from the wrong offset.
    template <class T>
    bool Plain(Value& value) {
        T plain{};
        if (!Get(plain)) return false;
        value = plain;
        return true;
    }
    // Reads one value with all that is nested in it. On false, `at` may already have moved past
    // part of the input, so the reader is of no further use; Decode then drops the whole frame.
    bool Read(Value& value) {
        std::uint8_t tag = 0;
        std::uint32_t count = 0;
        if (!Get(tag)) return false;
        switch (tag) {
            case 0: value = Value(); return true;
            case 1: value = false; return true;
            case 2: value = true; return true;
            case 3: return Plain<std::uint8_t>(value);
            case 4: return Plain<std::int16_t>(value);
            case 5: return Plain<std::int32_t>(value);
            case 6: return Plain<std::int64_t>(value);
            case 7: return Plain<float>(value);
            case 8: return Plain<double>(value);
            case 9:
            // Text and bytes share one layout, a 32-bit length and the raw content, and only the
            // tag tells which kind to build.
            case 10: {
                std::string text;
                if (!Get(count) || !Text(count, text)) return false;
                value = tag == 9 ? Value(text) : Value(engine::ToBytes(text));
                return true;
            }
            case 11: {
                Array elements;
                if (!Get(count)) return false;
                // Elements are added as they are read, with nothing reserved from `count`, so a
                // count larger than the data ends in false when the bytes run out.
                for (std::uint32_t i = 0; i < count; ++i)
                    if (!Read(elements.emplace_back())) return false;
                value = std::move(elements);
                return true;
            }
            case 12: {
                Table table;
                if (!Get(count)) return false;
                for (std::uint32_t i = 0; i < count; ++i) {
                    std::uint16_t length = 0;
                    std::string key;
                    Value entry;
                    if (!Get(length) || !Text(length, key) || !Read(entry)) return false;
                    table.Set(Value(key), std::move(entry));
                }
                value = std::move(table);
                return true;
            }
            default: return false;
        }
    }
};

}  // namespace

WirePeer::WirePeer() {
    // A function-local static, so ENet is initialized once per process however many peers a test
    // makes. If that fails, `host` stays null.
    static const bool started = enet_initialize() == 0;
    // No address means a host that only connects outwards: one peer, two channels and no bandwidth
    // limits. Send uses both channels.
    if (started) host = enet_host_create(nullptr, 1, 2, 0, 0);
}

WirePeer::~WirePeer() {
    if (peer && isConnected) {
        // Tells the server at once instead of leaving it to time out, and does not wait for an
        // acknowledgement.
        enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host);
    }
    // Must come last: the peer's memory belongs to the host.
    if (host) enet_host_destroy(host);
}

bool WirePeer::Connect(int port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    peer = enet_host_connect(host, &address, 2, 0);
    // A refused or timed-out attempt also arrives as a disconnect event, which ends the wait
    // early; hence the second look at isConnected.
    return peer && PumpUntil([&] { return isConnected || wasDropped; }) && isConnected;
}

std::vector<std::uint8_t> WirePeer::Encode(std::uint8_t code, const Value& parameters) {
    Bytes out{code};
    PutValue(out, parameters);
    return out;
}

std::optional<WireFrame> WirePeer::Decode(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return std::nullopt;
    Reader reader{data + 1, size - 1};
    WireFrame frame{data[0]};
    // The value must fill the frame exactly. The bytes 72, 0 decode to code 72 with a null, while
    // 72 alone lacks a tag and 72, 0, 0 leaves a byte over, so both give nothing.
    if (!reader.Read(frame.parameters) || reader.at != reader.size) return std::nullopt;
    return frame;
}

void WirePeer::Send(std::uint8_t code, const Value& parameters, bool reliable) {
    Bytes bytes = Encode(code, parameters);
    // ENet copies the bytes here, so the local buffer may go when the method returns. Reliable
    // frames use channel 0, the others channel 1 without ordering.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    enet_peer_send(peer, reliable ? 0 : 1, packet);
    // Puts the packet on the network now; otherwise it would wait for the next Service.
    enet_host_flush(host);
}

// Skips Encode, so a test can send bytes that form no valid frame.
void WirePeer::SendRaw(std::vector<std::uint8_t> bytes) {
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
}

void WirePeer::Service(int milliseconds) {
    ENetEvent event;
    while (enet_host_service(host, &event, static_cast<enet_uint32>(milliseconds)) > 0) {
        // Only the first event is waited for; the rest of the loop drains what is already there
        // and returns.
        milliseconds = 0;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: isConnected = true; break;
            case ENET_EVENT_TYPE_DISCONNECT:
                isConnected = false;
                wasDropped = true;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // Packets that do not decode leave no entry in `frames`. Decode copies what it
                // keeps, so the packet can be destroyed right after.
                if (auto frame = Decode(event.packet->data, event.packet->dataLength)) frames.push_back(*frame);
                enet_packet_destroy(event.packet);
                break;
            default: break;
        }
    }
}

bool WirePeer::PumpUntil(const std::function<bool()>& done, double seconds) {
    double deadline = engine::Clock::Wall() + seconds;
    // The condition is tested before the clock and the network, so one that already holds returns
    // true without reading anything.
    while (!done()) {
        if (engine::Clock::Wall() > deadline) return false;
        Service(1);
    }
    return true;
}

// The pointer leads into `frames` and is good only until the next frame is appended, so use it
// before pumping again.
const WireFrame* WirePeer::Last(std::uint8_t code) const {
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
        if (frame->code == code) return &*frame;
    return nullptr;
}

const WireFrame* WirePeer::LastResponse(std::string_view command) const {
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
        if (frame->code == kResponse && frame->parameters["cmd"].AsText() == command) return &*frame;
    return nullptr;
}

int WirePeer::Count(std::uint8_t code) const {
    return static_cast<int>(std::ranges::count(frames, code, &WireFrame::code));
}

bool WirePeer::LogIn(std::int64_t id, const std::string& token) {
    return LogInWith("id=" + std::to_string(id) + "&token=" + token);
}

bool WirePeer::LogInWith(const std::string& get) {
    Send(1, Table{{"name", "guest"}, {"zone", "velk"}, {"params", Table{{"t", std::uint8_t{0}}, {"get", get}}}});
    if (!PumpUntil([&] { return Last(kLoggedIn) || Last(kLoginError); }) || !Last(kLoggedIn)) return false;
    userId = Last(kLoggedIn)->parameters["user"]["id"].AsInt();
    return true;
}

std::optional<int> WirePeer::AwaitJoin(const std::string& room) {
    // Answers to earlier joins lie before this mark and are ignored. Taking it after the request
    // went out loses nothing, because Send only flushes and frames are added in Service alone.
    std::size_t seen = frames.size();
    auto answered = [&] {
        for (std::size_t i = seen; i < frames.size(); ++i)
            if ((frames[i].code == kRoomJoined && frames[i].parameters["room"]["name"].AsText() == room) ||
                frames[i].code == kJoinError || frames[i].code == 75)
                return true;
        return false;
    };
    // Cleared first, so that a join without any answer returns nothing with a zero here instead of
    // the error of an earlier one.
    lastError = 0;
    if (!PumpUntil(answered)) return std::nullopt;
    // The answer may follow frames of other rooms; it is the first of this join's.
    for (std::size_t i = seen; i < frames.size(); ++i) {
        if (frames[i].code == kRoomJoined) return frames[i].parameters["room"]["id"].AsInt();
        if (frames[i].code == kJoinError || frames[i].code == 75) {
            lastError = frames[i].parameters["errorCode"].AsInt();
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int> WirePeer::JoinOrCreate(const std::string& room, Table variables, Value password) {
    Table parameters{
        {"match", Table{{"game", true}, {"name", room}}},
        {"groups", Array{"games"}},
        {"settings",
         Table{{"name", room}, {"group", "games"}, {"game", true}, {"max", 10}, {"vars", std::move(variables)}}}};
    // Without a password the key is left out altogether, not sent as a null.
    if (!password.isNull()) parameters.Set(Value("pw"), std::move(password));
    Send(2, std::move(parameters));
    return AwaitJoin(room);
}

std::optional<int> WirePeer::Join(const std::string& room, Value password) {
    Table parameters{{"name", room}};
    if (!password.isNull()) parameters.Set(Value("pw"), std::move(password));
    Send(3, std::move(parameters));
    return AwaitJoin(room);
}

}  // namespace services::realtime::testing
