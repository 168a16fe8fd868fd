// Balances: request 8 tells the player's silver and gold.

#include "services/backend/database.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kMoneyCode = 8;

Answer Money(RequestContext& request) {
    Statement query = request.backend.database.Prepare("SELECT silver, gold FROM profiles WHERE account_id = ?");
    query.Bind(1, request.playerId);
    // A player without a profile row is an error, not a balance of zero, so the request fails here
    // instead of reporting that he has no money.
    if (!query.Step()) throw DatabaseError("the player has no profile");
    // Silver goes first and gold second, as the SELECT names its columns; a change to one order
    // must be made in the other.
    const std::string balances[] = {std::to_string(query.Int(0)), std::to_string(query.Int(1))};
    return {wire::SignedAnswer(request.playerId, "0", std::to_string(kMoneyCode), balances, request.now,
                               request.backend.signingKey)};
}

}  // namespace

void AddMoneyHandlers(Dispatcher& dispatcher) { dispatcher.Add(kMoneyCode, Access::Player, Money); }

}  // namespace services
