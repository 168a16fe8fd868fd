#include "services/wire/battle_report.h"

#include "engine/base/text.h"
#include "services/wire/signature.h"

namespace services::wire {

std::string BattleReportCheck(std::int64_t gainedFragsAndKills, std::string_view signingKey) {
    constexpr std::size_t kCheckDigits = 8;
    return engine::ToUpper(KeyedDigest(std::to_string(gainedFragsAndKills), signingKey).substr(0, kCheckDigits));
}

}  // namespace services::wire
