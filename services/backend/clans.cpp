// Clans: the list and search 830, founding 831, a clan with its members and requests 832, accepting, refusing and
// removing 833, the settings 834, joining 835, leaving 836, dissolving 837, the clan chat 838 and 839, the check for
// an accepted request 8331, more requests 8332, the capacity upgrade 8341, roles 8351 and the chat probe 8381.
// Every action is checked here against the role that the signed-in player holds in the clan that it names: a client
// says what it wants, never what it may.

#include "services/backend/clans.h"

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/clan_wars.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/price_list.h"
#include "services/backend/request.h"
#include "services/backend/text_rules.h"

namespace services {
namespace {

constexpr int kClanList = 830;
constexpr int kClanCreate = 831;
constexpr int kClanGet = 832;
constexpr int kMemberChange = 833;
constexpr int kUpdateClan = 834;
constexpr int kClanJoin = 835;
constexpr int kClanLeave = 836;
constexpr int kClanDelete = 837;
constexpr int kChatRecv = 838;
constexpr int kChatSend = 839;
constexpr int kRequestCheck = 8331;
constexpr int kRequestsMore = 8332;
constexpr int kUpgrade = 8341;
constexpr int kSetRole = 8351;
constexpr int kChatProbe = 8381;

constexpr std::int64_t kListedClans = 300;    // of one list or search answer
constexpr std::int64_t kChatLinesSent = 100;  // the newest of one chat answer
constexpr std::int64_t kRequestsSent = 100;   // of one request list
constexpr std::size_t kShortestTag = 3;
constexpr std::size_t kLongestTag = 5;
constexpr std::size_t kLongestLink = 256;
constexpr std::int64_t kOpenClan = 1;  // joined at once; 0: an officer accepts the request

const std::string_view kDone = "1";
const std::string_view kRefused = "0";

std::int64_t Rank(ClanRank rank) { return static_cast<std::int64_t>(rank); }

const ClanRules& Rules(RequestContext& request) { return request.backend.options.settings.clans; }

std::optional<std::int64_t> NumberField(RequestContext& request, std::string_view key) {
    return engine::ParseInt64(FieldOf(request.fields, key));
}

/// The member's role, none when he is not a member of that clan.
std::optional<std::int64_t> RoleIn(Database& database, std::int64_t clan, std::int64_t account) {
    Statement query = database.Prepare("SELECT role FROM clan_members WHERE account_id = ? AND clan_id = ?");
    query.Bind(1, account).Bind(2, clan);
    if (!query.Step()) return std::nullopt;
    return query.Int(0);
}

std::int64_t MemberCount(Database& database, std::int64_t clan) {
    Statement query = database.Prepare("SELECT COUNT(*) FROM clan_members WHERE clan_id = ?");
    query.Bind(1, clan);
    query.Step();
    return query.Int(0);
}

struct ClanRow {
    std::int64_t id = 0;
    std::int64_t type = 0;
    std::int64_t owner = 0;
    std::int64_t level = 0;
    std::int64_t minRank = 0;
};

std::optional<ClanRow> FindClan(Database& database, std::int64_t clan) {
    Statement query = database.Prepare("SELECT id, type, owner, level, minrank FROM clans WHERE id = ?");
    query.Bind(1, clan);
    if (!query.Step()) return std::nullopt;
    return ClanRow{query.Int(0), query.Int(1), query.Int(2), query.Int(3), query.Int(4)};
}

bool Full(RequestContext& request, const ClanRow& clan) {
    return MemberCount(request.backend.database, clan.id) >= Rules(request).MaxMembers(clan.level);
}

void AddMember(RequestContext& request, std::int64_t clan, std::int64_t account, ClanRank rank, bool reported) {
    Database& database = request.backend.database;
    database.Prepare("INSERT INTO clan_members (account_id, clan_id, role, joined, reported) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, account)
        .Bind(2, clan)
        .Bind(3, Rank(rank))
        .Bind(4, request.now)
        .Bind(5, reported ? 1 : 0)
        .Run();
    // A member asks no more: his other requests go.
    database.Prepare("DELETE FROM clan_requests WHERE account_id = ?").Bind(1, account).Run();
}

/// {"player", "type", "name", "role", "imhere": the last signed-in request, "rating"}, and "id" for a request. The
/// platform user id stays out, so that a clan page tells nobody another player's login.
engine::Value MemberObject(Statement& row, std::optional<std::int64_t> requestId) {
    engine::Value member(engine::Table{
        {"player", row.Int(0)}, {"type", 1}, {"name", row.Text(1)}, {"role", row.Int(2)}, {"rating", row.Int(4)}});
    if (row.Int(3) > 0) member.EditTable().Set("imhere", row.Int(3));  // unknown before the first signed request
    if (requestId) member.EditTable().Set("id", *requestId);
    return member;
}

engine::Array Members(Database& database, std::int64_t clan) {
    engine::Array members;
    Statement query = database.Prepare(
        "SELECT m.account_id, p.name, m.role, p.last_seen, p.rating FROM clan_members m "
        "JOIN profiles p ON p.account_id = m.account_id WHERE m.clan_id = ? ORDER BY m.role DESC, m.joined");
    query.Bind(1, clan);
    while (query.Step()) members.push_back(MemberObject(query, std::nullopt));
    return members;
}

/// The clan's requests after `after`; only the player's own request unless he may answer them.
engine::Array Requests(Database& database, std::int64_t clan, std::int64_t after, std::optional<std::int64_t> only) {
    engine::Array requests;
    Statement query = database.Prepare(
        "SELECT r.account_id, p.name, 0, p.last_seen, p.rating, r.id FROM clan_requests r "
        "JOIN profiles p ON p.account_id = r.account_id WHERE r.clan_id = ? AND r.id > ? AND (? = 0 OR "
        "r.account_id = ?) ORDER BY r.id LIMIT ?");
    query.Bind(1, clan).Bind(2, after).Bind(3, only.value_or(0)).Bind(4, only.value_or(0)).Bind(5, kRequestsSent);
    while (query.Step()) requests.push_back(MemberObject(query, query.Int(5)));
    return requests;
}

bool MayAnswerRequests(std::optional<std::int64_t> role) { return role && *role >= Rank(ClanRank::officer); }
bool MayAdminister(std::optional<std::int64_t> role) { return role && *role >= Rank(ClanRank::admin); }

Answer Json(engine::Value value) { return {engine::WriteJson(value)}; }

Answer Refuse(RequestContext& request, int code, std::string_view why) {
    engine::Log("backend: clan request {} of player {} is refused: {}", code, request.playerId, why);
    return {std::string(kRefused)};
}

// 830.

/// "find" alone searches names and tags; otherwise "type", "rank" (clans that a player of that rank may join) and
/// "accept" (clans with places left) filter. Best rated first.
Answer ClanList(RequestContext& request) {
    Database& database = request.backend.database;
    std::string_view find = FieldOf(request.fields, "find");
    std::optional<std::int64_t> type = NumberField(request, "type");
    std::optional<std::int64_t> rank = NumberField(request, "rank");
    bool accept = FieldOf(request.fields, "accept") == "1";
    std::string wanted = engine::ToLower(find.substr(0, kLongestCheckedText));
    Statement query = database.Prepare(
        "SELECT id, level FROM clans WHERE (? = '' OR instr(lower(name), ?) > 0 OR instr(lower(sname), ?) > 0) "
        "AND (? < 0 OR type = ?) AND (? < 0 OR minrank <= ?) ORDER BY rating DESC, id LIMIT ?");
    bool search = !find.empty();
    query.Bind(1, wanted).Bind(2, wanted).Bind(3, wanted);
    query.Bind(4, search ? -1 : type.value_or(-1)).Bind(5, type.value_or(-1));
    query.Bind(6, search ? -1 : rank.value_or(-1)).Bind(7, rank.value_or(-1));
    query.Bind(8, kListedClans);
    std::vector<std::pair<std::int64_t, std::int64_t>> found;
    while (query.Step()) found.emplace_back(query.Int(0), query.Int(1));
    engine::Array items;
    for (auto [clan, level] : found) {
        if (!search && accept && MemberCount(database, clan) >= Rules(request).MaxMembers(level)) continue;
        items.push_back(ClanObject(database, clan));
    }
    return Json(engine::Value(engine::Table{{"items", engine::Value(std::move(items))}}));
}

// 831 and 834: the settings that the founder or an administrator gives.

struct Settings {
    std::string name, tag, home;
    std::int64_t type = 0;
    std::int64_t minRank = 1;
};

/// Nothing for settings that no clan may have: a name as player names are judged, a tag of 3 to 5 such characters,
/// a type 0 or 1 and an entry rank of at least 1.
std::optional<Settings> ReadSettings(RequestContext& request) {
    const std::vector<std::string>& badWords = request.backend.options.settings.badWords;
    Settings settings{.name = CleanedName(FieldOf(request.fields, "name")),
                      .tag = CleanedName(FieldOf(request.fields, "sname")),
                      .home = CheckedText(FieldOf(request.fields, "home"), badWords).substr(0, kLongestLink)};
    std::optional<std::int64_t> type = NumberField(request, "type");
    std::optional<std::int64_t> minRank = NumberField(request, "minrank");
    std::size_t tagLength = engine::DecodeUtf8(settings.tag).size();
    // The tag is judged as a name that is padded to a name's shortest length, so the same characters are allowed.
    bool tagOk = tagLength >= kShortestTag && tagLength <= kLongestTag && IsAllowedName(settings.tag, badWords);
    if (!IsAllowedName(settings.name, badWords) || !tagOk || !type || (*type != 0 && *type != kOpenClan) || !minRank ||
        *minRank < 1) {
        return std::nullopt;
    }
    settings.type = *type;
    settings.minRank = *minRank;
    return settings;
}

bool TagTaken(Database& database, std::string_view tag, std::int64_t except) {
    Statement query = database.Prepare("SELECT 1 FROM clans WHERE lower(sname) = lower(?) AND id <> ?");
    query.Bind(1, tag).Bind(2, except);
    return query.Step();
}

constexpr int kNoMoney = 1;
constexpr int kTagBusy = 2;
constexpr int kNotAllowed = 3;

Answer CreateRefused(RequestContext& request, int error, std::string_view why) {
    engine::Log("backend: player {} may not found a clan: {}", request.playerId, why);
    return Json(engine::Value(engine::Table{{"r", 0}, {"err", error}}));
}

/// {"r": "1" charged, "cid", "name", "sname", "type", "home"}; {"r": 0, "err"} refused: 1 the silver is short, 2 the
/// tag is taken, 3 anything else (settings no clan may have, a player who has a clan).
Answer ClanCreate(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<Settings> settings = ReadSettings(request);
    if (!settings) return CreateRefused(request, kNotAllowed, "settings that no clan may have");
    if (ClanOf(database, request.playerId)) return CreateRefused(request, kNotAllowed, "he has a clan");
    if (TagTaken(database, settings->tag, 0)) return CreateRefused(request, kTagBusy, "the tag is taken");
    Balances balances = ReadBalances(database, request.playerId);
    if (balances.silver < Rules(request).createPrice) return CreateRefused(request, kNoMoney, "the silver is short");
    balances.silver -= Rules(request).createPrice;
    WriteBalances(database, request.playerId, balances);
    database
        .Prepare("INSERT INTO clans (name, sname, home, type, minrank, owner, founded) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, settings->name)
        .Bind(2, settings->tag)
        .Bind(3, settings->home)
        .Bind(4, settings->type)
        .Bind(5, settings->minRank)
        .Bind(6, request.playerId)
        .Bind(7, request.now)
        .Run();
    std::int64_t clan = database.LastInsertedRow();
    AddMember(request, clan, request.playerId, ClanRank::owner, true);
    engine::Log("backend: player {} founds clan {} [{}]", request.playerId, clan, settings->tag);
    return Json(engine::Value(engine::Table{{"r", "1"},
                                            {"cid", std::to_string(clan)},
                                            {"name", settings->name},
                                            {"sname", settings->tag},
                                            {"type", settings->type},
                                            {"home", settings->home}}));
}

/// "clan" and the settings of 831: an administrator or the owner changes them. "1", or "0" refused.
Answer UpdateClan(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "clan");
    if (!clan) return ErrorAnswer(kUpdateClan, "expected a clan");
    if (!MayAdminister(RoleIn(database, *clan, request.playerId)))
        return Refuse(request, kUpdateClan, "he administers no such clan");
    std::optional<Settings> settings = ReadSettings(request);
    if (!settings) return Refuse(request, kUpdateClan, "settings that no clan may have");
    if (TagTaken(database, settings->tag, *clan)) return Refuse(request, kUpdateClan, "the tag is taken");
    database.Prepare("UPDATE clans SET name = ?, sname = ?, home = ?, type = ?, minrank = ? WHERE id = ?")
        .Bind(1, settings->name)
        .Bind(2, settings->tag)
        .Bind(3, settings->home)
        .Bind(4, settings->type)
        .Bind(5, settings->minRank)
        .Bind(6, *clan)
        .Run();
    return {std::string(kDone)};
}

// 832.

/// Without "cid" the player's own clan. {"price": the next upgrade's silver, "info", "members", "items": the join
/// requests, to those who may answer them (anyone else sees his own request alone)}; {"price"} alone for no clan.
Answer ClanGet(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan =
        FieldOf(request.fields, "cid").empty() ? ClanOf(database, request.playerId) : NumberField(request, "cid");
    engine::Value answer(engine::Table{{"price", 0}});
    std::optional<ClanRow> row = clan ? FindClan(database, *clan) : std::nullopt;
    if (!row) return Json(std::move(answer));
    const PriceList* prices = request.backend.options.prices.get();
    if (prices && row->level >= 0 && static_cast<std::size_t>(row->level) < prices->clanUpgrades.size())
        answer.EditTable().Set("price", prices->clanUpgrades[static_cast<std::size_t>(row->level)]);
    std::optional<std::int64_t> role = RoleIn(database, row->id, request.playerId);
    std::optional<std::int64_t> only =
        MayAnswerRequests(role) ? std::nullopt : std::optional<std::int64_t>(request.playerId);
    answer.EditTable().Set("info", ClanObject(database, row->id));
    answer.EditTable().Set("members", engine::Value(Members(database, row->id)));
    answer.EditTable().Set("items", engine::Value(Requests(database, row->id, 0, only)));
    answer.EditTable().Set("wars", engine::Value(ClanWarHistory(database, row->id)));
    return Json(std::move(answer));
}

/// "clan", "mid": the requests after that id, for those who may answer them; [] for anyone else.
Answer RequestsMore(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "clan");
    std::int64_t after = NumberField(request, "mid").value_or(0);
    if (!clan) return ErrorAnswer(kRequestsMore, "expected a clan");
    if (!MayAnswerRequests(RoleIn(database, *clan, request.playerId))) return Json(engine::Value(engine::Array{}));
    return Json(engine::Value(Requests(database, *clan, after, std::nullopt)));
}

// 833.

Answer AcceptRequest(RequestContext& request, const ClanRow& clan, std::int64_t other) {
    Database& database = request.backend.database;
    Statement waiting = database.Prepare("SELECT 1 FROM clan_requests WHERE clan_id = ? AND account_id = ?");
    waiting.Bind(1, clan.id).Bind(2, other);
    if (!waiting.Step()) return Refuse(request, kMemberChange, "no such request");
    if (ClanOf(database, other)) {
        database.Prepare("DELETE FROM clan_requests WHERE account_id = ?").Bind(1, other).Run();
        return Refuse(request, kMemberChange, "the player has a clan by now");
    }
    if (Full(request, clan)) return Refuse(request, kMemberChange, "the clan is full");
    AddMember(request, clan.id, other, ClanRank::member, false);
    engine::Log("backend: player {} accepts player {} into clan {}", request.playerId, other, clan.id);
    return {std::string(kDone)};
}

/// A request is refused; a member is removed by one who outranks him, or holds the same role, never the owner.
Answer RefuseOrRemove(RequestContext& request, const ClanRow& clan, std::int64_t myRole, std::int64_t other) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> theirs = RoleIn(database, clan.id, other);
    if (!theirs) {
        database.Prepare("DELETE FROM clan_requests WHERE clan_id = ? AND account_id = ?")
            .Bind(1, clan.id)
            .Bind(2, other)
            .Run();
        return {std::string(kDone)};
    }
    if (other == request.playerId || other == clan.owner || *theirs > myRole)
        return Refuse(request, kMemberChange, "he does not outrank that member");
    database.Prepare("DELETE FROM clan_members WHERE account_id = ?").Bind(1, other).Run();
    engine::Log("backend: player {} removes player {} from clan {}", request.playerId, other, clan.id);
    return {std::string(kDone)};
}

/// "clan", "other", "t": 1 accepts the other's request, 2 refuses it or removes the member. Officers and above.
Answer MemberChange(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "clan");
    std::optional<std::int64_t> other = NumberField(request, "other");
    std::string_view type = FieldOf(request.fields, "t");
    if (!clan || !other || (type != "1" && type != "2")) return ErrorAnswer(kMemberChange, "expected clan, other, t");
    std::optional<ClanRow> row = FindClan(database, *clan);
    std::optional<std::int64_t> role = RoleIn(database, *clan, request.playerId);
    if (!row || !MayAnswerRequests(role)) return Refuse(request, kMemberChange, "he is no officer of that clan");
    if (type == "1") return AcceptRequest(request, *row, *other);
    return RefuseOrRemove(request, *row, *role, *other);
}

