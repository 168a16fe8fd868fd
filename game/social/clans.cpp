/*
 * Turns the backend's clan JSON into shared records and keeps them in one map by id. parseClan
 * finds or makes the record and overwrites it in place, so whoever holds the pointer sees the new
 * values; parse and parseClanAnswer build on it. Unreadable required data throws BadClan inside
 * the parsers, which log it and return nothing. Separately, Refresh keeps the raw text of the own
 * clan's last answer with a time limit and hands it to callbacks unparsed. The role queries
 * compare a record's lists with the local player's id, and all the static state is dropped by
 * Reset.
 */
#include "game/social/clans.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"
#include "engine/widgets/markup.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"

namespace velk::data {

std::map<int, std::shared_ptr<ClanInfo>> Clans::_cache;
std::vector<std::shared_ptr<ClanInfo>> Clans::_list;
std::string Clans::_lastAns;
double Clans::_nextUpdate = 0;

namespace {
// Nothing reads this object; it exists to tie Clans::Reset to the engine's Reset phase.
const engine::FrameHook forget(engine::FramePhase::Reset, [] { Clans::Reset(); });
}  // namespace

namespace {

namespace convert = TryConvert;

// Thrown by Required and parseMembers, and caught in parseClan and parseMembers, so it does not
// reach their callers.
struct BadClan {
    std::string why;
};

int Required(const engine::Value& data, std::string_view key) {
    std::optional<int> number = convert::StrictInt32(data[key]);
    if (!number) throw BadClan{fmt::format("\"{}\" is missing or no whole number", key)};
    return *number;
}

int LocalPlayer() { return Velk::GPS ? Velk::GPS->playerId : 0; }

// The pointer goes into the given list and holds only until that list is changed.
const ClanMember* Me(const std::vector<ClanMember>& list) {
    int me = LocalPlayer();
    auto found = std::find_if(list.begin(), list.end(), [&](const ClanMember& m) { return m.id == me; });
    return found == list.end() ? nullptr : &*found;
}

void ReadClan(const engine::Value& data, ClanInfo& clan) {
    clan.name = engine::StripMarkup(data["name"].isNull() ? "" : data["name"].ToString());
    clan.shortName = engine::StripMarkup(data["sname"].isNull() ? "" : data["sname"].ToString());
    // Fields are written one by one: if "wins" is missing, the name through kills are already new
    // while wins and those after it keep their former values.
    clan.players = Required(data, "players");
    clan.level = Required(data, "level");
    clan.frags = Required(data, "frags");
    clan.kills = Required(data, "kills");
    clan.wins = Required(data, "wins");
    clan.loses = Required(data, "loses");
    clan.owner = Required(data, "owner");
    clan.home = data["home"].isNull() ? "" : data["home"].ToString();
    clan.clanType = convert::ToInt32(data["type"]);
    clan.rating = Required(data, "rating");
    // The record is reused between answers, so an answer without "place" leaves the last known
    // place standing.
    if (data.Has("place")) clan.place = Required(data, "place");
    clan.minRank = Required(data, "minrank");
}

ClanMember ReadMember(const engine::Value& data) {
    ClanMember member;
    member.id = Required(data, "player");
    if (data.Has("type")) member.memberType = Required(data, "type");
    member.name = data["name"].ToString();
    if (data.Has("uid") && !data["uid"].isNull()) member.uid = data["uid"].ToString();
    member.role = static_cast<ClanRole>(Required(data, "role"));
    // Without the key the optional stays empty, which keeps "not sent" apart from a time of 0.
    if (data.Has("imhere")) member.imhere = static_cast<double>(convert::ToLong(data["imhere"].ToString(), 0));
    member.rating = Required(data, "rating");
    if (data.Has("id")) member.index = convert::ToInt32(data["id"]);
    return member;
}

void BroadcastChange(const std::string&) { Velk::SendMonoMessage("BuyNewMapDone"); }

void Send(ServerRequestCode code, services::wire::RequestFields fields) {
    if (!Velk::SS) {
        engine::LogError("clans: request {} needs the backend client", static_cast<int>(code));
        return;
    }
    Velk::SS->Request(static_cast<int>(code), std::move(fields), ServerCallback(BroadcastChange), false);
}

}  // namespace

// parseClan does not touch the members; parseClanAnswer fills them. A record known just from a
// clan list therefore answers false here.
bool ClanInfo::isMember() const { return Me(members) != nullptr; }

bool ClanInfo::isRequestMembership() const { return requests && Me(*requests) != nullptr; }

bool ClanInfo::isOwnedByCurrentPlayer() const { return owner == LocalPlayer(); }

bool ClanInfo::isAdminCurrentPlayer() const {
    const ClanMember* me = Me(members);
    // The owner test also works while the member list is empty, since the owner's id comes with
    // the clan's basic data.
    return (me && me->role > ClanRole::officer) || isOwnedByCurrentPlayer();
}

ClanRole ClanInfo::myRole() const {
    const ClanMember* me = Me(members);
    // A stranger and a member of role def give the same result; isMember tells them apart.
    return me ? me->role : ClanRole::def;
}

std::string ClanInfo::fullName() const { return shortName.empty() ? name : fmt::format("{} [{}]", name, shortName); }

void ClanConfig::Describe(engine::Type<ClanConfig>& type) {
    type.Field("playerLevelToCreateClan", &ClanConfig::playerLevelToCreateClan)
        .Field("playerLevelToJoinClan", &ClanConfig::playerLevelToJoinClan)
        .Field("clanOrderLimit", &ClanConfig::clanOrderLimit)
        .Field("clanUpgrades", &ClanConfig::clanUpgrades);
}

std::shared_ptr<ClanInfo> Clans::parseClan(const engine::Value& data) {
    std::optional<int> id = convert::StrictInt32(data["id"]);
    if (!id) {
        engine::LogError("clans: a clan without a whole-number id");
        return nullptr;
    }
    // A reference to the map's slot, so filling it caches the record before its fields are read. A
    // record that then fails to read stays cached, and a later answer completes the same object.
    std::shared_ptr<ClanInfo>& clan = _cache[*id];
    if (!clan) {
        clan = std::make_shared<ClanInfo>();
        clan->id = *id;
    }
    try {
        ReadClan(data, *clan);
    } catch (const BadClan& bad) {
        engine::LogError("clans: clan {} cannot be read: {}", *id, bad.why);
        return nullptr;
    }
    return clan;
}

std::optional<std::vector<std::shared_ptr<ClanInfo>>> Clans::parse(const engine::Value& data) {
    if (!data.isArray()) return std::nullopt;
    std::vector<std::shared_ptr<ClanInfo>> list;
    for (const engine::Value& element : data.AsArray()) {
        std::shared_ptr<ClanInfo> clan = parseClan(element);
        if (!clan) return std::nullopt;
        list.push_back(std::move(clan));
    }
    // Reached only when all elements were read: one bad element keeps the former list, though the
    // records before it are already updated. An empty array is a valid, empty list.
    _list = list;
    return list;
}

std::optional<std::vector<ClanMember>> Clans::parseMembers(const engine::Value& data) {
    if (!data.isArray()) return std::nullopt;
    std::vector<ClanMember> members;
    try {
        for (const engine::Value& element : data.AsArray()) {
            if (!element.Has("name")) throw BadClan{"a member lacks \"name\""};
            // A null name skips one element, whereas a missing "name" key refuses the whole list.
            if (element["name"].isNull()) continue;
            members.push_back(ReadMember(element));
        }
    } catch (const BadClan& bad) {
        engine::LogError("clans: the member list cannot be read: {}", bad.why);
        return std::nullopt;
    }
    return members;
}

std::vector<ClanWar> Clans::parseWars(const engine::Value& data) {
    std::vector<ClanWar> wars;
    if (!data.isArray()) return wars;
    for (const engine::Value& element : data.AsArray()) {
        ClanWar war;
        // The place in this list, counted from 0, and not a number from the server.
        war.id = static_cast<int>(wars.size());
        war.s0 = convert::ToInt32(element["s0"]);
        war.s1 = convert::ToInt32(element["s1"]);
        war.rivals = fmt::format("{} [{}]", element["name1"].ToString(), element["sname1"].ToString());
        war.r0 = convert::ToInt32(element["r0"]);
        war.r1 = convert::ToInt32(element["r1"]);
        war.otherClan = convert::ToInt32(element["other"]);
        wars.push_back(std::move(war));
    }
    return wars;
}

std::optional<ClanAnswer> Clans::parseClanAnswer(const engine::Value& data) {
    if (!data.isTable()) return std::nullopt;
    ClanAnswer answer;
    answer.price = convert::ToInt32(data["price"]);
    if (!data.Has("info") || data["info"].isNull()) return answer;
    std::shared_ptr<ClanInfo> clan = parseClan(data["info"]);
    std::optional<std::vector<ClanMember>> members = parseMembers(data["members"]);
    std::optional<std::vector<ClanMember>> requests = parseMembers(data["items"]);
    // All three parts are read before the lists are replaced, so a bad member or request list
    // leaves both old lists in place. The clan's basic values have been overwritten by then.
    if (!clan || !members || !requests) return std::nullopt;
    clan->members = std::move(*members);
    clan->requests = std::move(*requests);
    // An answer without "wars" keeps the wars read earlier.
    if (data.Has("wars")) clan->wars = parseWars(data["wars"]);
    answer.info = std::move(clan);
    return answer;
}

void Clans::register_(std::shared_ptr<ClanInfo> clanInfo) {
    // Replaces the record under that id; pointers handed out before go on naming the old one.
    if (clanInfo) _cache[clanInfo->id] = std::move(clanInfo);
}

std::shared_ptr<ClanInfo> Clans::internClan(std::shared_ptr<ClanInfo> clanInfo) {
    if (!clanInfo) return nullptr;
    std::shared_ptr<ClanInfo>& cached = _cache[clanInfo->id];
    // The first record wins and the values passed in are dropped, so callers must go on with the
    // returned pointer.
    if (!cached) cached = std::move(clanInfo);
    return cached;
}

std::shared_ptr<ClanInfo> Clans::Find(int id) {
    auto found = _cache.find(id);
    return found == _cache.end() ? nullptr : found->second;
}

void Clans::Cache(std::string ans) {
    _lastAns = std::move(ans);
    _nextUpdate = engine::Time::unscaledNow() + kCacheTime;
}

void Clans::Refresh(engine::Callback<void(const std::string&)> onClanLoaded, bool force) {
    // A load at 100 s sets the limit to 220 s: a call at 150 s gets the stored text at once, one
    // at 230 s sends a request.
    if (!force && engine::Time::unscaledNow() < _nextUpdate) {
        // With no text stored yet, as while the first request is under way, the callback is not
        // called.
        if (!_lastAns.empty()) onClanLoaded(_lastAns);
        return;
    }
    if (!Velk::SS) {
        engine::LogError("clans: loading the clan needs the backend client");
        return;
    }
    // The period starts at sending, so further unforced calls do not send the request again while
    // it is pending.
    _nextUpdate = engine::Time::unscaledNow() + kCacheTime;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::ClanGet), {},
                      ServerCallback([onClanLoaded](const std::string& answer) {
                          _lastAns = answer;
                          onClanLoaded(answer);
                      }),
                      false);
}

bool Clans::checkShortName(std::string_view value) {
    std::string wanted = engine::ToLower(value);
    // Only the last parsed list is searched, so true means the tag is not in that list; with an
    // empty list it is always true.
    return std::none_of(_list.begin(), _list.end(),
                        [&](const auto& clan) { return clan && engine::ToLower(clan->shortName) == wanted; });
}

void Clans::Reset() {
    _cache.clear();
    _list.clear();
    _lastAns.clear();
    // Must go with the cleared text: a limit still ahead would make Refresh return with nothing to
    // deliver.
    _nextUpdate = 0;
}

void ClanRequests::SetClanRole(int clanId, int playerId, ClanRole role) {
    Send(ServerRequestCode::SetClanRole, {{"cid", std::to_string(clanId)},
                                          {"other", std::to_string(playerId)},
                                          {"role", std::to_string(static_cast<int>(role))}});
}

void ClanRequests::UpgradeClan(int clanId) { Send(ServerRequestCode::UpgradeClan, {{"cid", std::to_string(clanId)}}); }

}  // namespace velk::data
