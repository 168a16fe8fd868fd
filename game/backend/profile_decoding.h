#pragma once

#include <string_view>

#include "engine/base/bytes.h"
#include "engine/base/value.h"

/// The login reply into the profile and the backend client: first the price list, then the profile row and the
/// game parameters that the backend sets. A reply that cannot be read takes the login's failure path: the decoders
/// answer false, with the fault logged, and leave the profile as it was.
namespace velk {

class GameParamsScript;
class ServerScript;

/// The merged reply without "price". False when a required member ("r", "id", "t", "f") is missing, the row has
/// fewer than 2 entries, or its registration time (position 25) or play time (27) is no decimal number. Numbers
/// that would index a table past its end are logged and skipped.
bool DecodeProfile(const engine::Value& reply, GameParamsScript& profile, ServerScript* server);

/// The whole reply container: its check, `GameParamsScript::Init`, the price list, then the profile.
bool DecodeLoginReply(engine::ByteView reply, std::string_view signingKey, GameParamsScript& profile,
                      ServerScript* server);

}  // namespace velk
