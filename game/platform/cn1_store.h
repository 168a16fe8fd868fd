#pragma once

#include <string>

#include "engine/scene/callback.h"
#include "engine/scene/routine.h"
#include "game/platform/store_catalogue.h"

/// The custom store of the phone: before every purchase it asks the game's backend for an order of the product
/// ("cn1_order.php"), and then has the publisher's SDK take the payment of that order. Its result is the order
/// reference as the transaction id, or a failure: a refused order, an order request without an answer, a player not
/// signed in through the channel and a payment not made all fail.
namespace velk {

class PubUser;
class PubRole;

/// The payment order as the SDK takes it.
struct ShopInfo {
    int CashValue = 0;      // whole units of the store's money
    std::string productId;  // the product code
    std::string productIdName;
    std::string productIdDesc;
    int productCount = 1;
    int rate = 1;
    std::string coinName;
    std::string callbackInfo;  // the backend's order reference
};

namespace storeManager {

using CashResult = engine::Callback<void(const ShopInfo& shop, bool paid)>;

/// The SDK's payment of an order. Without a channel login it fails at once.
void CashBuyMoney(const ShopInfo& shop, const PubUser& user, const PubRole& role, CashResult resultCb);

}  // namespace storeManager

class Cn1Store {
public:
    /// Paid: the transaction id; otherwise empty.
    using PurchaseResult = engine::Callback<void(bool paid, const std::string& transactionId)>;

    /// A routine for the caller to host. `phpServer` ends in "/"; `uid` and `secret` are the platform's login.
    static engine::Routine Purchase(StoreProduct product, std::string phpServer, std::string uid, std::string secret,
                                    PurchaseResult result);
    /// The order's address; it carries the login secret, which is never logged.
    static std::string OrderUrl(std::string_view phpServer, std::string_view productId, std::string_view uid,
                                std::string_view secret);
    /// The order for the SDK, before its reference is known.
    static ShopInfo OrderOf(const StoreProduct& product);
};

}  // namespace velk