// 835, 836, 837.

/// The player's rating rank as the game counts it: the first rank whose limit is at least his rating, the number of
/// ranks above them all.
std::int64_t RatingRank(RequestContext& request) {
    Statement query = request.backend.database.Prepare("SELECT rating FROM profiles WHERE account_id = ?");
    query.Bind(1, request.playerId);
    std::int64_t rating = query.Step() ? query.Int(0) : 0;
    const PriceList* prices = request.backend.options.prices.get();
    if (!prices) return 0;
    const std::vector<RatingCard>& ranks = prices->ratingCards;
    auto found = std::ranges::find_if(ranks, [rating](const RatingCard& rank) { return rank.limit >= rating; });
    return found - ranks.begin();
}

Answer JoinAnswer(std::int64_t type) { return Json(engine::Value(engine::Table{{"type", type}})); }

/// "cid": an open clan takes the player at once ({"type": 1}); another keeps his request ({"type": 0}).
/// {"type": -1} refused: a player with a clan, below the join level or the clan's entry rank, or a full open clan.
Answer ClanJoin(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "cid");
    if (!clan) return ErrorAnswer(kClanJoin, "expected a clan");
    std::optional<ClanRow> row = FindClan(database, *clan);
    constexpr std::int64_t kRefusedJoin = -1;
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: player {} may not join clan {}: {}", request.playerId, *clan, why);
        return JoinAnswer(kRefusedJoin);
    };
    if (!row) return refuse("no such clan");
    if (ClanOf(database, request.playerId)) return refuse("he has a clan");
    if (PlayerLevel(database, request.playerId) < Rules(request).joinLevel) return refuse("his level is too low");
    if (RatingRank(request) < row->minRank) return refuse("his rank is below the clan's entry rank");
    if (row->type == kOpenClan) {
        if (Full(request, *row)) return refuse("the clan is full");
        AddMember(request, row->id, request.playerId, ClanRank::member, true);
        return JoinAnswer(kOpenClan);
    }
    database.Prepare("INSERT OR IGNORE INTO clan_requests (clan_id, account_id, made) VALUES (?, ?, ?)")
        .Bind(1, row->id)
        .Bind(2, request.playerId)
        .Bind(3, request.now)
        .Run();
    return JoinAnswer(0);
}

