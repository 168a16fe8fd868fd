#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/value.h"
#include "services/backend/backend.h"
#include "services/wire/signature.h"

namespace services {

inline constexpr std::string_view kTestKey = "00112233445566778899aabbccddeeff";
inline constexpr double kTestStart = 1'800'000'000;  // Unix seconds

struct HttpReply {
    int status = 0;  // 0 when nothing came back
    std::string body;
};

/// A backend on a free loopback port over a temporary data folder, with the publisher's payment service beside it, on
/// a virtual clock, and a client that talks to it over real HTTP.
class BackendTest : public testing::Test {
protected:
    BackendTest();
    ~BackendTest() override;

    static BackendSettings TestSettings();
    /// The prices of the game's own catalogues, without the store's timed offers, which change prices for new
    /// players.
    static std::shared_ptr<const PriceList> GamePrices();
    /// With the timed offers.
    static std::shared_ptr<const PriceList> OfferedPrices();
    void Restart();

    /// Adds "requestCode" and signs.
    HttpReply Send(int code, wire::RequestFields fields);
    HttpReply Post(const wire::RequestFields& fields);
    /// An URL-encoded form as it stands.
    HttpReply PostBody(const std::string& body);
    HttpReply Get(std::string_view script, const wire::RequestFields& query);
    /// The channel login check, signed as the game signs it.
    HttpReply ChannelCheck(wire::RequestFields query);

    struct Login {
        std::int64_t id = 0;
        std::string token;
        engine::Value reply;  // merged, null when the reply was no container
        std::string body;
        /// The number of the session's last form; copies of the login count on.
        std::shared_ptr<std::int64_t> lastForm = std::make_shared<std::int64_t>(0);
    };
    Login SignIn(std::string_view uid, std::string_view secret, wire::RequestFields more = {});
    /// A request of a signed-in player: adds "id", "token" and the session's next form number, unless the fields
    /// hold one.
    HttpReply SendAs(const Login& login, int code, wire::RequestFields fields = {});
    /// The stored profile row, through a new login of the same player, which replaces the token of the last.
    engine::Value RowOf(std::string_view uid, std::string_view secret);

    engine::Clock::Keeper clock;  // ends last, after the backend, so the next test finds the clock as it was
    engine::TemporaryFolder folder;
    BackendOptions options;
    std::unique_ptr<Backend> backend;
};

}  // namespace services
