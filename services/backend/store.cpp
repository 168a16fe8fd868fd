// The store's requests that grant without a payment: a promo code gives what the store's catalogue lists for it,
// once to each player and to at most as many players as it allows.

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/yaml.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kPromoCode = 3100;
constexpr std::string_view kRefusedCode = "0";
constexpr std::size_t kLongestCode = 64;
constexpr std::int64_t kWithoutEnd = 1;  // the expiry of a weapon that never expires
constexpr std::int64_t kMostOfAThing = 1'000'000;

/// The holding kind of a thing code's letter; silver and gold are the balances.
std::optional<std::string_view> KindOf(char letter) {
    switch (letter) {
        case 'i': return "item";
        case 'w': return "weapon";
        case 'q': return "wskin";
        case 'k': return "skin";
        case 'c': return "clothes";
        default: return std::nullopt;
    }
}

bool IsBalance(char letter) { return letter == '$' || letter == '*'; }

/// Gives one thing of a code's list; the catalogue has checked its letter and number.
void Give(Database& database, std::int64_t player, std::string_view thing, std::int64_t count) {
    if (IsBalance(thing.front())) {
        Balances balances = ReadBalances(database, player);
        (thing.front() == '$' ? balances.silver : balances.gold) += count;
        WriteBalances(database, player, balances);
        return;
    }
    std::string_view kind = *KindOf(thing.front());
    int number = *engine::ParseInt(thing.substr(1));
    std::int64_t held = Holding(database, player, kind, number);
    if (kind == "weapon") {
        SetHolding(database, player, kind, number, kWithoutEnd);
    } else if (kind == "clothes") {
        SetHolding(database, player, kind, number, 1);
    } else {
        SetHolding(database, player, kind, number, held + count);
    }
}

/// The answer is the things given, each code followed by its count, or "0" for a code that is unknown, used up or
/// used before by the player. The code is compared exactly as it was typed.
Answer UsePromoCode(RequestContext& request) {
    std::string_view typed = FieldOf(request.fields, "c");
    const PriceList* prices = request.backend.options.prices.get();
    const PromoCode* code = nullptr;
    if (prices && typed.size() <= kLongestCode) {
        for (const PromoCode& each : prices->promoCodes) {
            if (each.code == typed) code = &each;
        }
    }
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: promo code of player {} refused: {}", request.playerId, why);
        return Answer{std::string(kRefusedCode)};
    };
    if (!code) return refuse("no such code");
    Database& database = request.backend.database;
    Statement mine = database.Prepare("SELECT 1 FROM promo_uses WHERE code = ? AND account_id = ?");
    mine.Bind(1, code->code).Bind(2, request.playerId);
    if (mine.Step()) return refuse("the player has used it");
    if (code->uses) {
        Statement all = database.Prepare("SELECT COUNT(*) FROM promo_uses WHERE code = ?");
        all.Bind(1, code->code);
        if (all.Step() && all.Int(0) >= *code->uses) return refuse("it is used up");
    }
    database.Prepare("INSERT INTO promo_uses (code, account_id, used_at) VALUES (?, ?, ?)")
        .Bind(1, code->code)
        .Bind(2, request.playerId)
        .Bind(3, request.now)
        .Run();
    std::vector<std::string> given;
    for (const auto& [thing, count] : code->give) {
        Give(database, request.playerId, thing, count);
        given.push_back(thing);
        given.push_back(std::to_string(count));
    }
    engine::Log("backend: promo code used by player {}", request.playerId);
    return {engine::Join(given, ";")};
}

bool ReadThing(const engine::Value& entry, std::string_view where, PromoCode& code) {
    std::string thing = entry["thing"].ToString();
    const engine::Value& count = entry["count"];
    bool known = !thing.empty() && (IsBalance(thing.front()) ? thing.size() == 2 && thing[1] == '0'
                                                              : KindOf(thing.front()) && engine::ParseInt(thing.substr(1)) &&
                                                                    *engine::ParseInt(thing.substr(1)) >= 0);
    if (!known || !count.isInteger() || count.AsInt64() < 1 || count.AsInt64() > kMostOfAThing) {
        engine::LogError("store: {}: expected a thing code and a count of 1 to {}", where, kMostOfAThing);
        return false;
    }
    code.give.emplace_back(thing, count.AsInt64());
    return true;
}

}  // namespace

bool ReadStoreCatalogue(const std::filesystem::path& contentFolder, PriceList& prices) {
    std::filesystem::path file = contentFolder / "config/store.yaml";
    if (!std::filesystem::exists(file)) return true;
    std::optional<engine::Value> root = engine::ReadYamlFile(file);
    if (!root || !root->isTable()) {
        engine::LogError("store: {} holds no table", file.string());
        return false;
    }
    bool ok = true;
    for (const engine::Value& entry : (*root)["promoCodes"].AsArray()) {
        std::string where = entry.where().empty() ? file.string() : entry.where();
        PromoCode code{.code = entry["code"].ToString()};
        const engine::Value& uses = entry["uses"];
        if (code.code.empty() || code.code.size() > kLongestCode || (!uses.isNull() && (!uses.isInteger() || uses.AsInt64() < 0))) {
            engine::LogError("store: {}: a promo code needs a code of 1 to {} characters and uses of at least 0", where,
                             kLongestCode);
            ok = false;
            continue;
        }
        if (!uses.isNull()) code.uses = uses.AsInt64();
        for (const engine::Value& thing : entry["give"].AsArray()) ok = ReadThing(thing, where, code) && ok;
        prices.promoCodes.push_back(std::move(code));
    }
    return ok;
}

void AddStoreHandlers(Dispatcher& dispatcher) { dispatcher.Add(kPromoCode, Access::Player, UsePromoCode); }

}  // namespace services