/// "cid" the own clan. The owner cannot leave his clan; he dissolves it (837).
Answer ClanLeave(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "cid");
    if (!clan) return ErrorAnswer(kClanLeave, "expected a clan");
    std::optional<std::int64_t> role = RoleIn(database, *clan, request.playerId);
    if (!role) return Refuse(request, kClanLeave, "he is no member");
    if (*role == Rank(ClanRank::owner)) return Refuse(request, kClanLeave, "the owner dissolves his clan instead");
    database.Prepare("DELETE FROM clan_members WHERE account_id = ?").Bind(1, request.playerId).Run();
    return {std::string(kDone)};
}

/// "clan" the own clan: the owner alone dissolves it, with its members, requests and chat.
Answer ClanDelete(RequestContext& request) {
    // The same code with a war's fields reports the end of a clan war.
    if (request.fields.contains("room")) return ReportClanWar(request);
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "clan");
    if (!clan) return ErrorAnswer(kClanDelete, "expected a clan");
    if (RoleIn(database, *clan, request.playerId) != Rank(ClanRank::owner))
        return Refuse(request, kClanDelete, "he owns no such clan");
    for (std::string_view table : {"clan_members", "clan_requests", "clan_chat"})
        database.Prepare(fmt::format("DELETE FROM {} WHERE clan_id = ?", table)).Bind(1, *clan).Run();
    database.Prepare("DELETE FROM clans WHERE id = ?").Bind(1, *clan).Run();
    engine::Log("backend: player {} dissolves clan {}", request.playerId, *clan);
    return {std::string(kDone)};
}

