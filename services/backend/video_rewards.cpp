// Request 1002: the rewards of rewarded videos, each paid only as its reason's rule says.

#include "services/backend/video_rewards.h"

#include <chrono>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/yaml.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kGiveCode = 1002;
constexpr std::string_view kRefused = "{}";  // no "cx": the client applies nothing
constexpr std::int64_t kDaySeconds = 86400;
constexpr std::size_t kLongestGive = 512;  // bytes of a named reward; the longest list is far shorter

/// An item text with its count, as both ends write it: "$" silver, "*" gold, "e" battle-pass experience, each with an
/// optional number that means nothing, or "i" and an item number.
struct Reward {
    char kind = 0;
    int number = 0;
    std::int64_t count = 0;

    bool operator==(const Reward&) const = default;
};

std::optional<Reward> ParseReward(std::string_view item, std::string_view count) {
    if (item.empty()) return std::nullopt;
    Reward reward{.kind = item[0]};
    if (reward.kind != '$' && reward.kind != '*' && reward.kind != 'e' && reward.kind != 'i') return std::nullopt;
    std::string_view digits = item.substr(1);
    std::optional<int> number = digits.empty() ? std::optional<int>(0) : engine::ParseInt(digits);
    std::optional<std::int64_t> amount = engine::ParseInt64(count);
    if (!number || *number < 0 || (reward.kind == 'i' && digits.empty()) || !amount || *amount <= 0) {
        return std::nullopt;
    }
    if (reward.kind != 'i') *number = 0;
    reward.number = *number;
    reward.count = *amount;
    return reward;
}

/// Pairs of item text and count joined by ";"; nothing when any pair is malformed.
std::optional<std::vector<Reward>> ParseRewards(std::string_view text) {
    std::vector<std::string> fields = engine::Split(text, ';');
    if (text.empty() || fields.size() % 2 != 0) return std::nullopt;
    std::vector<Reward> rewards;
    for (std::size_t i = 0; i < fields.size(); i += 2) {
        std::optional<Reward> reward = ParseReward(fields[i], fields[i + 1]);
        if (!reward) return std::nullopt;
        rewards.push_back(*reward);
    }
    return rewards;
}

// Reading the rules.

struct Reader {
    bool ok = true;

    void Fault(const engine::Value& value, std::string_view what) {
        engine::LogError("video rewards: {}: {}", value.where(), what);
        ok = false;
    }

    std::vector<std::string> List(const engine::Value& catalogue, const engine::Value& name) {
        const engine::Value& list = catalogue[name.ToString()];
        std::vector<std::string> entries;
        if (list.isText()) {
            entries.push_back(list.AsText());
        } else if (list.isArray()) {
            for (const engine::Value& entry : list.AsArray()) entries.push_back(entry.ToString());
        } else {
            Fault(name, "names no list of the video rewards");
        }
        for (const std::string& entry : entries) {
            std::optional<std::vector<Reward>> parsed = ParseRewards(entry);
            if (!parsed || parsed->size() != 1) Fault(name, fmt::format("\"{}\" is no item text with a count", entry));
        }
        return entries;
    }

    std::int64_t Whole(const engine::Value& value) {
        if (value.isNull()) return 0;
        if (!value.isInteger() || value.AsInt64() < 0) Fault(value, "expected a whole number of at least 0");
        return value.isInteger() ? value.AsInt64() : 0;
    }

    VideoReason Reason(const engine::Value& catalogue, const engine::Value& rule) {
        VideoReason reason;
        reason.list = List(catalogue, rule["list"]);
        std::string pays = rule["pays"].isNull() ? "entry" : rule["pays"].ToString();
        if (pays == "entry") {
            reason.pays = VideoReason::Pays::Entry;
        } else if (pays == "any") {
            reason.pays = VideoReason::Pays::Any;
        } else if (pays == "whole") {
            reason.pays = VideoReason::Pays::Whole;
        } else if (pays == "inTurn") {
            reason.pays = VideoReason::Pays::InTurn;
        } else {
            Fault(rule["pays"], "expected entry, any, whole or inTurn");
        }
        reason.entry = static_cast<int>(Whole(rule["entry"]));
        if (reason.pays == VideoReason::Pays::Entry && static_cast<std::size_t>(reason.entry) >= reason.list.size()) {
            Fault(rule, "the entry lies outside its list");
        }
        if (reason.list.empty()) Fault(rule, "the list is empty");
        reason.rest = Whole(rule["rest"]);
        reason.once = rule["once"].AsBool();
        reason.limit = static_cast<int>(Whole(rule["limit"]));
        reason.period = Whole(rule["period"]);
        if ((reason.limit > 0) != (reason.period > 0)) Fault(rule, "a limit needs its period, and a period its limit");
        return reason;
    }
};

