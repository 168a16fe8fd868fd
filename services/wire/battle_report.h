#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The check text "crc" of the end-of-battle report, which client and backend both compute from the frags and kills
/// that the report gains: the first eight digits of their keyed digest, in upper case. The key is the signing key, so
/// nothing in the program holds the check's constant.
namespace services::wire {

std::string BattleReportCheck(std::int64_t gainedFragsAndKills, std::string_view signingKey);

}  // namespace services::wire
