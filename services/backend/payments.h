#pragma once

#include <cstdint>
#include <string>

#include "engine/base/value.h"
#include "services/backend/request.h"

/// Real-money purchases. Before each payment the game asks "cn1_order.php" for an order of one product, proving the
/// account with its login secret; the publisher's payment service signs a notice once the player has paid it, which
/// "pubpay.php" takes only with the publisher's signature and the channel account's credential; the game's receipt
/// (request 903) then counts the order, and the bank's gold is granted with it. An order is paid once, counted once,
/// and only for the account it was issued to, so neither a second receipt nor another player's order grants anything.
namespace services {

/// The order reference, or "-1" when the account, its secret or the product is unknown, the product is a one-time
/// pack that the account has bought, or the account holds too many unpaid orders.
Answer IssueOrder(BackendContext& backend, const wire::RequestFields* fields);
/// Whether the account has paid for this entry of the pack list when it is a one-time pack (type 0), which is sold
/// once to each player.
bool OneTimePackBought(Database& database, std::int64_t account, const engine::Value& pack);

/// "1" when the order is now paid, "0" when refused: not signed by the publisher, a wrong credential, another account's
/// order, another price, an order that is not open, or a second one-time pack.
Answer NoticePayment(BackendContext& backend, const wire::RequestFields* fields);

}  // namespace services