// 8331, 8341, 8351.

/// A clan object when a request of the player's was accepted since he last asked; "1" otherwise.
Answer RequestCheck(RequestContext& request) {
    Database& database = request.backend.database;
    Statement query = database.Prepare("SELECT clan_id FROM clan_members WHERE account_id = ? AND reported = 0");
    query.Bind(1, request.playerId);
    if (!query.Step()) return {std::string(kDone)};
    std::int64_t clan = query.Int(0);
    database.Prepare("UPDATE clan_members SET reported = 1 WHERE account_id = ?").Bind(1, request.playerId).Run();
    return Json(ClanObject(database, clan));
}

/// "cid": an administrator or the owner buys the next level for its price of the catalogue.
Answer Upgrade(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "cid");
    if (!clan) return ErrorAnswer(kUpgrade, "expected a clan");
    std::optional<ClanRow> row = FindClan(database, *clan);
    if (!row || !MayAdminister(RoleIn(database, *clan, request.playerId)))
        return Refuse(request, kUpgrade, "he administers no such clan");
    const PriceList* prices = request.backend.options.prices.get();
    if (!prices || row->level < 0 || static_cast<std::size_t>(row->level) >= prices->clanUpgrades.size())
        return Refuse(request, kUpgrade, "no further level");
    std::int64_t price = prices->clanUpgrades[static_cast<std::size_t>(row->level)];
    Balances balances = ReadBalances(database, request.playerId);
    if (balances.silver < price) return Refuse(request, kUpgrade, "the silver is short");
    balances.silver -= price;
    WriteBalances(database, request.playerId, balances);
    database.Prepare("UPDATE clans SET level = level + 1 WHERE id = ?").Bind(1, *clan).Run();
    return {std::string(kDone)};
}

