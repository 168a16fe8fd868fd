#pragma once

#include <cstdint>

/// The clan war's rules that the game and the backend share, so that they agree without asking each other: the war
/// window on the UTC clock, which from each UTC midnight opens every loop and stays open for the battle length, and
/// the rating that a war gives a clan.
namespace services::wire {

struct ClanWarWindow {
    bool open = false;
    std::int64_t secondsToChange = 0;  // until it closes when open, until it opens when closed
};

/// The window at a Unix time. A loop of 0 opens it only once a day, from midnight; a loop that does not divide a
/// day restarts at each midnight.
ClanWarWindow ClanWarWindowAt(std::int64_t unixSeconds, int loopMinutes, int battleMinutes);

/// The new rating of a clan rated `own` after a war against one rated `other`, `lead` being its own score minus the
/// other's: a win is worth at most 30 points, and less against a weaker clan.
int ClanWarRating(double own, double other, int lead);

}  // namespace services::wire
