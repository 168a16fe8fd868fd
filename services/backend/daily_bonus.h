#pragma once

#include <cstdint>
#include <optional>

#include "services/backend/database.h"
#include "services/backend/price_list.h"

/// The daily bonus: one take a UTC day, each paying the next day of the track of `dailyBonuses`; a day missed starts
/// the track again at its first day, and a take after the last day starts it again too.
namespace services {

/// The track's day (from 0) that the player may take at `now` (Unix seconds); nothing once taken that day.
std::optional<int> DailyBonusDay(Database& database, const PriceList* prices, std::int64_t account, std::int64_t now);

}  // namespace services