/// "cid", "other", "role": an administrator or the owner gives a role up to his own (never the owner's) to a member
/// whose role is not above his, other than himself and the owner.
Answer SetRole(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "cid");
    std::optional<std::int64_t> other = NumberField(request, "other");
    std::optional<std::int64_t> role = NumberField(request, "role");
    if (!clan || !other || !role) return ErrorAnswer(kSetRole, "expected cid, other, role");
    std::optional<std::int64_t> mine = RoleIn(database, *clan, request.playerId);
    std::optional<std::int64_t> theirs = RoleIn(database, *clan, *other);
    if (!MayAdminister(mine) || !theirs) return Refuse(request, kSetRole, "he administers no clan of that member");
    if (*role < Rank(ClanRank::member) || *role >= Rank(ClanRank::owner) || *role > *mine || *theirs > *mine ||
        *other == request.playerId) {
        return Refuse(request, kSetRole, "a role that he may not give");
    }
    database.Prepare("UPDATE clan_members SET role = ? WHERE account_id = ?").Bind(1, *role).Bind(2, *other).Run();
    return {std::string(kDone)};
}

// The clan chat: 838, 839, 8381. Only members read and write it.

/// "cid", "mid": {"data": [{"id", "player", "nick", "text"}]}, the newest lines after "mid", oldest first.
Answer ChatRecv(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "cid");
    std::int64_t after = NumberField(request, "mid").value_or(0);
    engine::Array lines;
    if (clan && RoleIn(database, *clan, request.playerId)) {
        Statement query = database.Prepare(
            "SELECT id, account_id, nick, text FROM (SELECT * FROM clan_chat WHERE clan_id = ? AND id > ? "
            "ORDER BY id DESC LIMIT ?) ORDER BY id");
        query.Bind(1, *clan).Bind(2, after).Bind(3, kChatLinesSent);
        while (query.Step()) {
            lines.push_back(engine::Value(engine::Table{
                {"id", query.Int(0)}, {"player", query.Int(1)}, {"nick", query.Text(2)}, {"text", query.Text(3)}}));
        }
    }
    return Json(engine::Value(engine::Table{{"data", engine::Value(std::move(lines))}}));
}

