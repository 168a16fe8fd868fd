#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/wire/signature.h"

/// A player's two logins, as the game makes them: to the backend over HTTP, then with its token to the realtime
/// server over UDP.
namespace services {

struct BackendLogin {
    std::int64_t id = 0;
    std::string token;  // empty when the login failed
    /// The number of the session's last form; copies of the login count on.
    std::shared_ptr<std::int64_t> lastForm = std::make_shared<std::int64_t>(0);
};
BackendLogin SignInAt(const std::string& host, int port, std::string_view signingKey, std::string_view uid,
                      std::string_view secret = "s3cret");

struct BackendAnswer {
    int status = 0;
    std::string body;
};
/// One numbered request of a signed-in player, signed as the game signs it: "requestCode", "id", "token" and, unless
/// the fields hold one, the session's next form number are added. Nothing when no answer came back.
std::optional<BackendAnswer> SendAt(const std::string& host, int port, std::string_view signingKey,
                                    const BackendLogin& login, int code, wire::RequestFields fields);

/// The custom-authentication text that the game sends, with a backend address that nobody may call.
std::string LoginText(std::int64_t id, std::string_view token);
/// The verified player id that names the user, "loginError", or what went wrong before an answer came.
std::string RealtimeLoginAt(const std::string& host, int port, const std::string& get);

}  // namespace services
