#pragma once

#include <cstdint>

/// The clock rule of a battle's end, which is only the client's word: the backend times each battle from its begin
/// (request 14) on its own clock, and takes no end of it, the result 15 or a mission's end 667, sooner than the
/// battle could have been played. A refused end leaves the battle open.
namespace services {

inline bool EndsTooSoon(std::int64_t begun, std::int64_t now, std::int64_t shortest) { return now - begun < shortest; }

}  // namespace services
