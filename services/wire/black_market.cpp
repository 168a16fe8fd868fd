/*
 * Picks the day's packs by shuffling each group with a code made from the date and taking a run of
 * neighbours from the result.
 */
#include "services/wire/black_market.h"

#include <chrono>

namespace services::wire {
namespace {

constexpr std::pair<MarketGroup, int> kPicks[] = {
    {MarketGroup::Special, 1}, {MarketGroup::PlainWeapons, 1}, {MarketGroup::Stattrack, 2}, {MarketGroup::Other, 2}};

}  // namespace

std::array<int, kMarketSlots> SelectMarketDay(std::span<const MarketGroup> groups, int month, int day) {
    std::array<int, kMarketSlots> slots;
    slots.fill(-1);
    std::size_t next = 0;
    for (auto [group, picks] : kPicks) {
        std::vector<int> members;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i] == group) members.push_back(static_cast<int>(i));
        }
        // Leaves next where it is, so later groups move up, and keeps the divisions below from
        // dividing by zero.
        if (members.empty()) continue;
        int count = static_cast<int>(members.size());
        ShuffleByCode(std::span<int>(members), static_cast<std::uint32_t>((day + month) / count));
        // On 15 March a group of 4 with 2 picks has code 18 / 4 = 4 and starts at 30 % 4 = 2; the
        // next day keeps the code and starts at 0.
        int start = (day * picks) % count;
        for (int k = 0; k < picks && next < slots.size(); ++k) slots[next++] = members[(start + k) % count];
    }
    return slots;
}

std::pair<int, int> UtcMonthAndDay(std::int64_t unixSeconds) {
    std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(unixSeconds)))};
    std::chrono::year_month_day date{day};
    return {static_cast<int>(static_cast<unsigned>(date.month())), static_cast<int>(static_cast<unsigned>(date.day()))};
}

}  // namespace services::wire