// Granting.

Database& DatabaseOf(RequestContext& request) { return request.backend.database; }

/// Adds the reward and gives its new amount, as the answer's item list writes it.
std::string Grant(RequestContext& request, const Reward& reward) {
    Database& database = DatabaseOf(request);
    std::int64_t now = 0;
    std::string item;
    if (reward.kind == '$' || reward.kind == '*') {
        Balances balances = ReadBalances(database, request.playerId);
        std::int64_t& amount = reward.kind == '$' ? balances.silver : balances.gold;
        amount += reward.count;
        now = amount;
        WriteBalances(database, request.playerId, balances);
        item = std::string(1, reward.kind) + "0";
    } else if (reward.kind == 'e') {
        database.Prepare("UPDATE profiles SET battlepass_exp = battlepass_exp + ? WHERE account_id = ?")
            .Bind(1, reward.count)
            .Bind(2, request.playerId)
            .Run();
        Statement read = database.Prepare("SELECT battlepass_exp FROM profiles WHERE account_id = ?");
        read.Bind(1, request.playerId);
        now = read.Step() ? read.Int(0) : reward.count;
        item = "e0";
    } else {
        now = Holding(database, request.playerId, "item", reward.number) + reward.count;
        SetHolding(database, request.playerId, "item", reward.number, now);
        item = fmt::format("i{}", reward.number);
    }
    return fmt::format("{};{}", item, now);
}

struct Take {
    std::int64_t taken = 0;  // Unix seconds of the last take
    std::int64_t day = 0;    // the server's UTC day of the last take, for the gifts in turn; a period's first take
    std::int64_t step = 0;   // gifts in turn taken on that day; takes in the period
};

/// Counts the take into its period: the last take's period while it runs, else a new one from now; nothing once the
/// running period has had its takes.
std::optional<Take> CountInPeriod(const VideoReason& reason, const std::optional<Take>& last, Take take) {
    bool running = last && take.taken < last->day + reason.period;
    take.day = running ? last->day : take.taken;
    take.step = running ? last->step + 1 : 1;
    if (take.step > reason.limit) return std::nullopt;
    return take;
}

std::optional<Take> LastTake(RequestContext& request, int reason) {
    Statement read =
        DatabaseOf(request).Prepare("SELECT taken, day, step FROM video_takes WHERE account_id = ? AND reason = ?");
    read.Bind(1, request.playerId).Bind(2, reason);
    if (!read.Step()) return std::nullopt;
    return Take{read.Int(0), read.Int(1), read.Int(2)};
}

void StoreTake(RequestContext& request, int reason, const Take& take) {
    DatabaseOf(request)
        .Prepare(
            "INSERT INTO video_takes (account_id, reason, taken, day, step) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (account_id, reason) DO UPDATE SET taken = excluded.taken, day = excluded.day, "
            "step = excluded.step")
        .Bind(1, request.playerId)
        .Bind(2, reason)
        .Bind(3, take.taken)
        .Bind(4, take.day)
        .Bind(5, take.step)
        .Run();
}

std::vector<Reward> Entry(const std::string& text) { return ParseRewards(text).value_or(std::vector<Reward>{}); }

