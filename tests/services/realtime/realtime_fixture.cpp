/*
 * Starts a server inside the test process and gives the tests clients that record what they hear.
 * The helpers send a request and then pump the clients until its answer is in the record. A client
 * hears nothing until its ProcessEvents runs, so PumpUntil is what moves a test forward. The
 * server works on its own thread, and the friend pairs are shared with it under a lock.
 */
#include "tests/services/realtime/realtime_fixture.h"

#include <thread>

#include "engine/base/clock.h"

namespace services::realtime {
namespace {

using engine::Table;
using engine::Value;

// A type missing from this list is not recorded, so Count would stay at 0 for it however often it
// came.
constexpr const char* kEvents[] = {
    "connection",          "connectionLost",    "login",         "loginError",     "roomJoin",
    "roomJoinError",       "roomCreationError", "userEnterRoom", "userExitRoom",   "roomVariablesUpdate",
    "userVariablesUpdate", "extensionResponse", "publicMessage", "privateMessage", "pingPong",
};

class TokenCheck : public LoginCheck {
public:
    std::optional<std::string> Verify(const LoginRequest& request) override {
        std::string_view get = request.get;
        if (!get.starts_with("id=") || !get.ends_with("&token=good")) return std::nullopt;
        // 3 and 11 are the lengths of "id=" and "&token=good": of the 18 characters in
        // "id=4711&token=good" the 4 in the middle remain. The two checked parts cannot overlap,
        // so the subtraction does not wrap.
        return std::string(get.substr(3, get.size() - 3 - 11));
    }
};

}  // namespace

HeardClient::HeardClient() {
    // The listeners hold this object's address, so a HeardClient must not move; RealtimeTest keeps
    // each behind a unique_ptr.
    for (const char* type : kEvents)
        client.AddEventListener(type, [this](const Value& event) { events.push_back(event); });
    // What the variables were when the update was heard; the client keeps only the latest.
    client.AddEventListener("roomVariablesUpdate", [this](const Value& event) {
        // Writes to the last recorded event, which is this one only because the recording listener
        // was added first and has already run.
        if (const RealtimeClient::Room* room = client.GetRoomById(event["room"].AsInt()))
            events.back().EditTable().Set("now", room->variables);
    });
}

std::vector<Value> HeardClient::Of(std::string_view type) const {
    std::vector<Value> found;
    for (const Value& event : events)
        if (event["type"].AsText() == type) found.push_back(event);
    return found;
}

std::vector<Value> HeardClient::Responses(std::string_view command) const {
    std::vector<Value> found;
    for (const Value& event : Of("extensionResponse"))
        if (event["cmd"].AsText() == command) found.push_back(event);
    return found;
}

void RealtimeTest::SetUp() { Restart({}); }

void RealtimeTest::Restart(RealtimeServerOptions options) {
    if (server) server->Stop();
    options.zone.name = "velk";
    options.zone.loginCheck = std::make_shared<TokenCheck>();
    // The callback holds its own share of the friendships, so it does not depend on the fixture's
    // member. It overrides what the caller put into the options, as do the name and the login
    // check.
    options.zone.friendsOf = [friendships = friendships](std::string_view player) {
        std::lock_guard hold(friendships->lock);
        std::set<std::string, std::less<>> friends;
        for (const auto& [one, other] : friendships->pairs)
            if (one == player) friends.insert(other);
        return friends;
    };
    server = RealtimeServer::Start(std::move(options));
    ASSERT_TRUE(server);
}

void RealtimeTest::Befriend(std::string_view one, std::string_view other) {
    std::lock_guard hold(friendships->lock);
    // Both directions are stored because friendsOf compares only the first of each pair.
    friendships->pairs.emplace(one, other);
    friendships->pairs.emplace(other, one);
}

void RealtimeTest::TearDown() {
    clients.clear();
    server->Stop();
}

bool RealtimeTest::PumpUntil(const std::function<bool()>& done) {
    double deadline = engine::Clock::Wall() + 5;
    // The condition is tested before the deadline and before any pumping, so one that already
    // holds returns at once and delivers no events.
    while (!done()) {
        if (engine::Clock::Wall() > deadline) return false;
        for (auto& heard : clients) heard->client.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

HeardClient& RealtimeTest::Connected() {
    HeardClient& heard = *clients.emplace_back(std::make_unique<HeardClient>());
    heard.client.Connect({.port = server->port(), .zone = "velk"});
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(PumpUntil([&] { return heard.client.IsConnected(); }));
    return heard;
}

HeardClient& RealtimeTest::LoggedIn(std::string_view playerId) {
    HeardClient& heard = Connected();
    heard.client.Login("guest", "velk",
                       Table{{"t", std::uint8_t{1}}, {"get", fmt::format("id={}&token=good", playerId)}});
    EXPECT_TRUE(PumpUntil([&] { return heard.Count("login") == 1 && heard.Responses("rlr").size() >= 1; }));
    return heard;
}

int RealtimeTest::JoinGame(HeardClient& heard, std::string_view room, Table variables) {
    // Counted before the request, since a client that joined earlier already has such responses
    // and only a further one answers this join.
    std::size_t clocks = heard.Responses("rpcs").size();
    heard.client.QuickJoinOrCreateRoom(
        {.isGame = true, .name = std::string(room)}, {"games"},
        {.name = std::string(room), .groupId = "games", .variables = std::move(variables)}, std::nullopt);
    EXPECT_TRUE(PumpUntil([&] { return heard.Responses("rpcs").size() > clocks; }));
    const RealtimeClient::Room* joined = heard.client.GetRoomByName(room);
    return joined && joined->isJoined ? joined->id : 0;
}

int RealtimeTest::JoinChat(HeardClient& heard, std::string_view room) {
    std::size_t logs = heard.Responses("plog").size();
    heard.client.QuickJoinOrCreateRoom({.isGame = false, .name = std::string(room)}, {"chats"},
                                       {.name = std::string(room), .groupId = "chats", .isGame = false}, std::nullopt);
    // A refused join brings no "plog", so a test that expects refusal must send its own request or
    // wait out the deadline here.
    EXPECT_TRUE(PumpUntil([&] { return heard.Responses("plog").size() > logs; }));
    const RealtimeClient::Room* joined = heard.client.GetRoomByName(room);
    return joined ? joined->id : 0;
}

void RealtimeTest::Rpc(HeardClient& heard, int room, std::uint8_t code, std::string_view content,
                       std::uint8_t receivers, Table extra) {
    Table parameters{{"e", code}, {"o", engine::ToBytes(content)}, {"p", receivers}};
    // Set last, so an extra entry also replaces a standard one of the same key.
    for (const auto& [key, value] : extra) parameters.Set(key, value);
    heard.client.ExtensionRequest("rpc", std::move(parameters), room);
}

}  // namespace services::realtime
