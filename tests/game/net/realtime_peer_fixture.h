/*
 * Starts a real server inside the test process and connects the game's networking layer and other
 * clients to it, so that tests exercise the path from one client through the server to another.
 * Until drives both sides: it runs frames for the local client and pumps the other clients between
 * them. RunFrames by itself does not pump them, so what they were sent stays unread until the next
 * Until. Since answers have to travel through the server, a test waits for a result instead of
 * reading it right after a call.
 */
#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "game/net/realtime_peer.h"
#include "game/net/value_serializer.h"
#include "services/realtime/client/realtime_client.h"
#include "services/realtime/realtime_server.h"
#include "tests/game/net/net_test_support.h"
#include "tests/services/realtime/wire_peer.h"

namespace velk {

using engine::Array;
using engine::Object;
using engine::Ref;
using engine::Table;
using engine::Value;
using services::realtime::RealtimeClient;

inline Value Key(int key) { return Value(static_cast<std::uint8_t>(key)); }

/// Admits "id=N&token=good" as the player N.
class TokenCheck : public services::realtime::LoginCheck {
public:
    // The two fixed ends cannot overlap, so the text is at least 3 + 11 characters long and the
    // subtraction cannot wrap. From "id=7&token=good", 15 characters, it takes 15 - 14 = 1
    // character and returns "7". Other texts give nullopt, which refuses the login.
    std::optional<std::string> Verify(const services::realtime::LoginRequest& request) override {
        std::string_view get = request.get;
        if (!get.starts_with("id=") || !get.ends_with("&token=good")) return std::nullopt;
        return std::string(get.substr(3, get.size() - 3 - 11));
    }
};

/// Another member of the room: a bare client of the server, which sends what the test makes it send.
struct Member {
    RealtimeClient client;
    std::vector<Value> batches;  // the events of every "rpcs" it heard

    // The listener captures this, so a Member must stay at its address. One "rpcs" message may
    // carry several events in "a" or none, and they are appended one by one: the size of batches
    // counts events, not messages.
    Member() {
        client.AddEventListener("extensionResponse", [this](const Value& event) {
            if (event["cmd"].AsText() != "rpcs") return;
            for (const Value& relayed : event["params"]["a"].AsArray()) batches.push_back(relayed);
        });
    }
    // Gives 0 while the client is in no room, which Join takes as not there yet.
    int Room() const { return client.JoinedRooms().empty() ? 0 : client.JoinedRooms().front()->id; }
    // The content travels as serialized bytes in "o", so it has to be of a kind the serializer
    // takes. The extra entries are set last and can add to the three basic ones or replace them.
    void Send(std::uint8_t code, const Value& content, Table extra = {}) {
        Table parameters{{"e", code}, {"o", Value(*SimpleValueSerialize::Serialize(content))}, {"p", std::uint8_t{0}}};
        for (const auto& [key, value] : extra) parameters.Set(key, value);
        client.ExtensionRequest("rpc", std::move(parameters), Room());
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Value& event : batches) codes.push_back(event["e"].AsInt());
        return codes;
    }
};

/// A member that speaks the wire itself, as another program could, and sends whatever it likes to the room.
struct Intruder {
    services::realtime::testing::WirePeer peer;
    int room = 0;

    // Wraps command, room and parameters itself instead of going through RealtimeClient. The room
    // is the number that Intrude stored, 0 until then.
    void Send(std::uint8_t code, const Value& content, Table extra = {}) {
        Table parameters{{"e", code}, {"o", Value(*SimpleValueSerialize::Serialize(content))}, {"p", std::uint8_t{0}}};
        for (const auto& [key, value] : extra) parameters.Set(key, value);
        peer.Send(7, Table{{"cmd", "rpc"}, {"room", room}, {"params", std::move(parameters)}});
    }
};

/// Streams a health and a place.
struct NetCrate : Kelvor::Behaviour, IKvnObservable {
    static void Describe(engine::Type<NetCrate>& type) { type.Base<Kelvor::Behaviour>(); }
    // Reading must take the values in the order in which writing sent them, health before
    // position, because they are told apart by order alone.
    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) override {
        if (stream.isWriting()) {
            stream.SendNext(health);
            stream.SendNext(object()->position());
        } else {
            health = stream.ReceiveNext().AsInt();
            object()->SetPosition(stream.ReceiveNext().AsVec3());
        }
    }
    int health = 100;
};

// The id settles the owner: the tests use 1001 for actor 1, 2001 for actor 2 and ids such as 5 for
// the room.
inline Ref<NetCrate> MakeCrate(int viewId, ViewSynchronization mode) {
    Ref<Object> object = Object::Create("crate" + std::to_string(viewId));
    auto view = object->Add<KelvorView>();
    auto crate = object->Add<NetCrate>();
    view->SetViewID(viewId);
    view->synchronization = mode;
    view->ObservedComponents = {crate};
    return crate;
}

