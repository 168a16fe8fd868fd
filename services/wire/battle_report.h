#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The check text "crc" of the end-of-battle report, which client and backend both compute from the frags and kills
/// that the report gains: the first eight digits of their keyed digest, in upper case. The key is the signing key, so
/// nothing in the program holds the check's constant.
namespace services::wire {

std::string BattleReportCheck(std::int64_t gainedFragsAndKills, std::string_view signingKey);

/// The most battle-pass experience that one battle gives.
inline constexpr int kMostBattlePassGain = 20;
/// A bought pass divides by this share of the season's divider, so that it fills faster.
inline constexpr double kBoughtDividerShare = 0.75;

/// The battle-pass experience that a battle's experience gives, min(20, ceil(experience / divider)), in doubles on
/// both ends, so that a divider of 37.5 gives the same on each; 0 for a divider that is not above 0.
int BattlePassGain(std::int64_t experience, double divider);

}  // namespace services::wire
