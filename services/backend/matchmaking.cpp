// Matchmaking, request 1401, in three forms: a match request names a room key of the client's making and is answered
// with the key and region of the room to join; an announcement ("accept") tells of an open room that waits for
// players; a drop ("drop") leaves the queue. Players of one game type, region and version meet in one room: an
// announced room while it is announced, else the key of the first player who is still gathering others. The queue
// lives in memory, as it outlives no match. So do the squads of request 2100, which a master opens under a code and
// others join. The home tab's ban list, request 1601, is answered here too.

#include <map>
#include <memory>
#include <set>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/request.h"
#include "services/wire/server_code.h"

namespace services {
namespace {

constexpr int kMatchmake = 1401;
constexpr int kBanList = 1601;
constexpr int kSquad = 2100;
constexpr std::int64_t kSquadLife = 24 * 3600;  // seconds that an opened squad code stays known
constexpr std::size_t kLongestSquadCode = 32;
constexpr std::size_t kMostSquads = 10000;  // codes held at once; each master holds one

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
    std::set<std::int64_t> players;
};

struct OpenRoom {
    std::string name;
    std::int64_t seen = 0;
};

class Matchmaker {
public:
    Answer Handle(RequestContext& request);

private:
    Answer Match(RequestContext& request, const Queue& queue, const std::string& key);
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
    return Match(request, queue, key);
}

Answer Matchmaker::Match(RequestContext& request, const Queue& queue, const std::string& key) {
    auto open = rooms.find(queue);
    if (open != rooms.end() && !open->second.empty()) {
        auto newest = std::max_element(open->second.begin(), open->second.end(),
                                       [](const auto& a, const auto& b) { return a.second.seen < b.second.seen; });
        return {engine::WriteJson(RoomAnswer(newest->first, queue.region))};
    }
    auto gathering = gatherings.find(queue);
    bool joins = gathering != gatherings.end() && (gathering->second.players.size() < kRoomPlaces ||
                                                   gathering->second.players.contains(request.playerId));
    if (!joins && gathering == gatherings.end() && gatherings.size() >= kMostQueues) {
        // Full: he gathers under his own key, which nobody else is given.
        return {engine::WriteJson(RoomAnswer(key, queue.region))};
    }
    if (!joins) gathering = gatherings.insert_or_assign(queue, Gathering{key, request.now, {}}).first;
    gathering->second.players.insert(request.playerId);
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

/// Squad codes to their master's player id and the second at which he opened it.
class Squads {
public:
    /// "key" the code, "master" "1" to open it; the answer is the master's player id, "0" for a code that nobody
    /// opened, or that another player holds. A master holds one code: opening another lets his last one go.
    Answer Handle(RequestContext& request) {
        std::string code = engine::ToUpper(FieldOf(request.fields, "key"));
        std::string_view master = FieldOf(request.fields, "master");
        if (code.empty() || (master != "0" && master != "1")) return ErrorAnswer(kSquad, "expected a code");
        if (code.size() > kLongestSquadCode) return {"0"};
        std::erase_if(squads, [&](const auto& entry) { return request.now - entry.second.second > kSquadLife; });
        auto squad = squads.find(code);
        if (master == "1" && (squad == squads.end() || squad->second.first == request.playerId)) {
            std::erase_if(squads, [&](const auto& entry) { return entry.second.first == request.playerId; });
            if (squads.size() >= kMostSquads) return {"0"};
            squad = squads.insert_or_assign(code, std::pair{request.playerId, request.now}).first;
        } else if (master == "1" || squad == squads.end()) {
            return {"0"};
        }
        return {std::to_string(squad->second.first)};
    }

private:
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> squads;
};

/// {"t": server time, "ban": ids banned since "t"}. This backend bans nobody yet, so the list is empty.
Answer BanList(RequestContext& request) {
    return {engine::WriteJson(engine::Value(engine::Table{{"t", request.now}, {"ban", engine::Array{}}}))};
}

}  // namespace

void AddMatchmakingHandlers(Dispatcher& dispatcher) {
    auto matchmaker = std::make_shared<Matchmaker>();
    dispatcher.Add(kMatchmake, Access::Player,
                   [matchmaker](RequestContext& request) { return matchmaker->Handle(request); });
    dispatcher.Add(kBanList, Access::Player, BanList);
    auto squads = std::make_shared<Squads>();
    dispatcher.Add(kSquad, Access::Player, [squads](RequestContext& request) { return squads->Handle(request); });
}

}  // namespace services
