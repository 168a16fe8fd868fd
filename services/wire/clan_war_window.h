#pragma once

#include <cstdint>

/// The clan-war window on the UTC clock: from each UTC midnight a window opens every loop and stays open for the
/// battle length, so the game and the backend agree on it without asking each other.
namespace services::wire {

struct ClanWarWindow {
    bool open = false;
    std::int64_t secondsToChange = 0;  // until it closes when open, until it opens when closed
};

/// The window at a Unix time. A loop of 0 opens it only once a day, from midnight; a loop that does not divide a
/// day restarts at each midnight.
ClanWarWindow ClanWarWindowAt(std::int64_t unixSeconds, int loopMinutes, int battleMinutes);

}  // namespace services::wire
