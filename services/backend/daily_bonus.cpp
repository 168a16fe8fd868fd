// Request 1003: the take of the day's daily bonus.

#include "services/backend/daily_bonus.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"
#include "services/wire/signature.h"

namespace services {
namespace {

constexpr int kDailyBonus = 1003;
constexpr std::string_view kRefused = "1";
constexpr std::int64_t kDaySeconds = 86400;

std::int64_t DayOf(std::int64_t now) { return now >= 0 ? now / kDaySeconds : (now - kDaySeconds + 1) / kDaySeconds; }

/// "day" names the track day that the dialog showed; a take of another day, or a second take the same day, is
/// refused. "0^1003^silver^gold^day^digest^time", the balances after the take.
Answer Take(RequestContext& request) {
    Database& database = request.backend.database;
    const PriceList* prices = request.backend.options.prices.get();
    std::optional<int> named = engine::ParseInt(FieldOf(request.fields, "day"));
    std::optional<int> day = DailyBonusDay(database, prices, request.playerId, request.now);
    if (!named || !day || *named != *day) {
        engine::Log("backend: the daily bonus of player {} is refused", request.playerId);
        return {std::string(kRefused)};
    }
    const DailyBonus& bonus = prices->dailyBonuses[*day];
    Balances balances = ReadBalances(database, request.playerId);
    balances.silver += bonus.silver;
    balances.gold += bonus.gold;
    WriteBalances(database, request.playerId, balances);
    database.Prepare("UPDATE profiles SET bonus_taken = ?, bonus_track = ? WHERE account_id = ?")
        .Bind(1, DayOf(request.now))
        .Bind(2, *day)
        .Bind(3, request.playerId)
        .Run();
    const std::string payload[] = {std::to_string(balances.silver), std::to_string(balances.gold),
                                   std::to_string(*day)};
    return {wire::SignedAnswer(request.playerId, "0", std::to_string(kDailyBonus), payload, request.now,
                               request.backend.signingKey)};
}

}  // namespace

std::optional<int> DailyBonusDay(Database& database, const PriceList* prices, std::int64_t account, std::int64_t now) {
    if (!prices || prices->dailyBonuses.empty()) return std::nullopt;
    Statement query = database.Prepare("SELECT bonus_taken, bonus_track FROM profiles WHERE account_id = ?");
    query.Bind(1, account);
    if (!query.Step()) return std::nullopt;
    std::int64_t taken = query.Int(0), track = query.Int(1), today = DayOf(now);
    // A take dated after today, from a clock that was set back, also waits for its day.
    if (taken >= today) return std::nullopt;
    auto days = static_cast<std::int64_t>(prices->dailyBonuses.size());
    if (taken != today - 1 || track < 0 || track + 1 >= days) return 0;
    return static_cast<int>(track + 1);
}

void AddDailyBonusHandlers(Dispatcher& dispatcher) { dispatcher.Add(kDailyBonus, Access::Player, Take); }

}  // namespace services
