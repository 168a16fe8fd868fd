// Matchmaking, request 1401, in three forms: a match request names a room key of the client's making and is answered
// with the key and region of the room to join; an announcement ("accept") tells of an open room that waits for
// players; a drop ("drop") leaves the queue. Players of one game type, region and version meet in one room: an
// announced room while it is announced, else the key of the first player who is still gathering others. The queue
// lives in memory, as it outlives no match. A squad's master asks once for all his squad ("cnt"), which takes as many
// places of one gathering; his members follow him into the room. The home tab's ban list, request 1601, is answered
// here too.

#include <map>
#include <memory>
#include <set>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/request.h"
#include "services/wire/server_code.h"

namespace services {
namespace {

constexpr int kMatchmake = 1401;
constexpr int kBanList = 1601;
constexpr std::size_t kBanListLength = 500;  // as the client keeps
constexpr int kLargestSquad = 5;             // as a squad's chat channel holds

constexpr std::int64_t kAnnouncementLife = 15;  // seconds; open rooms announce themselves every 5
constexpr std::int64_t kGathering = 60;         // seconds that a new key gathers players
constexpr std::size_t kRoomPlaces = 10;
constexpr std::size_t kRoomNameFields = 6;  // game type, sub type, level and random digits before the name
constexpr int kBotMatch = 3;                // sub types of rooms that nobody may be matched into
constexpr int kClosedMask = 3;
constexpr int kClosed = 2;
// What a flood of requests may make the queue hold, whatever it names.
constexpr std::size_t kLongestKey = 64;
constexpr std::size_t kLongestVersion = 16;
constexpr std::size_t kMostQueues = 1024;  // of gathering players, and of announced rooms
constexpr std::size_t kMostRoomsInAQueue = 64;

/// Who meets whom.
struct Queue {
    int gameType = 0;
    int region = 0;
    std::string version;
    auto operator<=>(const Queue&) const = default;
};

struct Gathering {
    std::string key;
    std::int64_t since = 0;
    std::map<std::int64_t, int> players;  // to the places that each takes: his squad's size
    std::size_t Taken() const {
        std::size_t taken = 0;
        for (const auto& [player, places] : players) taken += static_cast<std::size_t>(places);
        return taken;
    }
};

struct OpenRoom {
    std::string name;
    std::int64_t seen = 0;
};

class Matchmaker {
public:
    Answer Handle(RequestContext& request);

private:
    Answer Match(RequestContext& request, const Queue& queue, const std::string& key, int places);
    Answer Announce(RequestContext& request, const Queue& queue, const std::string& room);
    Answer Drop(RequestContext& request, const std::string& key);
    void Forget(std::int64_t now);

