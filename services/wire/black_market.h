#pragma once

#include <array>
#include <cstdlib>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

/// The black market's day: six of its candidate packs, chosen from the candidates and the UTC date alone, so that the
/// game and the backend agree on them without asking each other.
namespace services::wire {

enum class MarketGroup { Special, PlainWeapons, Stattrack, Other };

inline constexpr int kMarketSlots = 6;

/// The order that a code gives: each swap takes its position modulo the whole length, as the game's room order does.
template <class T>
void ShuffleByCode(std::span<T> elements, std::uint32_t code) {
    std::size_t count = elements.size();
    if (count < 2) return;
    std::size_t pick = static_cast<std::size_t>(
        std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(code)) % static_cast<std::int64_t>(count)));
    std::uint32_t next = code;
    for (std::size_t i = count - 1; i >= 1; --i) {
        std::swap(elements[i], elements[pick]);
        next = (next * 45 + 21) & 0xFFFF;
        pick = next % count;
    }
}

/// The day's six picks, as positions in `groups` (the candidates in their order, each with its group): one special,
/// one of the plain weapons, two stattrack and two others, group after group from the first slot; a group smaller than
/// its picks repeats packs, and the slots of an empty group's picks stay empty (-1) at the end.
std::array<int, kMarketSlots> SelectMarketDay(std::span<const MarketGroup> groups, int month, int day);

/// The UTC calendar month (1 to 12) and day of a Unix second.
std::pair<int, int> UtcMonthAndDay(std::int64_t unixSeconds);

}  // namespace services::wire
