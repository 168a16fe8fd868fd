#pragma once

#include <string>

#include "services/backend/request.h"

/// The publisher's channel login check at "pubapi.php". The query holds the publisher's "name", "uid" and "ext"
/// and is signed like every form ("sig"). "ext" is the channel account's own credential: the first check of a
/// channel user id records its hash, and a later check with another one is refused. An accepted check makes or finds
/// the game account "chn@" + uid and gives it a new login secret, which the answer carries and the login request then
/// proves. An address may make only so many channel accounts an hour.
namespace services {

/// JSON: {"code": 1, "msg", "content": {"uid", "name"}, "secret"} when accepted, else {"code": 0, "msg"}. The
/// fields are nothing when one came twice.
Answer CheckChannelLogin(BackendContext& backend, const wire::RequestFields* fields, const std::string& address);

/// The game account's platform id of a channel user.
inline std::string ChannelAccountUid(std::string_view uid) { return "chn@" + std::string(uid); }
inline constexpr std::string_view kChannelAccountPrefix = "chn@";

}  // namespace services