    std::map<Queue, Gathering> gatherings;
    std::map<Queue, std::map<std::string, OpenRoom>> rooms;
};

/// The game type and sub type of a room name, or nothing when its fixed fields are not numerals.
std::optional<std::pair<int, int>> KindOf(std::string_view name) {
    if (name.size() < kRoomNameFields) return std::nullopt;
    for (char symbol : name.substr(0, kRoomNameFields)) {
        if (wire::kServerCodeAlphabet.find(symbol) == std::string_view::npos) return std::nullopt;
    }
    return std::pair{*wire::DecodeServerCode(name.substr(0, 1)), *wire::DecodeServerCode(name.substr(1, 1))};
}

engine::Value RoomAnswer(const std::string& key, int region) {
    return engine::Value(engine::Table{{"key", key}, {"srv", region}});
}

void Matchmaker::Forget(std::int64_t now) {
    std::erase_if(gatherings, [&](const auto& entry) { return now - entry.second.since > kGathering; });
    for (auto entry = rooms.begin(); entry != rooms.end();) {
        std::erase_if(entry->second, [&](const auto& room) { return now - room.second.seen > kAnnouncementLife; });
        entry = entry->second.empty() ? rooms.erase(entry) : std::next(entry);
    }
}

/// The places that a match request takes: "cnt" for the master of a squad, up to a squad's size, else one.
int SquadPlaces(RequestContext& request) {
    std::optional<int> count = engine::ParseInt(FieldOf(request.fields, "cnt"));
    if (!count || *count <= 1) return 1;
    if (*count > kLargestSquad || !LeadsASquad(request.backend, request.playerId, request.now)) {
        engine::Log("backend: player {} asked for {} places, and takes one", request.playerId, *count);
        return 1;
    }
    return *count;
}

Answer Matchmaker::Handle(RequestContext& request) {
    Forget(request.now);
    std::string key(FieldOf(request.fields, "key"));
    if (request.fields.contains("drop")) return Drop(request, key);
    std::optional<int> gameType = engine::ParseInt(FieldOf(request.fields, "gt"));
    std::optional<int> region = engine::ParseInt(FieldOf(request.fields, "srv"));
    std::string_view version = FieldOf(request.fields, "ov");
    if (!gameType || !region || !KindOf(key) || key.size() > kLongestKey || version.size() > kLongestVersion) {
        return ErrorAnswer(kMatchmake, "expected a room key, region and type");
    }
    // Players meet only in a region that this backend lists, so that no queue names a server that is not there.
    const std::vector<wire::ListedRegion>& listed = request.backend.options.regions;
    if (!listed.empty() && std::ranges::find(listed, *region, &wire::ListedRegion::code) == listed.end())
        return ErrorAnswer(kMatchmake, "the region is not one of this backend's");
    Queue queue{*gameType, *region, std::string(version)};
    if (request.fields.contains("accept")) return Announce(request, queue, key);
    return Match(request, queue, key, SquadPlaces(request));
}

Answer Matchmaker::Match(RequestContext& request, const Queue& queue, const std::string& key, int places) {
    auto open = rooms.find(queue);
    if (open != rooms.end() && !open->second.empty()) {
        auto newest = std::max_element(open->second.begin(), open->second.end(),
                                       [](const auto& a, const auto& b) { return a.second.seen < b.second.seen; });
        return {engine::WriteJson(RoomAnswer(newest->first, queue.region))};
    }
    auto gathering = gatherings.find(queue);
    bool joins = gathering != gatherings.end();
    if (joins) {
        auto own = gathering->second.players.find(request.playerId);
        std::size_t others = gathering->second.Taken() - (own == gathering->second.players.end() ? 0 : own->second);
        joins = others + static_cast<std::size_t>(places) <= kRoomPlaces;
    }
    if (!joins && gathering == gatherings.end() && gatherings.size() >= kMostQueues) {
        // Full: he gathers under his own key, which nobody else is given.
        return {engine::WriteJson(RoomAnswer(key, queue.region))};
    }
    if (!joins) gathering = gatherings.insert_or_assign(queue, Gathering{key, request.now, {}}).first;
    gathering->second.players[request.playerId] = places;
    return {engine::WriteJson(RoomAnswer(gathering->second.key, queue.region))};
}

/// Rooms of bot matches, which are offline, and closed rooms are never matched into, so their announcements go.
Answer Matchmaker::Announce(RequestContext& request, const Queue& queue, const std::string& room) {
    auto [gameType, subType] = *KindOf(room);
    if (gameType != queue.gameType || subType == kBotMatch || (subType & kClosedMask) == kClosed) {
        engine::Log("backend: the announcement of room {} is ignored", room);
        return {"0"};
    }
    auto open = rooms.find(queue);
    bool known = open != rooms.end() && open->second.contains(room);
    if (!known && (open == rooms.end() ? rooms.size() >= kMostQueues : open->second.size() >= kMostRoomsInAQueue)) {
        engine::Log("backend: the announcement of room {} is ignored, as the queue is full", room);
        return {"0"};
    }
    rooms[queue][room] = {room, request.now};
    return {"1"};
}

Answer Matchmaker::Drop(RequestContext& request, const std::string& key) {
    if (!engine::ParseInt(FieldOf(request.fields, "drop"))) return ErrorAnswer(kMatchmake, "expected a drop reason");
    for (auto entry = gatherings.begin(); entry != gatherings.end();) {
        if (entry->second.key == key) entry->second.players.erase(request.playerId);
        entry = entry->second.players.empty() ? gatherings.erase(entry) : std::next(entry);
    }
    return {"1"};
}

/// {"t": server time, "ban": ids}: the players whom this player asked to ban (request 1314) at "t" or later, newest
/// first and at most kBanListLength of them. The client sends the "t" of its last answer, so a ban kept in the same
/// second as that answer comes again rather than never.
Answer BanList(RequestContext& request) {
    std::optional<std::int64_t> since = engine::ParseInt64(FieldOf(request.fields, "t"));
    if (!since) return ErrorAnswer(kBanList, "expected a time");
    Statement bans = request.backend.database.Prepare(
        "SELECT reported FROM player_reports WHERE reporter = ? AND kind = 'report' AND reported_at >= ? "
        "ORDER BY reported_at DESC, reported LIMIT ?");
    bans.Bind(1, request.playerId).Bind(2, *since).Bind(3, static_cast<std::int64_t>(kBanListLength));
    engine::Array ids;
    while (bans.Step()) ids.emplace_back(bans.Int(0));
    return {engine::WriteJson(engine::Value(engine::Table{{"t", request.now}, {"ban", std::move(ids)}}))};
}

}  // namespace

void AddMatchmakingHandlers(Dispatcher& dispatcher) {
    auto matchmaker = std::make_shared<Matchmaker>();
    dispatcher.Add(kMatchmake, Access::Player,
                   [matchmaker](RequestContext& request) { return matchmaker->Handle(request); });
    dispatcher.Add(kBanList, Access::Player, BanList);
}

}  // namespace services
