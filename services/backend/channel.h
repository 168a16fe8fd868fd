#pragma once

#include <string>

#include "services/backend/request.h"

/// The publisher's channel login check at "pubapi.php". The publisher's "ext" is the channel account's own
/// credential: the first check of a channel user id records its hash, and a later check with another one is refused.
/// An accepted check makes or finds the game account "chn@" + uid and gives it a new login secret, which the answer
/// carries and the login request then proves.
namespace services {

/// JSON: {"code": 1, "msg", "content": {"uid", "name"}, "secret"} when accepted, else {"code": 0, "msg"}.
Answer CheckChannelLogin(BackendContext& backend, const std::string& uid, const std::string& name,
                         const std::string& ext);

/// The game account's platform id of a channel user.
inline std::string ChannelAccountUid(std::string_view uid) { return "chn@" + std::string(uid); }
inline constexpr std::string_view kChannelAccountPrefix = "chn@";

}  // namespace services