/// "cid", "text": a member's line, checked as other checked texts are, under his stored name.
Answer ChatSend(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "cid");
    if (!clan) return ErrorAnswer(kChatSend, "expected a clan");
    if (!RoleIn(database, *clan, request.playerId)) return Refuse(request, kChatSend, "he is no member");
    std::string text = CheckedText(FieldOf(request.fields, "text"), request.backend.options.settings.badWords);
    if (engine::Trim(text).empty()) return Refuse(request, kChatSend, "an empty line");
    Statement name = database.Prepare("SELECT name FROM profiles WHERE account_id = ?");
    name.Bind(1, request.playerId);
    std::string nick = name.Step() ? name.Text(0) : "";
    database.Prepare("INSERT INTO clan_chat (clan_id, account_id, nick, text, made) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, *clan)
        .Bind(2, request.playerId)
        .Bind(3, nick)
        .Bind(4, text)
        .Bind(5, request.now)
        .Run();
    return {std::string(kDone)};
}

/// "cid": the newest line's id, 0 for none or for a player who is no member.
Answer ChatProbe(RequestContext& request) {
    Database& database = request.backend.database;
    std::optional<std::int64_t> clan = NumberField(request, "cid");
    if (!clan || !RoleIn(database, *clan, request.playerId)) return {"0"};
    Statement query = database.Prepare("SELECT COALESCE(MAX(id), 0) FROM clan_chat WHERE clan_id = ?");
    query.Bind(1, *clan);
    query.Step();
    return {std::to_string(query.Int(0))};
}

}  // namespace

