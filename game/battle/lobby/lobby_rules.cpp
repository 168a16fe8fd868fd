/*
 * Works out the lobby's decisions as free functions that keep no state between calls, so a caller
 * passes in the room's data and applies the result itself. Order in the input matters: squads,
 * clans and equal ratings are ranked by where they stand in the list. CountVotes returns an index
 * into the list that DynamicModes drew, and DropPoint and PeerDropPoint share one coordinate, a
 * fraction of the picture measured from its centre.
 */
#include "game/battle/lobby/lobby_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

#include "game/backend/server_script.h"
#include "game/core/aux_func.h"

namespace velk::lobby {

namespace {

constexpr int kClanIdDigits = 4;

struct Queued {
    std::size_t player;
    int weight;
};

}  // namespace

// Squad members get a team even if they already have one. A player without a squad who has a team
// gets no entry, yet still counts in the head balance s.
std::vector<std::optional<int>> BalanceTeams(const std::vector<BalanceEntry>& players) {
    std::vector<std::string> squads;
    for (const BalanceEntry& entry : players) {
        if (!entry.squad.empty() && std::ranges::find(squads, entry.squad) == squads.end())
            squads.push_back(entry.squad);
    }
    std::vector<std::optional<int>> sent(players.size());
    std::vector<Queued> queue;
    int s = 0;  // team 0 counts up, the others down
    for (std::size_t i = 0; i < players.size(); ++i) {
        const BalanceEntry& entry = players[i];
        if (!entry.squad.empty()) {
            int team = static_cast<int>(std::ranges::find(squads, entry.squad) - squads.begin()) & 1;
            sent[i] = team;
            s += team == 0 ? 1 : -1;
        } else if (entry.team) {
            s += *entry.team == 0 ? 1 : -1;
        } else {
            queue.push_back({i, entry.rating > 1 ? entry.rating : 1});
        }
    }
    // Heaviest first; equals keep the room's order, so that a balance can be told in advance.
    std::ranges::sort(queue, [](const Queued& x, const Queued& y) {
        // The sort is not stable, so the room position has to break ties.
        return x.weight != y.weight ? x.weight > y.weight : x.player < y.player;
    });
    int r = 0;  // the rating sum: team 0 adds, team 1 subtracts
    for (std::size_t k = 0; k < queue.size(); ++k) {
        int team = 0;
        // Ratings 50, 40, 30 without squads: 50 goes to team 1, 40 to team 0, then s is 0 and r is
        // -10, so 30 joins team 0.
        if (queue.size() % 2 == 1 && s == 0 && k + 1 == queue.size()) {
            team = r >= 0 ? 1 : 0;
        } else if (s >= 0) {
            team = 1, --s;
        } else {
            team = 0, ++s;
        }
        sent[queue[k].player] = team;
        r += team == 0 ? queue[k].weight : -queue[k].weight;
    }
    return sent;
}

std::string ClanwarIds(const std::vector<int>& clans) {
    std::vector<int> ids;
    for (int clan : clans) {
        // 0 is no clan, which would match the padding.
        if (clan != 0 && std::ranges::find(ids, clan) == ids.end()) ids.push_back(clan);
    }
    ids.resize(std::max<std::size_t>(ids.size(), 2), 0);
    return ServerScript::GetServerCode(ids[0], kClanIdDigits) + ServerScript::GetServerCode(ids[1], kClanIdDigits);
}

VoteCount CountVotes(const std::vector<int>& votes, std::array<bool, 4> offered) {
    VoteCount result;
    for (int vote : votes) {
        if (vote < 0 || vote >= static_cast<int>(result.counts.size())) continue;
        if (offered[static_cast<std::size_t>(vote)]) ++result.counts[static_cast<std::size_t>(vote)];
    }
    // Starting at -1 lets an offered button win with no votes; the strict comparison below keeps
    // the lower index on a tie.
    int bestCount = -1;
    for (std::size_t i = 0; i < result.counts.size(); ++i) {
        if (!offered[i] || result.counts[i] <= bestCount) continue;
        bestCount = result.counts[i];
        result.best = static_cast<int>(i);
    }
    return result;
}

std::vector<int> DynamicModes(std::vector<int> playlist, std::uint32_t roomCode) {
    RandomExtensions::ShuffleCode(std::span<int>(playlist), roomCode);
    if (playlist.size() > 4) playlist.resize(4);
    return playlist;
}

int ShownSeconds(float waitTime, float maxWaitTime) {
    // The inner max keeps the upper bound from falling below 0, which clamp requires.
    float shown = std::clamp(std::nearbyint(waitTime), 0.0f, std::max(maxWaitTime, 0.0f));
    return static_cast<int>(shown);
}

engine::Vec3 DropPoint(engine::Vec2 fromCentre, engine::Vec2 pictureSize) {
    if (!(pictureSize.x > 0) || !(pictureSize.y > 0) || !std::isfinite(fromCentre.x) || !std::isfinite(fromCentre.y))
        return engine::Vec3{0};
    // On a 200 by 100 picture, a click 50 right of and 80 below the centre gives x 0.25 and z
    // -0.8, clamped to -0.5.
    float x = std::clamp(fromCentre.x / pictureSize.x, -0.5f, 0.5f);
    float z = std::clamp(-fromCentre.y / pictureSize.y, -0.5f, 0.5f);
    return {x, 0, z};
}

std::optional<engine::Vec2> PeerDropPoint(const engine::Value* published) {
    if (!published || published->kind() != engine::Value::Kind::Vec3) return std::nullopt;
    engine::Vec3 at = published->AsVec3();
    auto inside = [](float v) { return std::isfinite(v) && v >= -0.5f && v <= 0.5f; };
    if (!inside(at.x) || !inside(at.z)) return std::nullopt;
    return engine::Vec2{at.x, at.z};
}

std::string LobbyBotName(const std::vector<std::string>& names, int j, int actor) {
    if (names.empty()) return {};
    auto count = static_cast<long long>(names.size());
    // With 40 names, bot 2 of actor 3 takes index 22. Actor 0 with bot 0 gives -1, which wraps to
    // the last name.
    long long at = (10LL * j + actor - 1) % count;
    if (at < 0) at += count;
    return names[static_cast<std::size_t>(at)];
}

}  // namespace velk::lobby
