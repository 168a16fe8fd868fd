// Request 36 opens a weapon ahead of the player's level for silver (or a mission ahead of its turn, see missions.cpp):
// the required level times the catalogue's price per level. Once open, the weapon is sold and carried as if the level
// had been reached. The backend prices the unlock from its own catalogue; the level that the client sends must be the
// weapon's, so that a client cannot name a cheaper one. Anything refused answers "0" and changes nothing.

#include "services/backend/level_unlock.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/missions.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kUnlock = 36;
constexpr std::string_view kRefused = "0";
constexpr int kAllGunsItem = 0;  // the special item

/// "w" and a weapon's number; nothing for any other code.
std::optional<int> WeaponOfCode(std::string_view code) {
    if (code.size() < 2 || code.front() != 'w' || code[1] < '0' || code[1] > '9') return std::nullopt;
    return engine::ParseInt(code.substr(1));
}

Answer Refuse(const RequestContext& request, std::string_view why) {
    engine::Log("backend: an unlock by level of player {} is refused: {}", request.playerId, why);
    return {std::string(kRefused)};
}

Answer Unlock(RequestContext& request) {
    Database& database = request.backend.database;
    const PriceList* prices = request.backend.options.prices.get();
    if (std::optional<int> mission = MissionOfCode(FieldOf(request.fields, "itemCode"))) {
        return UnlockMission(request, *mission);
    }
    std::optional<int> weapon = WeaponOfCode(FieldOf(request.fields, "itemCode"));
    std::optional<int> level = engine::ParseInt(FieldOf(request.fields, "needLevel"));
    if (!weapon || !level) return Refuse(request, "only weapons are opened early, by their level");
    const RowPrice* row = prices ? prices->Find("weapon", *weapon) : nullptr;
    if (!row || (row->silver <= 0 && row->gold <= 0)) return Refuse(request, "no such weapon for sale");
    if (*level != row->needLevel) return Refuse(request, "the level is not the weapon's");
    if (row->needLevel <= PlayerLevel(database, request.playerId)) return Refuse(request, "the level is reached");
    if (Holding(database, request.playerId, "weapon", *weapon) > 0) return Refuse(request, "the weapon is held");
    if (OpenedEarly(database, request.playerId, *weapon) || AllGunsOpen(database, request.playerId)) {
        return Refuse(request, "the weapon is open");
    }
    std::int64_t price = row->needLevel * prices->needLevelPrice;
    Balances balances = ReadBalances(database, request.playerId);
    if (price <= 0 || balances.silver < price) return Refuse(request, "the silver is short");
    balances.silver -= price;
    WriteBalances(database, request.playerId, balances);
    SetHolding(database, request.playerId, "wunlock", *weapon, 1);
    engine::Table unlocked;
    std::int64_t experience = Holding(database, request.playerId, "wexp", *weapon);
    if (experience > 0) unlocked.Set(fmt::format("Lw{}", *weapon), engine::Value(experience));
    unlocked.Set(fmt::format("Uw{}", *weapon), engine::Value(1));
    return {engine::WriteJson(engine::Value(std::move(unlocked)))};
}

}  // namespace

bool OpenedEarly(Database& database, std::int64_t account, int weapon) {
    return Holding(database, account, "wunlock", weapon) > 0;
}

bool AllGunsOpen(Database& database, std::int64_t account) {
    return Holding(database, account, "spec", kAllGunsItem) > 0;
}

bool MayCarryWeapon(Database& database, const PriceList* prices, std::int64_t account, int weapon) {
    if (IsStarterWeapon(weapon) || Holding(database, account, "weapon", weapon) > 0) return true;
    if (OpenedEarly(database, account, weapon)) return true;
    const RowPrice* row = prices ? prices->Find("weapon", weapon) : nullptr;
    return row && (row->needLevel <= PlayerLevel(database, account) || AllGunsOpen(database, account));
}

void AddLevelUnlockHandlers(Dispatcher& dispatcher) { dispatcher.Add(kUnlock, Access::Player, Unlock); }

}  // namespace services
