/*
 * Computes two values from their arguments alone, so that equal inputs give both ends equal
 * results.
 */
#include "services/wire/battle_report.h"

#include <cmath>

#include "engine/base/text.h"
#include "services/wire/signature.h"

namespace services::wire {

std::string BattleReportCheck(std::int64_t gainedFragsAndKills, std::string_view signingKey) {
    constexpr std::size_t kCheckDigits = 8;
    return engine::ToUpper(KeyedDigest(std::to_string(gainedFragsAndKills), signingKey).substr(0, kCheckDigits));
}

int BattlePassGain(std::int64_t experience, double divider) {
    if (divider <= 0 || experience <= 0) return 0;
    double points = std::ceil(static_cast<double>(experience) / divider);
    // Capped while still a double, since casting one beyond int's range is undefined: 100 / 37.5
    // gives 3, 1000 / 37.5 gives 27 and so 20.
    return points >= kMostBattlePassGain ? kMostBattlePassGain : static_cast<int>(points);
}

}  // namespace services::wire