class RealtimePeerTest : public NetTest {
protected:
    RealtimePeerTest() {
        // Copies the shared pointer, so the callback that the server runs on its thread does not
        // reach into the fixture.
        auto friendsOf = [friendships = friendships](std::string_view player) {
            std::lock_guard hold(friendships->lock);
            std::set<std::string, std::less<>> friends;
            // A pair reads one way, from a player to his friend, which is why Befriend enters both
            // directions.
            for (const auto& [one, other] : friendships->pairs)
                if (one == player) friends.insert(other);
            return friends;
        };
        server = services::realtime::RealtimeServer::Start(
            {.zone = {.name = "velk", .loginCheck = std::make_shared<TokenCheck>(), .friendsOf = friendsOf}});
        Object::Create("listener")->Add<NetGunner>();
    }
    ~RealtimePeerTest() override {
        OrdaneNetwork::Disconnect();
        members.clear();
        intruders.clear();
        server->Stop();
    }

    void Connect(std::string_view id = "7", std::string_view token = "good") {
        auto settings = std::make_shared<RealtimeSettings>();
        settings->Port = static_cast<std::uint16_t>(server->port());
        OrdaneNetwork::SwitchSettings(settings);
        OrdaneNetwork::SetAuthValues(
            {CustomAuthenticationType::Custom, fmt::format("id={}&token={}", id, token), std::string(id)});
        // This only begins the connection, so callers still wait for the lobby. A failed ASSERT
        // leaves just this method, not the test that called it.
        ASSERT_TRUE(OrdaneNetwork::ConnectUsingSettings(settings, "1"));
    }

    void ConnectAndJoin(const std::string& room = "room-one") {
        Connect();
        ASSERT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
        ASSERT_TRUE(OrdaneNetwork::JoinOrCreateRoom(room));
        ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom() && OrdaneNetwork::ServerTimestamp() != 0; }));
    }

    Member& Join(std::string_view id, const std::string& room = "room-one") {
        Member& member = *members.emplace_back(std::make_unique<Member>());
        member.client.Connect({.port = server->port(), .zone = "velk"});
        // ASSERT macros need a void function and this one returns a reference, so failures are
        // recorded with EXPECT and the steps go on.
        EXPECT_TRUE(Until([&] { return member.client.IsConnected(); }));
        member.client.Login("x", "velk", Table{{"t", std::uint8_t{0}}, {"get", fmt::format("id={}&token=good", id)}});
        EXPECT_TRUE(Until([&] { return member.client.MySelf() != nullptr; }));
        member.client.QuickJoinOrCreateRoom({.isGame = true, .name = room}, {"games"},
                                            {.name = room, .groupId = "games"}, std::nullopt);
        EXPECT_TRUE(Until([&] { return member.Room() != 0; }));
        return member;
    }

    Intruder& Intrude(int id, const std::string& room = "room-one") {
        Intruder& intruder = *intruders.emplace_back(std::make_unique<Intruder>());
        EXPECT_TRUE(intruder.peer.Connect(server->port()));
        EXPECT_TRUE(intruder.peer.LogIn(id));
        intruder.room = intruder.peer.JoinOrCreate(room).value_or(0);
        EXPECT_NE(intruder.room, 0);
        return intruder;
    }

    /// Frames until the condition holds; false after ten seconds of game time.
    bool Until(const std::function<bool()>& done) {
        for (int frame = 0; frame < 600; ++frame) {
            if (done()) return true;
            for (auto& member : members) member->client.ProcessEvents();
            for (auto& intruder : intruders) intruder->peer.Pump();
            RunFrames(1);
        }
        // The last frame may have fulfilled the condition, so it is asked once more.
        return done();
    }

    std::vector<std::string> HeardWith(std::string_view part) {
        std::vector<std::string> found;
        for (const std::string& line : Heard())
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

    /// Makes two players confirmed friends, as the backend would hold them: only friends hear each other's presence.
    void Befriend(std::string_view one, std::string_view other) {
        std::lock_guard hold(friendships->lock);
        friendships->pairs.emplace(one, other);
        friendships->pairs.emplace(other, one);
    }

    struct Friendships {
        std::mutex lock;  // the server reads them on its thread
        std::set<std::pair<std::string, std::string>> pairs;
    };
    std::shared_ptr<Friendships> friendships = std::make_shared<Friendships>();
    std::unique_ptr<services::realtime::RealtimeServer> server;
    // Held by pointer, so the references that Join hands out stay valid when the vector grows.
    std::vector<std::unique_ptr<Member>> members;
    std::vector<std::unique_ptr<Intruder>> intruders;
};

}  // namespace velk