/// What the reason pays now when the named goods are what it allows, with the take to store; nothing otherwise.
std::optional<Take> Allowed(RequestContext& request, int code, const VideoReason& reason,
                            const std::vector<Reward>& named) {
    std::optional<Take> last = LastTake(request, code);
    Take take{.taken = request.now};
    if (reason.once && last) return std::nullopt;
    if (last && reason.rest > 0 && request.now < last->taken + reason.rest) return std::nullopt;
    if (reason.limit > 0) {
        std::optional<Take> counted = CountInPeriod(reason, last, take);
        if (!counted) return std::nullopt;
        take = *counted;
    }
    switch (reason.pays) {
        case VideoReason::Pays::Entry:
            return Entry(reason.list[reason.entry]) == named ? std::optional(take) : std::nullopt;
        case VideoReason::Pays::Any:
            for (const std::string& entry : reason.list) {
                if (Entry(entry) == named) return take;
            }
            return std::nullopt;
        case VideoReason::Pays::Whole: {
            std::vector<Reward> whole;
            for (const std::string& entry : reason.list) whole.push_back(Entry(entry).front());
            return whole == named ? std::optional(take) : std::nullopt;
        }
        case VideoReason::Pays::InTurn: {
            // One turn of the list a day of the backend's own clock (UTC). The day that a client names is not read: a
            // device whose day was moved took a turn on each of three days. A take kept for a later day, as such a
            // day was kept before, waits for it.
            std::int64_t today = request.now / kDaySeconds;
            if (last && last->day > today) return std::nullopt;
            take.day = today;
            take.step = last && last->day == today ? last->step : 0;
            if (take.step >= static_cast<std::int64_t>(reason.list.size())) return std::nullopt;
            if (Entry(reason.list[take.step]) != named) return std::nullopt;
            ++take.step;
            return take;
        }
    }
    return std::nullopt;
}

/// {"cx": the granted goods with their new amounts}; "{}" for goods the reason does not pay, or not yet.
Answer Give(RequestContext& request) {
    std::optional<int> code = engine::ParseInt(FieldOf(request.fields, "cs"));
    std::string_view give = FieldOf(request.fields, "give");
    if (!code) return ErrorAnswer(kGiveCode, "expected a reason");
    std::optional<std::vector<Reward>> named =
        give.size() <= kLongestGive ? ParseRewards(give) : std::optional<std::vector<Reward>>();
    const std::shared_ptr<const PriceList>& prices = request.backend.options.prices;
    auto reason = prices ? prices->videoRewards.reasons.find(*code) : decltype(prices->videoRewards.reasons.end()){};
    bool known = prices && reason != prices->videoRewards.reasons.end();
    std::optional<Take> take = known && named ? Allowed(request, *code, reason->second, *named) : std::nullopt;
    if (!take) {
        engine::Log("backend: the video reward {} of player {} is refused", *code, request.playerId);
        return {std::string(kRefused)};
    }
    StoreTake(request, *code, *take);
    std::vector<std::string> granted;
    for (const Reward& reward : *named) granted.push_back(Grant(request, reward));
    return {engine::WriteJson(engine::Value(engine::Table{{"cx", engine::Join(granted, ";")}}))};
}

}  // namespace

std::optional<VideoRewards> ReadVideoRewards(const std::filesystem::path& contentFolder) {
    std::filesystem::path catalogueFile = contentFolder / "catalogues" / "video_rewards.yaml";
    if (!std::filesystem::exists(catalogueFile)) return VideoRewards{};
    std::optional<engine::Value> catalogue = engine::ReadYamlFile(catalogueFile);
    std::optional<engine::Value> rules = engine::ReadYamlFile(contentFolder / "config" / "video_rewards.yaml");
    if (!catalogue || !catalogue->isTable() || !rules || !(*rules)["reasons"].isTable()) {
        engine::LogError("video rewards: the catalogue or the rules under {} are missing or malformed",
                         contentFolder.string());
        return std::nullopt;
    }
    Reader reader;
    VideoRewards rewards;
    for (const auto& [key, rule] : (*rules)["reasons"].AsTable()) {
        std::optional<int> code = engine::ParseInt(key.ToString());
        if (!code) reader.Fault(key, "expected a reason code");
        rewards.reasons[code.value_or(-1)] = reader.Reason(*catalogue, rule);
    }
    if (!reader.ok) return std::nullopt;
    return rewards;
}

void AddVideoRewardHandlers(Dispatcher& dispatcher) { dispatcher.Add(kGiveCode, Access::Player, Give); }

}  // namespace services