std::optional<std::int64_t> ClanOf(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT clan_id FROM clan_members WHERE account_id = ?");
    query.Bind(1, account);
    if (!query.Step()) return std::nullopt;
    return query.Int(0);
}

engine::Value ClanObject(Database& database, std::int64_t clan) {
    Statement query = database.Prepare(
        "SELECT id, name, sname, level, frags, kills, wins, loses, owner, home, type, rating, minrank, "
        "(SELECT COUNT(*) FROM clans c WHERE c.rating > clans.rating) FROM clans WHERE id = ?");
    query.Bind(1, clan);
    if (!query.Step()) return engine::Value();
    return engine::Value(engine::Table{{"id", query.Int(0)},
                                       {"name", query.Text(1)},
                                       {"sname", query.Text(2)},
                                       {"players", MemberCount(database, clan)},
                                       {"level", query.Int(3)},
                                       {"frags", query.Int(4)},
                                       {"kills", query.Int(5)},
                                       {"wins", query.Int(6)},
                                       {"loses", query.Int(7)},
                                       {"owner", query.Int(8)},
                                       {"home", query.Text(9)},
                                       {"type", query.Int(10)},
                                       {"rating", query.Int(11)},
                                       {"minrank", query.Int(12)},
                                       {"place", query.Int(13)}});
}

void AddClanHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kClanList, Access::Player, ClanList);
    dispatcher.Add(kClanCreate, Access::Player, ClanCreate);
    dispatcher.Add(kClanGet, Access::Player, ClanGet);
    dispatcher.Add(kMemberChange, Access::Player, MemberChange);
    dispatcher.Add(kUpdateClan, Access::Player, UpdateClan);
    dispatcher.Add(kClanJoin, Access::Player, ClanJoin);
    dispatcher.Add(kClanLeave, Access::Player, ClanLeave);
    dispatcher.Add(kClanDelete, Access::Player, ClanDelete);
    dispatcher.Add(kChatRecv, Access::Player, ChatRecv);
    dispatcher.Add(kChatSend, Access::Player, ChatSend);
    dispatcher.Add(kRequestCheck, Access::Player, RequestCheck);
    dispatcher.Add(kRequestsMore, Access::Player, RequestsMore);
    dispatcher.Add(kUpgrade, Access::Player, Upgrade);
    dispatcher.Add(kSetRole, Access::Player, SetRole);
    dispatcher.Add(kChatProbe, Access::Player, ChatProbe);
}

}  // namespace services
