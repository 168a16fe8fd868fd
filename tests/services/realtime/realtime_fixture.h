#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "services/realtime/client/realtime_client.h"
#include "services/realtime/realtime_server.h"

namespace services::realtime {

/// A client that writes down every event it hears, in order.
struct HeardClient {
    RealtimeClient client;
    std::vector<engine::Value> events;

    HeardClient();
    std::vector<engine::Value> Of(std::string_view type) const;
    /// Extension responses of one command.
    std::vector<engine::Value> Responses(std::string_view command) const;
    int Count(std::string_view type) const { return static_cast<int>(Of(type).size()); }
};

/// A realtime server on a free loopback port, whose login check admits "id=N&token=good" as the player N.
class RealtimeTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Stops the running server and starts one with these options and the fixture's zone.
    void Restart(RealtimeServerOptions options);

    HeardClient& Connected();
    HeardClient& LoggedIn(std::string_view playerId);
    /// Joins or creates a game room and waits for the clock that follows the join.
    int JoinGame(HeardClient& heard, std::string_view room, engine::Table variables = {});
    int JoinChat(HeardClient& heard, std::string_view room);
    /// Makes two players confirmed friends, as the backend would hold them.
    void Befriend(std::string_view one, std::string_view other);
    /// Pumps every client until the condition holds; false after five seconds.
    bool PumpUntil(const std::function<bool()>& done);
    /// Sends "rpc" to a game room.
    static void Rpc(HeardClient& heard, int room, std::uint8_t code, std::string_view content, std::uint8_t receivers,
                    engine::Table extra = {});

    std::unique_ptr<RealtimeServer> server;
    std::vector<std::unique_ptr<HeardClient>> clients;

private:
    struct Friendships {
        std::mutex lock;  // the server reads them on its thread
        std::set<std::pair<std::string, std::string>> pairs;
    };
    std::shared_ptr<Friendships> friendships = std::make_shared<Friendships>();
};

}  // namespace services::realtime
