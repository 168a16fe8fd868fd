#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/value.h"

/// The room lobby's decisions that every client or the master works out from plain data: the team balance at the
/// start of play, the clan war's ids, the vote count of a dynamic room and the four game types that it offers.
namespace velk::lobby {

/// A player of the room as the balance sees him, in the room's player order.
struct BalanceEntry {
    std::string squad;        // empty: none
    std::optional<int> team;  // the team he already has
    int rating = 0;           // "r0"
};

/// The team to send to each player, or nothing for one who keeps his own. Squads go to alternate teams; the rest,
/// heaviest first, fill whichever team is behind, and a last odd one joins the team with the lower rating sum.
std::vector<std::optional<int>> BalanceTeams(const std::vector<BalanceEntry>& players);

/// The first two distinct clan ids, padded with 0, as two 4-digit server-code numerals.
std::string ClanwarIds(const std::vector<int>& clans);

/// The offered button with the most votes; the lower one on a tie, the first offered without votes. Values outside
/// 0..3 and votes for a button not offered (a game type that the room cannot play) do not count.
struct VoteCount {
    std::array<int, 4> counts{};
    int best = 0;
};
VoteCount CountVotes(const std::vector<int>& votes, std::array<bool, 4> offered = {true, true, true, true});

/// The four game types of a dynamic room: the playlist shuffled by the room's code, its first four.
std::vector<int> DynamicModes(std::vector<int> playlist, std::uint32_t roomCode);

/// The drop point of a click on the battle royale's map picture: the click's offset from the picture's centre (y
/// downward, as the screen lays it out) over the picture's size, x rightward and z upward, each within -0.5..0.5, y 0.
/// A picture without size gives no choice (zero).
engine::Vec3 DropPoint(engine::Vec2 fromCentre, engine::Vec2 pictureSize);

/// Another player's published drop point, x and z: none unless it is a vector whose x and z lie within -0.5..0.5.
std::optional<engine::Vec2> PeerDropPoint(const engine::Value* published);

/// The name of a bot row of the battle royale's lobby: bot `j` (0..3) of the player with that actor number. Empty
/// without names.
std::string LobbyBotName(const std::vector<std::string>& names, int j, int actor);

/// The lobby countdown's seconds as the timer shows them: rounded to even, within 0..maxWait.
int ShownSeconds(float waitTime, float maxWaitTime);

}  // namespace velk::lobby
