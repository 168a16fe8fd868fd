/*
 * Reads time-limited offers from the settings, finds those that run for an account and turns them
 * into list entries and changed prices. ReadOffer checks an entry once and parses its parameters
 * into the fields of its type; the other functions rely on that form. RunningOffers sets each
 * offer's window from the account's registration, and its result feeds OfferList, ApplyOffers and
 * the lookups. That result points into the price list, which must outlive it. Only the database
 * knows whether a pack was taken.
 */
#include "services/backend/offers.h"

#include <algorithm>
#include <cmath>

#include "engine/base/date.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/price_list.h"

namespace services {
namespace {

constexpr std::int64_t kHourSeconds = 3600;
// Bounds the start as well as the duration, so a window closes at most 17520 hours after
// registration.
constexpr std::int64_t kLongestOffer = 24 * 365;  // hours
constexpr int kBankRows = 6;
constexpr double kDefaultShare = 0.5;

bool ReadParams(TimedOffer& offer) {
    switch (static_cast<OfferType>(offer.type)) {
        case OfferType::Discount:
            for (const std::string& entry : engine::SplitSkippingEmpty(offer.params, ',')) {
                std::vector<std::string> parts = engine::Split(entry, '=');
                std::optional<int> number =
                    parts[0].size() > 1 ? engine::ParseInt(std::string_view(parts[0]).substr(1)) : std::nullopt;
                // "w12=0.7" charges 70 percent of weapon 12's price, while a bare "i5" gets the
                // default share. A share is the part still paid, not the part taken off.
                std::optional<double> share = parts.size() > 1 ? engine::ParseDouble(parts[1]) : kDefaultShare;
                // One bad entry refuses the whole offer. An entry such as "=0.5" has an empty
                // name, whose [0] is the terminating null, so it fails the letter test.
                if ((parts[0][0] != 'w' && parts[0][0] != 'i') || !number || *number < 0 || !share ||
                    !(*share > 0 && *share <= 1) || parts.size() > 2) {
                    return false;
                }
                // The key is rebuilt from the parsed number, so "w007" is kept as "w7", the form
                // that DiscountOf compares with.
                offer.discounts.emplace_back(fmt::format("{}{}", parts[0][0], *number), *share);
            }
            return !offer.discounts.empty();
        case OfferType::Bank:
            for (const std::string& entry : engine::SplitSkippingEmpty(offer.params, ',')) {
                std::optional<int> row =
                    entry.size() > 1 ? engine::ParseInt(std::string_view(entry).substr(1)) : std::nullopt;
                if (!row || *row < 0 || *row >= kBankRows) return false;
                offer.bankRows.push_back(*row);
            }
            return !offer.bankRows.empty();
        case OfferType::Pack: {
            // Semicolons and commas both separate, so "7;30;50" and "7,30,50" read alike: pack 7,
            // 30 keys, 50 old keys.
            std::vector<std::string> parts = engine::Split(engine::Replace(offer.params, ";", ","), ',');
            if (parts.size() != 3) return false;
            std::optional<int> pack = engine::ParseInt(parts[0]), keys = engine::ParseInt(parts[1]),
                               old = engine::ParseInt(parts[2]);
            if (!pack || !keys || !old || *keys < 1 || *old < 0) return false;
            offer.pack = *pack;
            offer.keys = *keys;
            offer.oldKeys = *old;
            return true;
        }
        case OfferType::Plain:
        case OfferType::Drop: return true;
    }
    return false;
}

std::string EndText(std::int64_t end) {
    return engine::Date::Utc(static_cast<double>(end)).ToString("yyyy-MM-dd HH:mm:ss");
}

}  // namespace

std::optional<TimedOffer> ReadOffer(const engine::Value& entry, std::string_view where) {
    TimedOffer offer;
    const engine::Value &id = entry["id"], &type = entry["type"], &hours = entry["hours"], &from = entry["from"];
    // The integer tests come first, as && stops before AsInt64 is asked of another kind of value.
    // The id is bounded before it is narrowed to int, and a null start is allowed and means 0.
    bool whole = id.isInteger() && type.isInteger() && hours.isInteger() && id.AsInt64() >= 0 &&
                 (from.isNull() || (from.isInteger() && from.AsInt64() >= 0 && from.AsInt64() <= kLongestOffer)) &&
                 id.AsInt64() <= INT32_MAX && type.AsInt64() >= 0 && type.AsInt64() <= 4 && hours.AsInt64() > 0 &&
                 hours.AsInt64() <= kLongestOffer;
    if (whole) {
        offer.id = static_cast<int>(id.AsInt64());
        offer.type = static_cast<int>(type.AsInt64());
        offer.hours = hours.AsInt64();
        offer.from = from.isNull() ? 0 : from.AsInt64();
        offer.params = entry["params"].isNull() ? std::string() : entry["params"].ToString();
    }
    // ReadParams runs only for a whole entry, since it chooses its case by the type copied above.
    if (!whole || !ReadParams(offer)) {
        engine::LogError(
            "store: {}: an offer needs a whole id, a type of 0 to 4, a start and 1 to {} hours, and "
            "parameters of its type",
            where, kLongestOffer);
        return std::nullopt;
    }
    return offer;
}

std::vector<RunningOffer> RunningOffers(Database& database, const PriceList* prices, std::int64_t account,
                                        std::int64_t now) {
    std::vector<RunningOffer> running;
    // No price list, or one without offers, costs no query.
    if (!prices || prices->offers.empty()) return running;
    Statement query = database.Prepare("SELECT registered FROM accounts WHERE id = ?");
    query.Bind(1, account);
    if (!query.Step()) return running;
    std::int64_t registered = query.Int(0);
    for (const TimedOffer& offer : prices->offers) {
        // The window is the account's own and excludes its end. Registered at 1000, with a start
        // of 24 hours and a length of 48, it runs from 87400 up to but not including 260200.
        std::int64_t start = registered + offer.from * kHourSeconds, end = start + offer.hours * kHourSeconds;
        if (start <= now && end > now) running.push_back({&offer, end});
    }
    return running;
}

bool OfferTaken(Database& database, std::int64_t account, int offer) {
    Statement used = database.Prepare("SELECT 1 FROM offer_uses WHERE offer_id = ? AND account_id = ?");
    used.Bind(1, std::int64_t{offer}).Bind(2, account);
    return used.Step();
}

engine::Value OfferList(Database& database, std::int64_t account, const std::vector<RunningOffer>& running) {
    engine::Array list;
    for (const auto& [offer, end] : running) {
        // A taken pack is only left out of this list; it remains in the running offers.
        if (offer->type == static_cast<int>(OfferType::Pack) && OfferTaken(database, account, offer->id)) continue;
        list.push_back(engine::Value(engine::Table{{"type", offer->type},
                                                   {"id", offer->id},
                                                   {"expire", engine::Value(EndText(end))},
                                                   {"params", engine::Value(offer->params)}}));
    }
    return engine::Value(std::move(list));
}

std::int64_t Discounted(std::int64_t price, double share) {
    if (price <= 0) return price;
    return std::max<std::int64_t>(1, std::llround(static_cast<double>(price) * share));
}

// Discounts don't multiply: the lowest share wins, so 0.7 and 0.5 on one thing give 0.5. Without a
// match the share is 1, the full price.
double DiscountOf(const std::vector<RunningOffer>& running, char letter, int number) {
    std::string key = fmt::format("{}{}", letter, number);
    double share = 1;
    for (const RunningOffer& each : running) {
        for (const auto& [thing, part] : each.offer->discounts) {
            if (thing == key) share = std::min(share, part);
        }
    }
    return share;
}

// No type test is needed, as ReadParams fills bankRows for bank offers alone.
bool BankOfferRuns(const std::vector<RunningOffer>& running, int row) {
    return std::any_of(running.begin(), running.end(), [&](const RunningOffer& each) {
        const std::vector<int>& rows = each.offer->bankRows;
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    });
}

bool DropRuns(const std::vector<RunningOffer>& running) {
    return std::any_of(running.begin(), running.end(),
                       [](const RunningOffer& each) { return each.offer->type == static_cast<int>(OfferType::Drop); });
}

// The offer must be running and hold that very pack, else the result is null. Whether the account
// already took it is for OfferTaken to tell.
const TimedOffer* PackOffer(const std::vector<RunningOffer>& running, int offer, int pack) {
    for (const RunningOffer& each : running) {
        if (each.offer->type == static_cast<int>(OfferType::Pack) && each.offer->id == offer &&
            each.offer->pack == pack) {
            return each.offer;
        }
    }
    return nullptr;
}

void ApplyOffers(const std::vector<RunningOffer>& running, const PriceList& prices, engine::Table& members) {
    for (const RunningOffer& each : running) {
        for (const auto& [thing, share] : each.offer->discounts) {
            bool weapon = thing.front() == 'w';
            // The dereference relies on ReadParams, which builds each key from a letter and a
            // parsed number.
            int number = *engine::ParseInt(std::string_view(thing).substr(1));
            const RowPrice* row = prices.Find(weapon ? "weapon" : "item", number);
            if (!row) continue;
            // The share comes from all running offers, not from this one, so a thing named by two
            // offers is set twice to the same text and their order doesn't matter.
            double charged = DiscountOf(running, thing.front(), number);
            std::int64_t silver = Discounted(row->silver, charged);
            std::int64_t second = Discounted(weapon ? row->keys : row->gold, charged);  // keys of a weapon
            // Weapon 12 at 1000 silver and 5 keys with a share of 0.5 becomes "12;500;3;0;0;0;0";
            // an item has only its number, silver and gold.
            members.Set(fmt::format("{}{}", weapon ? "weapon" : "item", number),
                        engine::Value(weapon ? fmt::format("{};{};{};0;0;0;0", number, silver, second)
                                             : fmt::format("{};{};{}", number, silver, second)));
        }
        for (int row : each.offer->bankRows) {
            // ReadParams checks a row against kBankRows, but the price list may hold fewer rows.
            if (row >= std::ssize(prices.bank)) continue;
            const BankRow& bank = prices.bank[row];
            // Twice the row's gold: the game shows the plain amount struck out beside it.
            members.Set(fmt::format("exchangeSpec{}", row),
                        engine::Value(fmt::format("{};{};{}", bank.price, bank.gold, bank.gold + 2 * bank.bonus)));
        }
    }
}

}  // namespace services
